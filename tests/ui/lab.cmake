# Textbook Lab Setup and the status bar's word on a textbook source in the default dialect.
if(TARGET vantrix_app)
  vantrix_qt_test(TEST lab_setup SOURCES lab_setup_test.cpp shell_test_support.h
    LIBS vantrix_app)
endif()
