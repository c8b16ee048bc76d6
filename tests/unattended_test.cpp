// The unattended path without a window: what a silent command line that asks
// for no installation and no removal ends with, and that the session keeps
// the same exit code. Installations and removals are driven end to end.
#include "app/unattended.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(RunWithoutWizard, GivesTheExitCodeAndKeepsItInTheSession) {
    struct Case {
        const wchar_t* arguments;
        std::optional<int> exitCode;  // nothing: the wizard runs
    };
    const Case cases[] = {
        {L"/S /HELP", 0},
        {L"/S /NOSUCHSWITCH", 87},
        {L"/S /REMOVALCOPY=1", 87},  // only a removal's second phase takes it
        {L"", std::nullopt},
        {L"/ALLUSERS /STARTMENU", std::nullopt},
        {L"/D=C:\\Somewhere", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        Session session = StartSession(ParseCommandLine(c.arguments));
        EXPECT_EQ(RunWithoutWizard(session), c.exitCode);
        EXPECT_EQ(session.exitCode, c.exitCode);
    }
}

TEST(StartSession, ShortcutPlacesFollowTheCommandLine) {
    // The tests do not run as LocalSystem: the switches alone decide.
    const Session plain = StartSession(ParseCommandLine(L""));
    EXPECT_FALSE(plain.places.allUsers);
    EXPECT_FALSE(plain.places.startMenu);
    const Session both = StartSession(ParseCommandLine(L"/ALLUSERS /STARTMENU"));
    EXPECT_TRUE(both.places.allUsers);
    EXPECT_TRUE(both.places.startMenu);
    EXPECT_EQ(both.exitCode, std::nullopt);
}

}  // namespace
