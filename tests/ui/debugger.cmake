# Vantrix's debug screen, ports window and run pump: Qt Test, offscreen.
if(TARGET vantrix_debugger_ui)
  add_executable(debugger_screen_tests ${CMAKE_CURRENT_LIST_DIR}/debugger_screen_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/debugger_harness.h)
  target_include_directories(debugger_screen_tests PRIVATE ${CMAKE_SOURCE_DIR}/ui/debugger
    ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(debugger_screen_tests PRIVATE vantrix_debugger_ui Qt6::Test)
  add_test(NAME debugger_screen COMMAND debugger_screen_tests)
  set_tests_properties(debugger_screen PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  # The screen's picture on a screen scaled to 150 %.
  add_test(NAME debugger_screen_scaled
    COMMAND debugger_screen_tests ColoursAndScaleAreTheScreensOwn)
  set_tests_properties(debugger_screen_scaled PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=1.5")
endif()

# The debugger in the main window.
if(TARGET vantrix_app)
  add_executable(debugger_window_tests ${CMAKE_CURRENT_LIST_DIR}/debugger_window_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shell_test_support.h)
  target_include_directories(debugger_window_tests PRIVATE ${CMAKE_SOURCE_DIR}/ui/debugger
    ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(debugger_window_tests PRIVATE vantrix_app Qt6::Test)
  add_test(NAME debugger_window COMMAND debugger_window_tests)
  set_tests_properties(debugger_window PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 120)
endif()

# The options dialogs and the settings file in the assembled program.
if(TARGET vantrix_app)
  add_executable(options_dialogs_tests ${CMAKE_CURRENT_LIST_DIR}/options_dialogs_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shell_test_support.h)
  target_include_directories(options_dialogs_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(options_dialogs_tests PRIVATE vantrix_app Qt6::Test)
  target_compile_definitions(options_dialogs_tests PRIVATE
    VANTRIX_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
  add_test(NAME options_dialogs COMMAND options_dialogs_tests)
  set_tests_properties(options_dialogs PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 120)
endif()
