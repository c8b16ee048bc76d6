// Where programs go on the usual Simplified-Chinese Windows, as the text the
// user sees and may change: the initial install folder of the custom page
// and the chooser's fall-back. Standard C++ only: the skin and the folder
// rules, which build natively too, share it.
#pragma once

constexpr char kProgramFilesFolder[] = "C:\\Program Files\\";
