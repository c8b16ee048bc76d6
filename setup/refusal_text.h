// What a refused install folder is called: the few words the log puts after
// "安装目录" and the notice the custom page shows under the box. One table
// holds both, so that the log and the page never disagree on a refusal.
// Pure text, no Windows headers.
#pragma once

#include <string>

#include "setup/outcome.h"

namespace install {

// The log's words for `refusal` ("太长"); "不可用" for None.
const wchar_t* RefusalText(Outcome::Refusal refusal);

// The notice under the folder box for the outcome's refusal, which names the
// folder when Windows would not make it; empty for None.
std::wstring RefusalNotice(const Outcome& outcome);

}  // namespace install
