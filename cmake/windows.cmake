# The Windows program (MinGW cross build) and, where it can run here, its tests.

enable_language(RC)

# Small, self-contained program file: static runtime, unused code dropped.
add_compile_options(-ffunction-sections -fdata-sections)
add_link_options(-static -static-libgcc -static-libstdc++ -Wl,--gc-sections)
# Link-time optimisation in one partition: GCC 12 for PE targets stops with an
# internal error (binds_to_current_def_p) when it splits the program and
# makes a shared inline function visible across the parts.
add_link_options(-flto-partition=one)
# What the program file tells Windows: Windows 7 SP1 (6.1) is the oldest it
# runs on, and it is terminal-server aware, so that on a Remote Desktop
# host GetWindowsDirectory gives the real Windows folder rather than a
# private one per user.
add_link_options(-Wl,--major-subsystem-version,6 -Wl,--minor-subsystem-version,1
                 -Wl,--major-os-version,6 -Wl,--minor-os-version,1 -Wl,--tsaware)
if(CMAKE_BUILD_TYPE STREQUAL "MinSizeRel" OR CMAKE_BUILD_TYPE STREQUAL "Release")
    add_link_options(-s)
endif()
# Every text is UTF-16 and every call the wide one: the generic names
# (CreateWindowEx, LoadCursor, ...) are the W forms.
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601 UNICODE _UNICODE)

