# Qt Test programs of the Vantrix window, run offscreen.
if(NOT TARGET vantrix_app)
  return()
endif()

foreach(name shell_window shell_instance find_replace print_export file_saving)
  vantrix_qt_test(TEST ${name} PROGRAM ${name}_test
    SOURCES ${name}_test.cpp shell_test_support.h program_window.h LIBS vantrix_app
    DEFINES VANTRIX_EXE="$<TARGET_FILE:vantrix>" VANTRIX_EXAMPLES="${PROJECT_SOURCE_DIR}/examples"
    TIMEOUT 120)
endforeach()
add_dependencies(shell_instance_test vantrix)

# Editor pages in the assembled program: painting after every path, recovery copies.
if(TARGET vantrix_app)
  vantrix_qt_test(TEST editor_pages SOURCES editor_pages_test.cpp shell_test_support.h
    LIBS vantrix_app DEFINES VANTRIX_EXAMPLES="${PROJECT_SOURCE_DIR}/examples" TIMEOUT 120)
endif()
