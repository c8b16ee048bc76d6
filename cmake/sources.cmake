# Every source and test of the project, by kind. Add new files here.

# Portable code: standard C++ only, no Windows headers. Built into the program
# and natively, where its unit tests run fast.
set(HELAN_PORTABLE_SOURCES
    app/command_line.cpp
    app/install_report.cpp
    app/install_scope.cpp
    app/page_flow.cpp
    app/program_folder.cpp
    setup/browser_command.cpp
    setup/folder_rules.cpp
    setup/every_user_folder.cpp
    listing/package_identity.cpp
    listing/folder_trust.cpp
    setup/refusal_text.cpp
    listing/install_record.cpp
    setup/path_rules.cpp
    removal/removal_rules.cpp
    listing/uninstall_entry.cpp
    product/paths.cpp
    win/wow64_paths.cpp
    text/text.cpp
    ui/contrast.cpp
    ui/keyboard.cpp
    ui/placement.cpp
    text/utf8.cpp
    ui/png_decoder.cpp
    ui/resample.cpp
    ui/scale.cpp
    ui/skin.cpp
    win/file_names.cpp
    win/message_text.cpp
)

# The program's Win32 code, everything but WinMain (app/main.cpp), so that
# the Win32 tests can link it.
set(HELAN_WIN32_SOURCES
    app/install_listing.cpp
    app/message.cpp
    app/removal_run.cpp
    app/session.cpp
    app/startup.cpp
    app/unattended.cpp
    app/every_user_folder.cpp
    app/wizard_system.cpp
    listing/app_icon.cpp
    listing/copy_removal.cpp
    setup/default_browser.cpp
    setup/installation.cpp
    listing/installer_copy.cpp
    listing/installer_package.cpp
    setup/product_shortcuts.cpp
    listing/recognition.cpp
    setup/registration.cpp
    removal/removal.cpp
    removal/removal_facts.cpp
    removal/self_removal.cpp
    setup/shortcut.cpp
    removal/shell_folder_identity.cpp
    listing/uninstall_registry.cpp
    ui/accessible.cpp
    ui/folder_box.cpp
    ui/main_window.cpp
    ui/painter.cpp
    ui/window_accessibility.cpp
    ui/window_contrast.cpp
    ui/window_controls.cpp
    ui/window_keyboard.cpp
    ui/window_mouse.cpp
    ui/window_painting.cpp
    ui/window_placement.cpp
    ui/window_state.cpp
    win/associations.cpp
    win/deadline_call.cpp
    win/desktop_shell.cpp
    win/dll_safety.cpp
    win/dpi.cpp
    win/error_text.cpp
    win/file_identity.cpp
    win/folder_browser.cpp
    win/folders.cpp
    win/leftovers.cpp
    win/log.cpp
    win/message_pump.cpp
    win/path_parts.cpp
    win/registry_text.cpp
    win/safe_file.cpp
    win/shell_library.cpp
    win/shortcut_file.cpp
    win/single_instance.cpp
    win/special_folders.cpp
    win/system_info.cpp
    win/version_info.cpp
)

