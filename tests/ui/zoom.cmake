# Zoom: the scale factor it sets, where it is stored and read, the Options menu and the editor
# options, and the debug screen drawn at 150 % compared with the same state drawn at 100 % by a
# second copy of the test program.
if(TARGET vantrix_app)
  vantrix_qt_test(TEST zoom SOURCES zoom_test.cpp shell_test_support.h LIBS vantrix_app
    INCLUDES ${CMAKE_SOURCE_DIR}/ui/debugger ENV QT_SCALE_FACTOR=1.5 TIMEOUT 120)
endif()
