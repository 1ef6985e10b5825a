# Qt Test programs of the Vantrix window, run offscreen.
if(NOT TARGET vantrix_shell)
  return()
endif()

foreach(name shell_window shell_instance find_replace print_export file_saving)
  vantrix_qt_test(TEST ${name} PROGRAM ${name}_test
    SOURCES ${name}_test.cpp shell_test_support.h LIBS vantrix_shell
    DEFINES VANTRIX_EXE="$<TARGET_FILE:vantrix>" VANTRIX_EXAMPLES="${PROJECT_SOURCE_DIR}/examples"
    TIMEOUT 120)
endforeach()
add_dependencies(shell_instance_test vantrix)
