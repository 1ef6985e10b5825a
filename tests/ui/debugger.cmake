# Vantrix's debug screen, ports window and run pump: Qt Test, offscreen.
if(TARGET vantrix_debugger_ui)
  vantrix_qt_test(TEST debugger_screen SOURCES debugger_screen_test.cpp debugger_harness.h
    LIBS vantrix_debugger_ui INCLUDES ${CMAKE_SOURCE_DIR}/ui/debugger)
  # The screen's picture on a screen scaled to 150 %.
  add_test(NAME debugger_screen_scaled
    COMMAND debugger_screen_tests ColoursAndScaleAreTheScreensOwn)
  set_tests_properties(debugger_screen_scaled PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=1.5")
endif()

# The debugger in the main window.
if(TARGET vantrix_app)
  vantrix_qt_test(TEST debugger_window SOURCES debugger_window_test.cpp shell_test_support.h
    LIBS vantrix_app INCLUDES ${CMAKE_SOURCE_DIR}/ui/debugger TIMEOUT 120)
endif()

# The options dialogs and the settings file in the assembled program.
if(TARGET vantrix_app)
  vantrix_qt_test(TEST options_dialogs SOURCES options_dialogs_test.cpp shell_test_support.h
    LIBS vantrix_app DEFINES VANTRIX_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    TIMEOUT 120)
endif()
