# The custom action of HelanSetup.msi (packaging/HelanSetup.wxs): a DLL that
# Windows Installer loads by its export's plain name (no stdcall suffix).
add_library(HelanSetupAction SHARED packaging/setup_action.cpp)
set_target_properties(HelanSetupAction PROPERTIES PREFIX "" OUTPUT_NAME HelanSetupAction)
target_link_libraries(HelanSetupAction PRIVATE msi)
target_link_options(HelanSetupAction PRIVATE -Wl,--kill-at)
