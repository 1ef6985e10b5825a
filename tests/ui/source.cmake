# The Source window and the labels in the code pane.
if(TARGET vantrix_app)
  vantrix_qt_test(TEST source_window
    SOURCES source_window_test.cpp debugger_harness.h shell_test_support.h LIBS vantrix_app
    INCLUDES ${CMAKE_SOURCE_DIR}/ui/debugger
    DEFINES VANTRIX_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures" TIMEOUT 120)
endif()
