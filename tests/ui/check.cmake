# Check Program: the test file beside the page, run in the background, lines in the message
# window and the jump to the line a failure names.
if(TARGET vantrix_app)
  vantrix_qt_test(TEST check_program SOURCES check_program_test.cpp shell_test_support.h
    LIBS vantrix_app TIMEOUT 120)
endif()
