# Vantrix's Tools and Help menus and the product update check: Qt Test, offscreen.
if(NOT TARGET vantrix_tools_ui)
  return()
endif()

vantrix_qt_test(TEST tools_window PROGRAM tools_window_test
  SOURCES tools_window_test.cpp shell_test_support.h program_window.h LIBS vantrix_app
  TIMEOUT 120)
vantrix_qt_test(TEST update_dialog PROGRAM update_dialog_test
  SOURCES update_dialog_test.cpp shell_test_support.h LIBS vantrix_update_ui Qt6::Network
  TIMEOUT 120)

# Outside tool windows on a real X server: a stand-in tool program under xvfb-run.
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN AND XCB_LIB AND XCB_INCLUDE_DIR)
  add_executable(fake_tool ${CMAKE_CURRENT_LIST_DIR}/fake_tool.cpp)
  target_include_directories(fake_tool PRIVATE ${XCB_INCLUDE_DIR})
  target_link_libraries(fake_tool PRIVATE ${XCB_LIB})
  vantrix_qt_test(TEST tools_x11 PROGRAM tools_x11_test SOURCES tools_x11_test.cpp
    LIBS vantrix_tools_ui ${XCB_LIB} INCLUDES ${XCB_INCLUDE_DIR}
    DEFINES FAKE_TOOL="$<TARGET_FILE:fake_tool>" DEPENDS fake_tool
    LAUNCHER ${XVFB_RUN} -a TIMEOUT 120)
endif()
