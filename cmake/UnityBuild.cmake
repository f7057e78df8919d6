# Most of what a source file costs to compile is the toolkit's and the standard library's
# headers and the code their templates make, so each target's source files are compiled
# several to a unit (CMAKE_UNITY_BUILD) and each unit pays for them once. (Precompiled
# headers cost more than they saved here: loading one is dear in page faults.)
#
# Files of one unit share their file-local names. The files below clash with another of
# their target (a constant, helper or type of the same name in an anonymous namespace, or
# a using-directive) and are compiled on their own; a file that clashes joins them. A
# build configured with -DCMAKE_UNITY_BUILD=OFF compiles every file on its own.
# Included once every target is defined.

# talvo_compile_alone(<target> <file>...): files of the target, from the project's root.
function(talvo_compile_alone target)
  if(NOT TARGET ${target})
    return()
  endif()
  list(TRANSFORM ARGN PREPEND ${CMAKE_SOURCE_DIR}/)
  set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target}
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

talvo_compile_alone(talvo_database
  platform/database/FindCriterion.cpp
  platform/database/ServerDirectory.cpp)

talvo_compile_alone(talvo_server
  server/demo/SeedNetwork.cpp
  server/demo/ServerDatabaseWriter.cpp
  server/procedures/SubscriberRemoval.cpp
  server/procedures/SubscriberTemplateCreate.cpp)

talvo_compile_alone(rostavia_core
  rostavia/agencies/AgencyEditor.cpp
  rostavia/agencies/AgencyRemoval.cpp
  rostavia/agencies/dlgAgency.cpp
  rostavia/agencies/dlgAgencyExtensions.cpp
  rostavia/database/LocationDeletion.cpp
  rostavia/database/SubscriberQuery.cpp
  rostavia/mainwindow/MainWindowController.cpp
  rostavia/mainwindow/NetworkTreeBuilder.cpp
  rostavia/mainwindow/ServerSelection.cpp
  rostavia/mainwindow/SubscriberActions.cpp
  rostavia/mainwindow/SubscriberGrid.cpp
  rostavia/mainwindow/dlgSearch.cpp
  rostavia/mainwindow/dlgSelectServer.cpp
  rostavia/mainwindow/frmAbout.cpp
  rostavia/mainwindow/frmImport.cpp
  rostavia/startup/GlobalVariables.cpp)

talvo_compile_alone(objectcontrol_core
  objectcontrol/delete/DeleteWizardStart.cpp
  objectcontrol/interface/TalvoObjectControl.cpp
  objectcontrol/move/ColumnCopy.cpp
  objectcontrol/move/MoveEngine.cpp
  objectcontrol/move/MoveSupport.cpp
  objectcontrol/move/MoveWizardStart.cpp
  objectcontrol/move/SubscriberCreation.cpp
  objectcontrol/pages/frmOwnersRecipients.cpp
  objectcontrol/wizard/ActionTexts.cpp
  objectcontrol/wizard/ChangedObjectAnalysis.cpp
  objectcontrol/wizard/DestinationChecks.cpp
  objectcontrol/wizard/DestinationPage.cpp
  objectcontrol/wizard/FinishedPage.cpp
  objectcontrol/wizard/PageList.cpp
  objectcontrol/wizard/PagePanels.cpp
  objectcontrol/wizard/ProgressPage.cpp
  objectcontrol/wizard/ReportDocument.cpp
  objectcontrol/wizard/RoutingRuleWarning.cpp
  objectcontrol/wizard/RunSummary.cpp
  objectcontrol/wizard/TransitionPage.cpp
  objectcontrol/wizard/WelcomePage.cpp
  objectcontrol/wizard/WizardPageDialog.cpp
  objectcontrol/wizard/WizardPageLists.cpp
  objectcontrol/wizard/WizardPresenter.cpp
  objectcontrol/wizard/WizardStartSupport.cpp
  objectcontrol/wizard/dlgWarning.cpp
  objectcontrol/wizard/frmFinished.cpp
  objectcontrol/wizard/frmSelectDestination.cpp
  objectcontrol/wizard/frmWelcome.cpp)

talvo_compile_alone(importcontrol_core
  importcontrol/database/SubscriberCreation.cpp)

talvo_compile_alone(database_tests
  tests/platform/database/RecordsetUpdateTest.cpp)

talvo_compile_alone(server_tests
  tests/server/embedded/ServerProceduresTest.cpp
  tests/server/embedded/ServerSchemaTest.cpp
  tests/server/procedures/DeleteSubscriberTest.cpp
  tests/server/procedures/ModifyCallHandlerTest.cpp
  tests/server/procedures/ModifySubscriberTest.cpp
  tests/server/procedures/PreDeleteObjectTest.cpp
  tests/server/sync/FerrosyncTest.cpp
  tests/server/sync/KvSqlChangeWriterTest.cpp)

talvo_compile_alone(startup_tests
  tests/rostavia/database/DirectorySyncWaitTest.cpp
  tests/rostavia/database/mdlTalvoDatabaseTest.cpp
  tests/rostavia/querydelete/LocationDeletionTest.cpp)

talvo_compile_alone(mainwindow_tests
  tests/rostavia/mainwindow/SubscriberActionsTest.cpp)

talvo_compile_alone(pages_tests
  tests/objectcontrol/pages/WizardPageListsTest.cpp)