# The same commit gives the same program file, byte for byte, wherever and
# whenever it is built (scripts/check-reproducible): no link time in the PE
# header (its checksum follows), and no checkout or build folder in anything
# the compiler records. The link step maps them too, since with -flto it is
# the link that compiles.
set(HELAN_PREFIX_MAPS -ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
add_compile_options(${HELAN_PREFIX_MAPS})
add_link_options(${HELAN_PREFIX_MAPS} -Wl,--no-insert-timestamp)

# The x86 build is the release build: where the machine runs 32-bit code,
# its tests run under WoW64 in a 64-bit prefix, as 64-bit Windows runs a
# 32-bit installer; elsewhere they show as skipped, with the reason
# (cmake/wine-run.in).
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
    set(HELAN_MANIFEST_ARCH amd64)
    set(HELAN_X86 OFF)
else()
    set(HELAN_MANIFEST_ARCH x86)
    set(HELAN_X86 ON)
endif()

# GCC 12's link-time optimiser can fail (an internal compiler error in
# binds_to_current_def_p) when it splits the program into partitions, as
# the code grows; a program this small is optimised as one.
add_link_options(-flto-partition=one)

add_library(helan_portable STATIC ${HELAN_PORTABLE_SOURCES})
add_library(helan_core STATIC ${HELAN_WIN32_SOURCES})
target_link_libraries(helan_core PUBLIC helan_portable)

# The program's code throws nothing and catches nothing (an allocation
# failure ends it): no exception tables, no run-time type information.
set(HELAN_LEAN_OPTIONS -fno-exceptions -fno-asynchronous-unwind-tables -fno-rtti -flto)
target_compile_options(helan_portable PRIVATE ${HELAN_LEAN_OPTIONS})
target_compile_options(helan_core PRIVATE ${HELAN_LEAN_OPTIONS})
# For i686, GCC's optimiser emits the inline functions it keeps in old-style
# .gnu.linkonce sections, which the linker cannot merge with the COMDAT
# sections of the same functions in an ordinary object: a test or tool
# compiled without it fails with "multiple definition". There the library
# also carries ordinary code, and everything but the program links that.
if(HELAN_X86)
    target_compile_options(helan_portable PRIVATE -ffat-lto-objects)
    target_compile_options(helan_core PRIVATE -ffat-lto-objects)
    add_link_options(-fno-lto)
endif()

add_executable(HelanSetup WIN32 app/main.cpp app/lean_runtime.cpp ${HELAN_RESOURCE_FILES})
target_link_libraries(HelanSetup PRIVATE helan_core)
target_compile_options(HelanSetup PRIVATE ${HELAN_LEAN_OPTIONS})
# wWinMain: MinGW's start-up code calls the wide entry point only with -municode.
target_link_options(HelanSetup PRIVATE -flto -municode)
# An exception nobody catches ends the program through abort(), not through
# libstdc++'s verbose terminate handler: that handler would link the C++
# demangler and MinGW's printf (about 75 KiB) to print to a console that a
# GUI program does not have. (i686 names carry a leading underscore.)
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
    target_link_options(HelanSetup PRIVATE -Wl,--defsym,_ZN9__gnu_cxx27__verbose_terminate_handlerEv=abort)
else()
    target_link_options(HelanSetup PRIVATE -Wl,--defsym,__ZN9__gnu_cxx27__verbose_terminate_handlerEv=_abort)
endif()

find_program(HELAN_OBJDUMP NAMES ${HELAN_TRIPLET}-objdump REQUIRED)
add_test(NAME pe.headers
         COMMAND ${CMAKE_SOURCE_DIR}/tests/check-pe.sh ${HELAN_OBJDUMP} $<TARGET_FILE:HelanSetup>
                 ${CMAKE_SYSTEM_PROCESSOR})

# The program file's resources, its import check, and the helpers of the
# DLL-planting test.
include(cmake/program_resources.cmake)
# The Windows Installer package's custom action.
include(cmake/packaging.cmake)

# Everything that runs goes through Wine, isolated inside this build tree.
configure_file(cmake/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)

set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# The Win32 tests run on a private X display (a fixture of their own), where
# their windows get the keyboard focus and real input.
add_test(NAME win.display.start COMMAND bash ${CMAKE_SOURCE_DIR}/tests/win-display.sh start ${CMAKE_BINARY_DIR})
add_test(NAME win.display.stop COMMAND bash ${CMAKE_SOURCE_DIR}/tests/win-display.sh stop ${CMAKE_BINARY_DIR})
set_tests_properties(win.display.start PROPERTIES FIXTURES_SETUP win_display)
set_tests_properties(win.display.stop PROPERTIES FIXTURES_CLEANUP win_display)
# Displays started at the same moment, as the one above and an end-to-end
# test's are, each get a number of their own.
# (The harness is the x64 pass's to test.)
if(NOT HELAN_X86)
    add_test(NAME harness.displays COMMAND bash ${CMAKE_SOURCE_DIR}/tests/display_test.sh)
    # Wine's processes run without address randomisation (scripts/lib/wine.sh).
    add_test(NAME harness.wine_layout COMMAND bash ${CMAKE_SOURCE_DIR}/tests/wine_layout_test.sh ${CMAKE_BINARY_DIR})
    # scripts/run in a fresh clone, without a display: it builds the program
    # and its walkthrough's tools from nothing (a few minutes on two cores).
    add_test(NAME harness.run_fresh_clone COMMAND bash ${CMAKE_SOURCE_DIR}/tests/run_test.sh ${CMAKE_BINARY_DIR})
    set_tests_properties(harness.run_fresh_clone PROPERTIES TIMEOUT 1800)
endif()

# One ctest entry per test program: starting a Wine process costs a second.
# A program that skipped a case ends with 77 (tests/support/win_test_main.cpp),
# which ctest shows as skipped. The accessible tree is read as a screen
# reader reads it, through oleacc (uuid first: otherwise IID_IAccessible is
# the import stub's bytes).
add_library(helan_win_test_main STATIC ${HELAN_WIN_TEST_MAIN})
target_link_libraries(helan_win_test_main PUBLIC gtest)
set(helan_accessible_test_libraries uuid oleacc)
# A full disk is a tmpfs mounted as a drive, which needs root: its own entry
# (below), which shows as skipped where nothing can be mounted.
set(helan_safe_file_test_arguments --gtest_filter=-FullDiskTest.*)
foreach(source IN LISTS HELAN_WIN_TESTS)
    get_filename_component(name ${source} NAME_WE)
    add_executable(win_${name} ${source} ${HELAN_RESOURCE_FILES})
    target_link_libraries(win_${name} PRIVATE helan_core helan_win_test_main ${helan_${name}_libraries})
    add_test(NAME win.${name} COMMAND win_${name} ${helan_${name}_arguments})
    set_tests_properties(win.${name} PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77 FIXTURES_REQUIRED win_display
        ENVIRONMENT "HELAN_SETUP_EXE=$<TARGET_FILE:HelanSetup>;HELAN_SOURCE_DIR=${CMAKE_SOURCE_DIR};HELAN_DISPLAY_FILE=${CMAKE_BINARY_DIR}/win-tests.display")
endforeach()
add_test(NAME win.safe_file_test.full_disk COMMAND win_safe_file_test --gtest_filter=FullDiskTest.*)
set_tests_properties(win.safe_file_test.full_disk PROPERTIES TIMEOUT 300 SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
# Every test of the shared prefix runs while the fixture holds its display
# and its one Wine server (tests/win-display.sh), never before or after.
set(helan_shared_prefix_tests win.safe_file_test.full_disk)
# The tests of the checked writer, the leftovers and the single instance
# need a second process: safety_probe.exe, beside them.
add_executable(safety_probe tests/tools/safety_probe.cpp)
target_link_libraries(safety_probe PRIVATE helan_core)
target_link_options(safety_probe PRIVATE -municode)
foreach(name safe_file_test leftovers_test single_instance_test)
    add_dependencies(win_${name} safety_probe)
endforeach()
foreach(source IN LISTS HELAN_WIN_ALIAS_TESTS)
    get_filename_component(name ${source} NAME_WE)
    add_executable(win_${name} ${source} ${HELAN_RESOURCE_FILES})
    target_link_libraries(win_${name} PRIVATE helan_core gtest_main ${helan_${name}_libraries})
    add_test(NAME win.${name}
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/support/with_drive_alias.sh ${CMAKE_BINARY_DIR}
                     $<TARGET_FILE:win_${name}>)
    # The alias is a drive letter of the shared prefix: no other test runs meanwhile.
    set_tests_properties(win.${name} PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE)
    list(APPEND helan_shared_prefix_tests win.${name})
endforeach()
set_tests_properties(${helan_shared_prefix_tests} PROPERTIES FIXTURES_REQUIRED win_display)
set_property(TEST ${helan_shared_prefix_tests} APPEND PROPERTY ENVIRONMENT
             "HELAN_DISPLAY_FILE=${CMAKE_BINARY_DIR}/win-tests.display")
# Stands in for the program in the tests of its copy and of self-removal.
add_executable(self_removal_probe tests/tools/self_removal_probe.cpp)
target_link_libraries(self_removal_probe PRIVATE helan_core)
target_link_options(self_removal_probe PRIVATE -municode)
foreach(name installer_copy_test self_removal_test)
    add_dependencies(win_${name} self_removal_probe)
    set_tests_properties(win.${name} PROPERTIES
        ENVIRONMENT "HELAN_SELF_REMOVAL_PROBE=$<TARGET_FILE:self_removal_probe>;HELAN_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endforeach()
# The copy's folder lies in the quick installation's folder, which the
# installation test makes and removes.
set_tests_properties(win.installer_copy_test PROPERTIES RESOURCE_LOCK wine-desktop)
# Restarts its prefix (wineboot -r): a prefix of its own.
set_property(TEST win.self_removal_test APPEND PROPERTY ENVIRONMENT
             "HELAN_WINEPREFIX=${CMAKE_BINARY_DIR}/wine/self-removal-prefix")
# A skipped case shows as skipped, never as passed.
foreach(source IN LISTS HELAN_WIN_ALIAS_TESTS)
    get_filename_component(name ${source} NAME_WE)
    set_tests_properties(win.${name} PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
endforeach()
set_tests_properties(win.installer_copy_test win.self_removal_test win.uninstall_registry_test PROPERTIES
                     SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
# The log's times once more with the clock in two other time zones: east of
# UTC by a part of an hour, and west of it (POSIX TZ strings: no time zone
# database needed).
foreach(zone "IST-5:30|330" "XYZ+11|-660")
    string(REPLACE "|" ";" zone_parts "${zone}")
    list(GET zone_parts 0 tz)
    list(GET zone_parts 1 offset)
    add_test(NAME win.log_test.utc${offset} COMMAND win_log_test --gtest_filter=Log.TheFirstLine*)
    set_tests_properties(win.log_test.utc${offset} PROPERTIES TIMEOUT 300 FIXTURES_REQUIRED win_display
        ENVIRONMENT "TZ=${tz};HELAN_TEST_UTC_OFFSET=${offset};HELAN_DISPLAY_FILE=${CMAKE_BINARY_DIR}/win-tests.display")
endforeach()
# The skin's font once more under code page 1252 (an English Windows), in a
# prefix of its own.
add_test(NAME win.skin_font_test.en_US COMMAND win_skin_font_test)
set_property(TEST win.skin_font_test APPEND PROPERTY ENVIRONMENT "HELAN_EXPECT_ACP=936")
set_tests_properties(win.skin_font_test.en_US PROPERTIES TIMEOUT 300 ENVIRONMENT
    "HELAN_WINE_LOCALE=en_US.UTF-8;HELAN_EXPECT_ACP=1252;HELAN_WINEPREFIX=${CMAKE_BINARY_DIR}/wine/prefix-en_US")
# Both write to the desktop of the one shared prefix, and the shortcut tests
# compare its listing before and after a write: never side by side.
set_tests_properties(win.installation_test win.shortcut_test PROPERTIES RESOURCE_LOCK wine-desktop)
# The tests that run the program, make its main window or write its entry
# in Apps & features, in the shared prefix: it holds one machine-wide mark,
# one log and one entry, and each finds its window by class, so one at a
# time (tests side by side showed each of these clashes). The browser
# lookup's test rewrites the prefix's http command, which the others read.
set_property(TEST win.accessible_test win.default_browser_test win.desktop_shell_test win.folder_chooser_test
             win.installation_test win.main_window_test win.painter_test win.resources_test win.startup_test
             win.unattended_test win.uninstall_registry_test APPEND PROPERTY RESOURCE_LOCK wine-program)

# Benchmarks print figures; they are built, never run as tests.
add_executable(shortcut_bench bench/shortcut_bench.cpp)
target_link_libraries(shortcut_bench PRIVATE helan_core)
# bench/startup_bench.sh: a minimal program opening a plain 738 x 448 window,
# the yardstick for HelanSetup.exe's start-up (built with the same flags).
add_executable(plain_window WIN32 bench/plain_window.cpp)
# The progress page's 100 synchronous writes, timed on the real window.
add_executable(progress_bench bench/progress_bench.cpp ${HELAN_RESOURCE_FILES})
target_link_libraries(progress_bench PRIVATE helan_core)
# The skin's pictures decoded by WIC and by the compiled-in decoder.
add_executable(decode_bench bench/decode_bench.cpp ${HELAN_RESOURCE_FILES})
target_link_libraries(decode_bench PRIVATE helan_core ole32 uuid)
# Gathering the shell folders by identity, and one question, as removal asks.
add_executable(shell_folders_bench bench/shell_folders_bench.cpp)
target_link_libraries(shell_folders_bench PRIVATE helan_core ole32)
# A quick installation timed from the click to the finish page.
add_executable(install_bench bench/install_bench.cpp ${HELAN_RESOURCE_FILES})
target_link_libraries(install_bench PRIVATE helan_core)

# Reads a shortcut back through the shell, for the end-to-end tests and the
# headless walkthrough of scripts/run.
add_executable(lnk_info tests/tools/lnk_info.cpp)
target_link_libraries(lnk_info PRIVATE ole32 uuid)
target_link_options(lnk_info PRIVATE -municode)
# Reads the main window's controls as a screen reader does, for the
# end-to-end tests (which notice a page shows).
add_executable(read_window tests/tools/read_window.cpp)
target_link_libraries(read_window PRIVATE uuid oleacc ole32 oleaut32)
# Records what the main window tells screen readers (WinEvents and the
# accessible objects they name), for the end-to-end tests.
add_executable(event_listener tests/tools/event_listener.cpp)
target_link_libraries(event_listener PRIVATE uuid oleacc ole32 oleaut32)
# Types Chinese text into the focused window for the end-to-end tests.
add_executable(type_text tests/tools/type_text.cpp)
target_link_options(type_text PRIVATE -municode)
# A browser that writes down how it was started, for the end-to-end tests of
# the shortcuts and of the finish page.
add_executable(fake_browser WIN32 tests/tools/fake_browser.cpp)
target_link_options(fake_browser PRIVATE -municode)
add_dependencies(win_desktop_shell_test fake_browser)

# Renders the four pages into PNG files for people to look at (README).
add_executable(page_screenshots tests/tools/page_screenshots.cpp ${HELAN_RESOURCE_FILES})
target_link_libraries(page_screenshots PRIVATE helan_core)
target_link_options(page_screenshots PRIVATE -municode)
# Runs the program with a command line as given and prints its whole exit
# code; holds a file open; writes a shortcut that is not ours.
add_executable(exit_code tests/tools/exit_code.cpp)
target_link_libraries(exit_code PRIVATE ole32 oleaut32 uuid)
target_link_options(exit_code PRIVATE -municode)
# Holds Wine's desktop up for the whole of an end-to-end test.
add_executable(desktop_keeper tests/tools/desktop_keeper.cpp)
target_link_options(desktop_keeper PRIVATE -municode)
# What scripts/run builds: the program and what its headless walkthrough
# (scripts/lib/walkthrough.sh) runs beside it.
add_custom_target(walkthrough DEPENDS HelanSetup lnk_info read_window desktop_keeper page_screenshots)
# Plays Windows' part at a logoff: WM_QUERYENDSESSION, then WM_ENDSESSION.
add_executable(end_session tests/tools/end_session.cpp)
target_link_options(end_session PRIVATE -municode)

# End-to-end tests: the real program in a real window on a private X display.
# A test that cannot run here (the x86 build where 32-bit code cannot run,
# no root for a mount) ends with 77, which ctest shows as skipped.
function(helan_e2e_test name)
    add_test(NAME e2e.${name}
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/${name}.sh $<TARGET_FILE:HelanSetup> ${CMAKE_BINARY_DIR})
    set_tests_properties(e2e.${name} PROPERTIES RESOURCE_LOCK xdisplay TIMEOUT 300 SKIP_RETURN_CODE 77
        ENVIRONMENT "HELAN_SITE_HOST=${HELAN_SITE_HOST};HELAN_PORTAL_HOST=${HELAN_PORTAL_HOST};HELAN_X86=${HELAN_X86}")
endfunction()

# The x86 pass runs the tests of what differs in a 32-bit process: the
# registry's and the file system's views (the browser's command, the
# entry, shell folders, Program Files and System32), paths, the shortcuts,
# the program's copy and the removal, DLLs from the system folder, and the
# oldest Windows. The window's drawing and input are the same code in
# both builds and stay with the x64 pass.
if(HELAN_X86)
    set(helan_e2e_tests ${HELAN_E2E_X86_TESTS})
else()
    set(helan_e2e_tests ${HELAN_E2E_TESTS})
endif()
foreach(name IN LISTS helan_e2e_tests)
    helan_e2e_test(${name})
endforeach()
# Four scales, each with a prefix and a walk through the pages of its own.
if(TEST e2e.display_scale)
    set_tests_properties(e2e.display_scale PROPERTIES TIMEOUT 600)
endif()
# Four code pages, each with a prefix and a round of installations of its own.
if(TEST e2e.code_pages)
    set_tests_properties(e2e.code_pages PROPERTIES TIMEOUT 900)
endif()
