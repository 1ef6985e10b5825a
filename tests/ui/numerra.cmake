# Numerra: Qt Test of the calculator window, its settings and single instance, and the
# program's scripting mode.
if(TARGET numerra_ui AND TARGET numerra)
  add_executable(numerra_window_tests ${CMAKE_CURRENT_LIST_DIR}/numerra_window_test.cpp)
  target_link_libraries(numerra_window_tests PRIVATE numerra_ui Qt6::Test)
  target_compile_definitions(numerra_window_tests PRIVATE NUMERRA_EXE="$<TARGET_FILE:numerra>")
  add_dependencies(numerra_window_tests numerra)
  add_test(NAME numerra_window COMMAND numerra_window_tests)
  set_tests_properties(numerra_window PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endif()

# Numerra's single-instance server under load.
if(TARGET numerra_ui)
  add_executable(numerra_instance_tests ${CMAKE_CURRENT_LIST_DIR}/numerra_instance_test.cpp)
  target_link_libraries(numerra_instance_tests PRIVATE numerra_ui Qt6::Test)
  add_test(NAME numerra_instance COMMAND numerra_instance_tests)
  set_tests_properties(numerra_instance PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endif()
