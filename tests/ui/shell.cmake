# Qt Test programs of the Vantrix window, run offscreen.
if(NOT TARGET vantrix_shell)
  return()
endif()

foreach(name shell_window shell_instance find_replace print_export)
  add_executable(${name}_test ${CMAKE_CURRENT_LIST_DIR}/${name}_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shell_test_support.h)
  target_link_libraries(${name}_test PRIVATE vantrix_shell Qt6::Test)
  target_compile_definitions(${name}_test PRIVATE
    VANTRIX_EXE="$<TARGET_FILE:vantrix>"
    VANTRIX_EXAMPLES="${PROJECT_SOURCE_DIR}/examples")
  add_test(NAME ${name} COMMAND ${name}_test)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
endforeach()
add_dependencies(shell_instance_test vantrix)
