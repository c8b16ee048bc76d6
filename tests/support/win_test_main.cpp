// The entry point of the Win32 test programs. Each program is one ctest
// entry, and GoogleTest ends with 0 when cases were skipped: ctest would call
// a program that skipped its window tests "Passed". It ends with
// kSkippedExitCode instead (ctest's SKIP_RETURN_CODE) when something was
// skipped and nothing failed; a failure always wins.
#include <gtest/gtest.h>

constexpr int kSkippedExitCode = 77;

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (RUN_ALL_TESTS() != 0) return 1;
    const testing::UnitTest& run = *testing::UnitTest::GetInstance();
    return run.skipped_test_count() > 0 ? kSkippedExitCode : 0;
}
