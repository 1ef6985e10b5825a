# The Source window and the labels in the code pane.
if(TARGET vantrix_app)
  add_executable(source_window_tests ${CMAKE_CURRENT_LIST_DIR}/source_window_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/debugger_harness.h ${CMAKE_CURRENT_LIST_DIR}/shell_test_support.h)
  target_include_directories(source_window_tests PRIVATE ${CMAKE_SOURCE_DIR}/ui/debugger
    ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(source_window_tests PRIVATE vantrix_app Qt6::Test)
  target_compile_definitions(source_window_tests PRIVATE
    VANTRIX_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
  add_test(NAME source_window COMMAND source_window_tests)
  set_tests_properties(source_window PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 120)
endif()
