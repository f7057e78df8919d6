# talvo_module(<target> STRINGS <table> [LANGUAGE_PREFIX <p>] [LANGUAGE_LIST_PREFIX <p>]
#              [DESCRIPTION <text>])
#
# Gives a deliverable (or a test program) its identity: the version stamped into the
# binary, the prefixes of its language files and its own string table.
set(TALVO_MODULE_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/ModuleIdentity.cpp.in)

function(talvo_module target)
  cmake_parse_arguments(ARG "" "STRINGS;LANGUAGE_PREFIX;LANGUAGE_LIST_PREFIX;DESCRIPTION" "" ${ARGN})
  get_target_property(kind ${target} TYPE)
  get_target_property(output_name ${target} OUTPUT_NAME)
  if(NOT output_name)
    set(output_name ${target})
  endif()
  if(kind STREQUAL "EXECUTABLE")
    set(TALVO_FILE_TYPE 1)
    set(suffix "")
  else()
    set(TALVO_FILE_TYPE 2)
    set(suffix ".so")
  endif()
  if(NOT ARG_DESCRIPTION)
    set(ARG_DESCRIPTION ${output_name})
  endif()

  set(TALVO_MODULE_NAME ${output_name})
  set(TALVO_ORIGINAL_FILE_NAME "${output_name}${suffix}")
  set(TALVO_DESCRIPTION ${ARG_DESCRIPTION})
  set(TALVO_LANGUAGE_PREFIX "${ARG_LANGUAGE_PREFIX}")
  set(TALVO_LANGUAGE_LIST_PREFIX "${ARG_LANGUAGE_LIST_PREFIX}")
  set(TALVO_STRING_TABLE ":/talvo/${output_name}/strings.tsv")
  set(TALVO_VERSION_MAJOR ${PROJECT_VERSION_MAJOR})
  set(TALVO_VERSION_MINOR ${PROJECT_VERSION_MINOR})
  set(TALVO_VERSION_BUILD ${PROJECT_VERSION_PATCH})
  set(TALVO_VERSION_REVISION ${PROJECT_VERSION_TWEAK})
  set(TALVO_VERSION_TEXT "${PROJECT_VERSION}")

  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${target}_identity.cpp)
  configure_file(${TALVO_MODULE_TEMPLATE} ${generated} @ONLY)
  target_sources(${target} PRIVATE ${generated})

  if(ARG_STRINGS)
    # The table is found under one fixed name whatever the source file is called.
    set_source_files_properties(${ARG_STRINGS} PROPERTIES QT_RESOURCE_ALIAS strings.tsv)
    qt_add_resources(${target} "${target}_strings"
      PREFIX "/talvo/${output_name}"
      FILES ${ARG_STRINGS})
  endif()
endfunction()
