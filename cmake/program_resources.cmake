# What the program file carries besides its code (the icon group, version
# block and manifest), the check of what it imports, and the helpers of the
# DLL-planting test. Included by windows.cmake once HelanSetup and
# helan_core exist.

# The application icon is in the program file once, as its icon group; the
# icon file the installation writes is put together from it at run time.
set(helan_app_icon ${CMAKE_SOURCE_DIR}/res/app_icon.ico)

# The manifest names the build's processor architecture.
configure_file(${CMAKE_SOURCE_DIR}/res/HelanSetup.manifest.in
               ${CMAKE_BINARY_DIR}/generated/HelanSetup.manifest @ONLY)
set_source_files_properties(${CMAKE_SOURCE_DIR}/res/HelanSetup.rc PROPERTIES
    OBJECT_DEPENDS "${helan_app_icon};${CMAKE_BINARY_DIR}/generated/HelanSetup.manifest")

# Both builds: the program file imports only DLLs on Windows' KnownDLLs list.
add_test(NAME pe.imports
         COMMAND ${CMAKE_SOURCE_DIR}/tests/check-imports.sh ${HELAN_OBJDUMP} $<TARGET_FILE:HelanSetup>)
# Both builds: no import has a wide twin (texts never pass through the ANSI
# code page); MinGW's import libraries say which functions have one.
add_test(NAME pe.wide_imports
         COMMAND ${CMAKE_SOURCE_DIR}/tests/check-wide-imports.sh ${HELAN_OBJDUMP} $<TARGET_FILE:HelanSetup>
                 ${CMAKE_FIND_ROOT_PATH}/lib)
# Both builds start on Windows 7 SP1: every import is one it has.
add_test(NAME pe.windows7_imports
         COMMAND ${CMAKE_SOURCE_DIR}/tests/check-windows7-imports.sh ${HELAN_OBJDUMP} $<TARGET_FILE:HelanSetup>)
add_test(NAME pe.windows7_imports.self_test COMMAND ${CMAKE_SOURCE_DIR}/tests/check-windows7-imports.sh --self-test)
add_test(NAME pe.wide_imports.self_test
         COMMAND ${CMAKE_SOURCE_DIR}/tests/check-wide-imports.sh --self-test ${HELAN_OBJDUMP} ${CMAKE_FIND_ROOT_PATH}/lib)

# Helpers of the end-to-end tests: a DLL that leaves a marker file when
# it is loaded (DLL planting), a hook DLL that refuses the main window,
# and a probe that loads DLLs by bare name, reports where running copies
# of the program stand, draws the application icon or installs the hook.
set(helan_tools_dir ${CMAKE_BINARY_DIR}/e2e-tools)
add_library(planted_dll SHARED ${CMAKE_SOURCE_DIR}/tests/tools/planted_dll.cpp)
set_target_properties(planted_dll PROPERTIES PREFIX "" OUTPUT_NAME planted
                      RUNTIME_OUTPUT_DIRECTORY ${helan_tools_dir})
add_library(window_blocker SHARED ${CMAKE_SOURCE_DIR}/tests/tools/window_blocker.cpp)
set_target_properties(window_blocker PROPERTIES PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${helan_tools_dir})
add_executable(process_probe ${CMAKE_SOURCE_DIR}/tests/tools/process_probe.cpp)
target_link_libraries(process_probe PRIVATE helan_core)
target_link_options(process_probe PRIVATE -municode)
set_target_properties(process_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${helan_tools_dir})
