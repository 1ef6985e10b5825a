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
if(TARGET vantrix_debugger_ui AND TARGET vantrix_shell)
  add_executable(debugger_window_tests ${CMAKE_CURRENT_LIST_DIR}/debugger_window_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shell_test_support.h)
  target_include_directories(debugger_window_tests PRIVATE ${CMAKE_SOURCE_DIR}/ui/debugger
    ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(debugger_window_tests PRIVATE vantrix_debugger_ui Qt6::Test)
  add_test(NAME debugger_window COMMAND debugger_window_tests)
  set_tests_properties(debugger_window PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 120)
endif()