# Resource scripts of the program (icon, version, manifest, skin pictures);
# linked into HelanSetup.exe and into every Win32 test.
set(HELAN_RESOURCE_FILES
    res/HelanSetup.rc
    res/skin.rc
)
# res/skin.rc embeds the skin's pictures listed in ui/skin_pictures.h: rebuild
# it when the list or one of the pictures changes.
file(GLOB HELAN_SKIN_PICTURES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../res/pictures/*.png
     ${CMAKE_CURRENT_LIST_DIR}/../res/pictures/2x/*.png)
set_source_files_properties(res/skin.rc PROPERTIES OBJECT_DEPENDS
    "${HELAN_SKIN_PICTURES};${CMAKE_CURRENT_LIST_DIR}/../ui/skin_pictures.h")

# Native unit tests of the portable code (one GoogleTest program).
set(HELAN_NATIVE_TESTS
    tests/browser_command_test.cpp
    tests/command_line_test.cpp
    tests/contrast_test.cpp
    tests/file_names_test.cpp
    tests/folder_rules_test.cpp
    tests/every_user_folder_test.cpp
    tests/package_identity_test.cpp
    tests/folder_trust_test.cpp
    tests/install_record_test.cpp
    tests/install_report_test.cpp
    tests/install_scope_test.cpp
    tests/keyboard_test.cpp
    tests/message_text_test.cpp
    tests/page_flow_test.cpp
    tests/path_rules_test.cpp
    tests/path_kind_test.cpp
    tests/paths_test.cpp
    tests/placement_test.cpp
    tests/png_decoder_test.cpp
    tests/program_folder_test.cpp
    tests/removal_rules_test.cpp
    tests/resample_test.cpp
    tests/scale_test.cpp
    tests/skin_test.cpp
    tests/text_test.cpp
    tests/uninstall_entry_test.cpp
    tests/wow64_paths_test.cpp
)

# Win32 tests, run under Wine: one GoogleTest program per file, linked with
# the program's code and resources.
set(HELAN_WIN_TESTS
    tests/accessible_test.cpp
    tests/deadline_call_test.cpp
    tests/default_browser_test.cpp
    tests/desktop_shell_test.cpp
    tests/folder_chooser_test.cpp
    tests/handles_test.cpp
    tests/installation_test.cpp
    tests/installer_copy_test.cpp
    tests/leftovers_test.cpp
    tests/log_test.cpp
    tests/main_window_test.cpp
    tests/painter_test.cpp
    tests/product_shortcuts_test.cpp
    tests/removal_facts_test.cpp
    tests/resources_test.cpp
    tests/safe_file_test.cpp
    tests/self_removal_test.cpp
    tests/shortcut_test.cpp
    tests/single_instance_test.cpp
    tests/skin_font_test.cpp
    tests/special_folders_test.cpp
    tests/startup_test.cpp
    tests/text_test.cpp
    tests/unattended_test.cpp
    tests/uninstall_registry_test.cpp
    tests/version_info_test.cpp
)

# Win32 tests that need a drive letter standing for the user's profile
# folder, made by tests/support/with_drive_alias.sh for the run.
set(HELAN_WIN_ALIAS_TESTS
    tests/shell_folder_identity_test.cpp
)
set(helan_shell_folder_identity_test_libraries uuid shell32 ole32)
set(helan_removal_facts_test_libraries uuid shell32 ole32)
# The entry point of every Win32 test program: a skipped case shows as
# skipped in ctest.
set(HELAN_WIN_TEST_MAIN tests/support/win_test_main.cpp)

# End-to-end tests: tests/e2e/<name>.sh drives the real program in a real
# window on a private X display.
set(HELAN_E2E_TESTS
    announcements
    apps_and_features
    browser_views
    every_user_browser
    entry_links
    allusers_finish_boxes
    close_during_failing_install
    close_while_browsing
    forged_second_phase
    full_disk
    guard_without_window
    leftover_after_kill
    session_end
    silent_links
    silent_slash_folder
    single_instance
    chooser_cancel
    chooser_confirm
    chooser_one_at_a_time
    code_pages
    command_line_interactive
    display_scale
    dll_planting
    finish_boxes
    flow_back_keeps_text
    flow_browse_back_quick
    flow_double_click_back
    install_clicks_during_progress
    install_close_during_wait
    keyboard
    keyboard_enter_left_down
    page_recognition
    install_custom_bad_folders
    install_custom_every_user
    install_custom_folders
    install_custom_refused
    install_no_browser
    install_quick
    install_replaces
    msi_package
    program_lifecycle
    removal_killed
    removal_takes_only_ours
    removal_tells_what_it_did
    removal_without_record
    silent_failures
    silent_install
    skin_close_button
    skin_page_one
    window_fails
    window_opens
    window_small_screen
    windows7
)
# The x86 pass (cmake/windows.cmake says why these).
set(HELAN_E2E_X86_TESTS
    apps_and_features
    browser_views
    every_user_browser
    entry_links
    allusers_finish_boxes
    command_line_interactive
    dll_planting
    finish_boxes
    forged_second_phase
    full_disk
    install_custom_folders
    install_no_browser
    install_quick
    install_replaces
    msi_package
    leftover_after_kill
    removal_killed
    removal_takes_only_ours
    removal_tells_what_it_did
    removal_without_record
    silent_failures
    silent_install
    silent_links
    silent_slash_folder
    single_instance
    windows7
)
