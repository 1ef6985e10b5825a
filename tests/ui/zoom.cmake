# Zoom: the scale factor it sets, where it is stored and read, the Options menu and the editor
# options, and the debug screen drawn at 150 % compared with the same state drawn at 100 % by a
# second copy of the test program.
if(TARGET vantrix_app)
  add_executable(zoom_tests ${CMAKE_CURRENT_LIST_DIR}/zoom_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shell_test_support.h)
  target_include_directories(zoom_tests PRIVATE ${CMAKE_SOURCE_DIR}/ui/debugger
    ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(zoom_tests PRIVATE vantrix_app Qt6::Test)
  add_test(NAME zoom COMMAND zoom_tests)
  set_tests_properties(zoom PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=1.5" TIMEOUT 120)
endif()
