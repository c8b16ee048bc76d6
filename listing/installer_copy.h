// The copy of the program that Apps & features starts to remove the
// installation (UninstallString), and the installation record beside it.
//
// Settings starts that copy with administrator rights, so only
// administrators may be able to replace it: it lives in
//   <Windows folder>\禾岚物流网\Uninstall\AllUsers\      (every user's installation)
//   <Windows folder>\禾岚物流网\Uninstall\<user's SID>\  (one user's)
// below the quick installation's folder, which inherits the Windows
// folder's access list (users may read, only administrators write). That is
// checked, not assumed: the folder's owner and access list, and those of
// every folder above it, must let nobody else change it. A custom install
// folder, %ProgramData% and %TEMP% do not pass.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "listing/folder_trust.h"
#include "listing/install_record.h"

namespace install {

// The folder of the copy and the record for `scope`, ending in "\"; empty
// when the Windows folder or the user's SID cannot be had.
std::wstring CopyFolderFor(RecordScope scope);

// The owner and access list of a local file or folder (GetNamedSecurityInfo).
SecurityFacts ReadSecurityFacts(const std::wstring& path);

struct TrustCheck {
    TrustJudgement judgement;
    std::wstring path;  // the folder or file that decided, for the log
};

// Whether only administrators can change `folder` (ending in "\"), and
// nobody else can take away or replace it or a folder above it. A folder
// behind a link never passes.
TrustCheck CheckAdminOnly(const std::wstring& folder);

struct PlacedCopy {
    HRESULT result = E_FAIL;
    std::wstring copy;                         // the copy's path
    std::vector<std::wstring> createdFolders;  // folders made for it, outermost first, each ending in "\"
    TrustCheck trust;                          // why the folder was refused, when it was
};

// Makes the copy folder for `scope` (and the folders missing above it),
// checks it, and copies `program` there as HelanSetup.exe: its bytes only
// (no alternate streams, so no mark of the web), with the folder's access
// list. An earlier copy is replaced, even while it runs (it is renamed and
// goes at the next start of Windows). When `program` is the copy already,
// nothing is copied. No copy is made in a folder others could change.
PlacedCopy PlaceInstallerCopy(RecordScope scope, const std::wstring& program);

// The record in `folder` (ending in "\"), written whole or not at all.
HRESULT WriteRecordFile(const std::wstring& folder, const InstallRecord& record);

// The record in `folder`; nothing when there is none or it is not a whole
// record (see ParseRecord).
std::optional<InstallRecord> ReadRecordFile(const std::wstring& folder, RecordProblems* problems = nullptr);

// The running program's own file.
std::wstring RunningProgram();

// Writes the bytes of `source` to `target` (and nothing else: no alternate
// streams, no access list of its own), whole or not at all.
HRESULT WriteCopyOfFile(const std::wstring& source, const std::wstring& target);

}  // namespace install
