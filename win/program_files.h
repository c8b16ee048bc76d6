// Where programs go, as the text the user sees and may change: the initial
// install folder of the custom page and the chooser's fall-back. Standard
// C++ only: the skin and the folder rules, which build natively too, share
// it.
#pragma once

constexpr wchar_t kProgramFilesFolder[] = L"C:\\Program Files\\";
