# The manual against the window: every menu and drop-down caption is named in help/*.htm.
if(TARGET vantrix_app)
  vantrix_qt_test(TEST manual_coverage SOURCES manual_coverage_test.cpp program_window.h
    LIBS vantrix_app DEFINES VANTRIX_HELP="${PROJECT_SOURCE_DIR}/help" TIMEOUT 120)
endif()
