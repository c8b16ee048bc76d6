// Message-box texts cut to a readable size: by run, by line and in all,
// never inside a surrogate pair or a "\r\n", and always saying where.
#include "win/message_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using win::kEllipsis;
using win::kMessageMaxLines;
using win::kMessageMaxRun;
using win::kMessageMaxUnits;
using win::MessageBoxText;
using std::wstring;

constexpr wchar_t kHigh = 0xD83D, kLow = 0xDE00;  // U+1F600 as UTF-16

size_t Lines(const wstring& text) { return 1 + std::count(text.begin(), text.end(), L'\n'); }

// The longest run between breaks: spaces, line ends, CJK characters and the
// full-width forms (as "："), which lines break between.
size_t LongestRun(const wstring& text) {
    size_t longest = 0, run = 0;
    for (wchar_t c : text) {
        bool breaks = c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || (c >= 0x2E80 && c <= 0x9FFF) ||
                      (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
        run = breaks ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest;
}

bool SplitsAPair(const wstring& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        bool high = text[i] >= 0xD800 && text[i] <= 0xDBFF;
        bool low = text[i] >= 0xDC00 && text[i] <= 0xDFFF;
        if (high && (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)) return true;
        if (low && (i == 0 || text[i - 1] < 0xD800 || text[i - 1] > 0xDBFF)) return true;
    }
    return false;
}

TEST(MessageText, TextWithinTheLimitsIsShownAsItIs) {
    const wstring cases[] = {
        L"",
        L"未知的参数：/X",
        L"用法：HelanSetup.exe [/S] [/D=<文件夹>]\r\n退出代码：0 成功，87 参数错误。",
        wstring(kMessageMaxRun, L'x'),                                  // a run of exactly the limit
        wstring(kMessageMaxRun - 2, L'x') + kHigh + kLow,                // ... ending in a pair
        wstring(kMessageMaxUnits, L'中'),                                // CJK breaks between characters
        [] {
            wstring t;
            for (size_t i = 1; i < kMessageMaxLines; ++i) t += L"line\r\n";
            return t + L"last";
        }(),
    };
    for (const wstring& text : cases) {
        SCOPED_TRACE(text.size());
        EXPECT_EQ(MessageBoxText(text), text);
    }
}

TEST(MessageText, AnOverlongSwitchIsCutWithAnEllipsis) {
    // The unknown 32,000-character switch of the field report.
    const wstring text = L"未知的参数：/" + wstring(32000, L'A') + L"\r\n请用 /? 查看用法。";
    wstring shown = MessageBoxText(text);
    EXPECT_EQ(shown, L"未知的参数：/" + wstring(kMessageMaxRun - 2, L'A') + kEllipsis + L"\r\n请用 /? 查看用法。");
    EXPECT_EQ(LongestRun(shown), kMessageMaxRun);
}

TEST(MessageText, EveryLimitHoldsAndNothingIsSplit) {
    auto repeat = [](const wstring& piece, size_t times) {
        wstring t;
        for (size_t i = 0; i < times; ++i) t += piece;
        return t;
    };
    const wstring pair = {kHigh, kLow};
    struct Case {
        const char* name;
        wstring text;
    };
    const Case cases[] = {
        {"one long run", wstring(32000, L'A')},
        {"pairs across the run limit", repeat(pair, 1000)},
        {"a pair at the run limit", wstring(kMessageMaxRun - 2, L'x') + pair + L"yyyy"},
        {"many short words", repeat(L"ab ", 20000)},
        {"many lines", repeat(L"line\n", 1000)},
        {"many CRLF lines", repeat(L"x\r\n", 1000)},
        {"CJK without spaces", wstring(32000, L'岚')},
        {"pairs and spaces", repeat(pair + L" ", 5000)},
        // The last unit that fits is the first of two that belong together.
        {"a CRLF at the unit limit", repeat(L"a ", (kMessageMaxUnits - 2) / 2) + L"\r\n" + repeat(L"c ", 50)},
        {"a pair at the unit limit", repeat(L"a ", (kMessageMaxUnits - 2) / 2) + pair + L" " + repeat(L"c ", 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wstring shown = MessageBoxText(c.text);
        EXPECT_LE(shown.size(), kMessageMaxUnits);
        EXPECT_LE(Lines(shown), kMessageMaxLines);
        EXPECT_LE(LongestRun(shown), kMessageMaxRun);
        EXPECT_FALSE(SplitsAPair(shown));
        EXPECT_EQ(shown.find(L"\r\r"), wstring::npos);
        EXPECT_FALSE(!shown.empty() && shown.back() == L'\r') << "a CRLF was split";
        // Text was left out, and the result says so.
        EXPECT_NE(shown.find(kEllipsis), wstring::npos);
        // What is shown is the text's own beginning.
        size_t same = 0;
        while (same < shown.size() && shown[same] == c.text[same]) ++same;
        EXPECT_GT(same, 0u);
        EXPECT_EQ(shown[same], kEllipsis);
    }
}

TEST(MessageText, LinesBeyondTheLimitBecomeOneEllipsis) {
    wstring text;
    for (int i = 0; i < 40; ++i) text += L"第" + std::to_wstring(i) + L"行\n";
    wstring shown = MessageBoxText(text);
    EXPECT_EQ(Lines(shown), kMessageMaxLines);
    EXPECT_EQ(shown.back(), kEllipsis);
    EXPECT_EQ(shown.find(L"第25行"), wstring::npos);
    EXPECT_NE(shown.find(L"第24行"), wstring::npos);
}

TEST(MessageText, WhatANulHidesIsLeftOut) {
    EXPECT_EQ(MessageBoxText(wstring(L"shown\0hidden", 12)), L"shown");
}

}  // namespace
