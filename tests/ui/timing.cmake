# The Timing and Interrupts windows and paced runs: Qt Test, offscreen.
if(TARGET vantrix_debugger_ui)
  vantrix_qt_test(TEST timing_windows SOURCES timing_windows_test.cpp debugger_harness.h
    LIBS vantrix_debugger_ui INCLUDES ${CMAKE_SOURCE_DIR}/ui/debugger)
endif()

# The clock and run speed settings, the Run button's drop-down and the Tools menu entries.
if(TARGET vantrix_app)
  vantrix_qt_test(TEST timing_settings SOURCES timing_settings_test.cpp shell_test_support.h
    LIBS vantrix_app)
endif()
