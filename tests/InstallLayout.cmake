# cmake -DBUILD_DIR=<build folder> -DPREFIX=<folder> -P InstallLayout.cmake
#
# Installs the build into the folder and checks that <folder>/bin holds everything that
# build/bin holds but the tests and benchmarks, and that each installed program and
# library finds the libraries it needs.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${errors}")
endif()

# Build output, not a source list; the import control's domain list is written there by
# a run, not by the build.
file(GLOB built RELATIVE "${BUILD_DIR}/bin" LIST_DIRECTORIES false "${BUILD_DIR}/bin/*")
list(FILTER built EXCLUDE REGEX "(_tests$|^bench_|^sitewalk\\.tmp$)")
file(GLOB installed RELATIVE "${PREFIX}/bin" LIST_DIRECTORIES false "${PREFIX}/bin/*")
set(missing ${built})
list(REMOVE_ITEM missing ${installed})
set(unexpected ${installed})
list(REMOVE_ITEM unexpected ${built})
if(missing OR unexpected)
  message(FATAL_ERROR "The installed folder differs from build/bin: missing ${missing}; not in build/bin ${unexpected}")
endif()

foreach(file IN LISTS installed)
  file(READ "${PREFIX}/bin/${file}" magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "7f454c46")
    continue()
  endif()
  execute_process(COMMAND ldd "${PREFIX}/bin/${file}" OUTPUT_VARIABLE libraries RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR libraries MATCHES "not found")
    message(FATAL_ERROR "${file} does not find its libraries when installed:\n${libraries}")
  endif()
endforeach()
message(STATUS "Installed ${installed}")
