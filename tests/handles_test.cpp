// The owners of app/handles.h under Wine, with real handles of both kinds:
// those whose empty value is null and those whose empty value is
// INVALID_HANDLE_VALUE. Whether an owner closed its handle shows in the
// system: an event handle stops being valid, a delete-on-close file goes
// away.
#include "win/handles.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tests/support/files.h"

namespace {

bool IsOpen(HANDLE h) {
    DWORD flags = 0;
    return GetHandleInformation(h, &flags) != FALSE;
}

using files::Exists;

// A file that the system deletes when its last handle is closed.
HANDLE CreateFleetingFile(const std::wstring& path) {
    return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

TEST(UniqueHandle, EmptyIsNullAndEveryWayOutClosesOnce) {
    handles::UniqueHandle event;
    EXPECT_FALSE(event);
    EXPECT_EQ(event.get(), nullptr);

    *event.put() = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_TRUE(event) << GetLastError();
    HANDLE first = event.get();
    // put() closes what is held before it hands out the slot.
    *event.put() = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_FALSE(IsOpen(first)) << "put() kept the earlier handle";
    ASSERT_TRUE(event);

    // Moving hands the handle on and leaves the source empty.
    HANDLE second = event.get();
    handles::UniqueHandle moved(std::move(event));
    EXPECT_FALSE(event);
    EXPECT_EQ(moved.get(), second);

    // release() gives the handle back open and forgets it.
    HANDLE released = moved.release();
    EXPECT_FALSE(moved);
    EXPECT_EQ(released, second);
    EXPECT_TRUE(IsOpen(released)) << "release() closed the handle";
    EXPECT_TRUE(CloseHandle(released));

    {
        handles::UniqueHandle scoped(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        first = scoped.get();
        ASSERT_TRUE(IsOpen(first));
    }
    EXPECT_FALSE(IsOpen(first)) << "the destructor kept the handle";
}

TEST(UniqueFile, EmptyIsInvalidHandleValueAndEveryWayOutClosesOnce) {
    handles::UniqueFile file;
    EXPECT_FALSE(file);
    EXPECT_EQ(file.get(), INVALID_HANDLE_VALUE);

    // A failed CreateFile gives INVALID_HANDLE_VALUE: an empty owner.
    handles::UniqueFile missing(CreateFileW(L"Q:\\helan-no-such-drive\\x", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
    EXPECT_FALSE(missing);

    files::TempFolder temp(L"helan-handles");
    const std::wstring firstPath = temp / L"a";
    const std::wstring secondPath = temp / L"b";
    *file.put() = CreateFleetingFile(firstPath);
    ASSERT_TRUE(file) << GetLastError();
    ASSERT_TRUE(Exists(firstPath));
    *file.put() = CreateFleetingFile(secondPath);
    EXPECT_FALSE(Exists(firstPath)) << "put() kept the earlier file open";
    ASSERT_TRUE(file);

    handles::UniqueFile moved;
    moved = std::move(file);
    EXPECT_FALSE(file);
    EXPECT_EQ(file.get(), INVALID_HANDLE_VALUE);
    EXPECT_TRUE(Exists(secondPath)) << "moving closed the file";

    HANDLE released = moved.release();
    EXPECT_FALSE(moved);
    EXPECT_EQ(moved.get(), INVALID_HANDLE_VALUE);
    EXPECT_TRUE(Exists(secondPath)) << "release() closed the file";
    moved.reset(released);
    moved.reset();
    EXPECT_FALSE(Exists(secondPath)) << "reset() kept the file open";
}

TEST(UniqueFind, EmptyIsInvalidHandleValueAndReleaseKeepsTheSearch) {
    WIN32_FIND_DATAW data;
    handles::UniqueFind none(FindFirstFileW(L"C:\\helan-no-such-folder\\*", &data));
    EXPECT_FALSE(none);
    EXPECT_EQ(none.get(), INVALID_HANDLE_VALUE);

    handles::UniqueFind find(FindFirstFileW(L"C:\\windows\\*", &data));
    ASSERT_TRUE(find) << GetLastError();
    HANDLE released = find.release();
    EXPECT_FALSE(find);
    // Still open: the search goes on and closes exactly once.
    EXPECT_TRUE(FindNextFileW(released, &data));
    EXPECT_TRUE(FindClose(released));
}

}  // namespace
