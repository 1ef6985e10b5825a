# Numerra: Qt Test of the calculator window, its settings and single instance, and the
# program's scripting mode.
if(TARGET numerra_ui AND TARGET numerra)
  vantrix_qt_test(TEST numerra_window SOURCES numerra_window_test.cpp LIBS numerra_ui
    DEFINES NUMERRA_EXE="$<TARGET_FILE:numerra>" DEPENDS numerra)
endif()

# Numerra's single-instance server under load.
if(TARGET numerra_ui)
  vantrix_qt_test(TEST numerra_instance SOURCES numerra_instance_test.cpp LIBS numerra_ui)
endif()
