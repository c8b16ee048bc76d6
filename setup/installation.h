// The installation itself: the install folder, the icon file and the desktop
// shortcuts. It touches no control: it tells a progress sink what happens
// and returns what it made.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "setup/browser_command.h"
#include "setup/folder_rules.h"
#include "win/folders.h"
#include "setup/outcome.h"
#include "product/product.h"

namespace install {

enum class InstallKind { Quick, Custom };

// Whoever shows the installation: the progress page and its bar, the pauses
// for the person watching, the finish.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // The folder is fixed and exists (or, on the quick path, could not be
    // made); the progress page shows.
    virtual void Started(const std::wstring& folder) = 0;
    virtual void Progress(int percent) = 0;  // 1 .. 100
    virtual void Wait(int milliseconds) = 0;
    // From just before Started until the files are written: `writeNow`
    // writes them at once (and the installation then skips that step), for
    // a session that ends and will not wait. Null again once they are
    // written.
    virtual void FilesPending(const std::function<void()>* /*writeNow*/) {}
    // The installation ended (or was refused, see Outcome::started).
    virtual void Finished(const Outcome& outcome) = 0;
};

// A quick installation into the Windows folder's "禾岚物流网\", or a custom
// one into `typedFolder` (as the user typed it). The shortcuts start
// `browser` (none when it is not Found()), and go where
// `places` says.
Outcome Install(InstallKind kind, const std::wstring& typedFolder, const Browser& browser,
                ProgressSink& sink, const ShortcutPlaces& places = {});


}  // namespace install
