# The Timing and Interrupts windows and paced runs: Qt Test, offscreen.
if(TARGET vantrix_debugger_ui)
  add_executable(timing_windows_tests ${CMAKE_CURRENT_LIST_DIR}/timing_windows_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/debugger_harness.h)
  target_include_directories(timing_windows_tests PRIVATE ${CMAKE_SOURCE_DIR}/ui/debugger
    ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(timing_windows_tests PRIVATE vantrix_debugger_ui Qt6::Test)
  add_test(NAME timing_windows COMMAND timing_windows_tests)
  set_tests_properties(timing_windows PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endif()

# The clock and run speed settings, the Run button's drop-down and the Tools menu entries.
if(TARGET vantrix_app)
  add_executable(timing_settings_tests ${CMAKE_CURRENT_LIST_DIR}/timing_settings_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shell_test_support.h)
  target_include_directories(timing_settings_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(timing_settings_tests PRIVATE vantrix_app Qt6::Test)
  add_test(NAME timing_settings COMMAND timing_settings_tests)
  set_tests_properties(timing_settings PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endif()
