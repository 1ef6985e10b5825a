# Vantrix's Tools and Help menus and the product update check: Qt Test, offscreen.
if(NOT TARGET vantrix_tools_ui)
  return()
endif()

add_executable(tools_window_test ${CMAKE_CURRENT_LIST_DIR}/tools_window_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell_test_support.h)
target_link_libraries(tools_window_test PRIVATE vantrix_tools_ui Qt6::Test)
add_test(NAME tools_window COMMAND tools_window_test)
set_tests_properties(tools_window PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 120)

add_executable(update_dialog_test ${CMAKE_CURRENT_LIST_DIR}/update_dialog_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell_test_support.h)
target_link_libraries(update_dialog_test PRIVATE vantrix_update_ui Qt6::Test Qt6::Network)
add_test(NAME update_dialog COMMAND update_dialog_test)
set_tests_properties(update_dialog PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 120)

# Outside tool windows on a real X server: a stand-in tool program under xvfb-run.
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN AND XCB_LIB AND XCB_INCLUDE_DIR)
  add_executable(fake_tool ${CMAKE_CURRENT_LIST_DIR}/fake_tool.cpp)
  target_include_directories(fake_tool PRIVATE ${XCB_INCLUDE_DIR})
  target_link_libraries(fake_tool PRIVATE ${XCB_LIB})
  add_executable(tools_x11_test ${CMAKE_CURRENT_LIST_DIR}/tools_x11_test.cpp)
  target_include_directories(tools_x11_test PRIVATE ${XCB_INCLUDE_DIR})
  target_link_libraries(tools_x11_test PRIVATE vantrix_tools_ui Qt6::Test ${XCB_LIB})
  target_compile_definitions(tools_x11_test PRIVATE FAKE_TOOL="$<TARGET_FILE:fake_tool>")
  add_dependencies(tools_x11_test fake_tool)
  add_test(NAME tools_x11 COMMAND ${XVFB_RUN} -a $<TARGET_FILE:tools_x11_test>)
  set_tests_properties(tools_x11 PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 120)
endif()
