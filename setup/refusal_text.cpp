/*
 * Both public functions find a refusal's row by the same linear search, then turn it into the
 * log's words or the page's notice, each with its own fallback when no row matches.
 */
#include "setup/refusal_text.h"

#include "setup/folder_rules.h"
#include "text/text.h"

namespace install {
namespace {

struct RefusalRow {
    Outcome::Refusal refusal;
    const wchar_t* logText;
    const wchar_t* notice;  // NotAbsolute and NotMade add a folder to theirs
};

// None has no row, and that is what gives it the fallbacks below; a refusal added to the enum
// without a row here would get them too, and so an empty notice.
constexpr RefusalRow kRefusals[] = {
    {Outcome::Refusal::NotAbsolute, L"不是完整路径", L"请输入完整的安装目录，例如 "},
    {Outcome::Refusal::TooLong, L"太长", L"安装目录太长，请选择较短的路径"},
    {Outcome::Refusal::ForbiddenCharacter, L"含有 Windows 不允许的字符", L"安装目录不能含有下列字符：< > : \" | ? *"},
    {Outcome::Refusal::ReservedName, L"含有保留名称或以空格、句点结尾的名称",
     L"文件夹名不能是 CON、NUL 等保留名称，也不能以空格或句点结尾"},
    {Outcome::Refusal::NotMade, L"无法创建", L"无法创建安装目录："},
    {Outcome::Refusal::NotForEveryUser, L"不能用于为所有用户的安装",
     L"为所有用户安装时不能用此目录：须是本机上只有管理员能更改的目录"},
};

const RefusalRow* RowOf(Outcome::Refusal refusal) {
    for (const RefusalRow& row : kRefusals)
        if (row.refusal == refusal) return &row;
    return nullptr;
}

}  // namespace

const wchar_t* RefusalText(Outcome::Refusal refusal) {
    const RefusalRow* row = RowOf(refusal);
    return row ? row->logText : L"不可用";
}

std::wstring RefusalNotice(const Outcome& outcome) {
    const RefusalRow* row = RowOf(outcome.refusal);
    // Comes before the switch because every case there reads through `row`.
    if (!row) return {};
    switch (outcome.refusal) {
        case Outcome::Refusal::NotAbsolute: return text::Concat(row->notice, product::kDefaultInstallFolder);
        // The row's text ends in a colon, so the folder follows directly: D:\Apps gives
        // "无法创建安装目录：D:\Apps".
        case Outcome::Refusal::NotMade: return row->notice + outcome.folder;
        default: return row->notice;
    }
}

}  // namespace install
