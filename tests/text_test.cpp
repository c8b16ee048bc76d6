// Text operations on UTF-16: tables of cases per operation, with surrogate
// pairs, surrogates without a partner and every boundary. "淺" and "乗",
// whose GBK trail byte is a backslash, stay as rows: they once split paths.
#include "text/text.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/wide.h"

namespace {

using text::kNotFound;
using std::nullopt;

// 𠨌 (U+20A0C) as its two units, and each unit alone.
#define PAIR L"\xD842\xDE0C"
#define HIGH L"\xD842"
#define LOW L"\xDE0C"

TEST(TextLiterals, AreUtf16Units) {
    EXPECT_EQ(text::Length(L"我的电脑"), 4);
    EXPECT_EQ(text::Length(L"C:\\Program Files\\"), 17);
    EXPECT_EQ(text::Length(L"Jörg 䶮" PAIR), 8);
    EXPECT_EQ(std::wstring(L"淺"), std::wstring(1, wchar_t(0x6DFA)));
}

TEST(Text, LengthLeft) {
    struct Case { const wchar_t* s; int n; const wchar_t* left; };
    const Case cases[] = {
        {L"abcdef", 2, L"ab"},   {L"abcdef", 0, L""},          {L"abcdef", -3, L""},
        {L"abcdef", 6, L"abcdef"}, {L"abcdef", 99, L"abcdef"}, {L"", 3, L""},
        {L"淺x", 1, L"淺"},
        // A surrogate pair is never cut in half: one unit fewer then.
        {PAIR L"x", 1, L""},
        {PAIR L"x", 2, PAIR},
        {PAIR L"x", 3, PAIR L"x"},
        {L"x" PAIR, 2, L"x"},
        {L"x" PAIR, 1, L"x"},
        {PAIR PAIR, 3, PAIR},
        // A lone surrogate is a character of its own and may be taken alone.
        {HIGH L"x", 1, HIGH},
        {L"x" LOW, 1, L"x"},
        {LOW HIGH, 1, LOW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.s) + " n=" + std::to_string(c.n));
        EXPECT_EQ(text::Left(c.s, c.n), c.left);
    }
}

TEST(Text, ConcatFromInt) {
    EXPECT_EQ(text::Concat(std::wstring(L"C:\\"), L"禾岚", std::wstring_view(L"\\")), L"C:\\禾岚\\");
    EXPECT_EQ(text::Concat(), L"");
    EXPECT_EQ(text::FromInt(0), L"0");
    EXPECT_EQ(text::FromInt(100), L"100");
    EXPECT_EQ(text::FromInt(-45), L"-45");
    EXPECT_EQ(text::FromInt(-2147483648LL), L"-2147483648");
    EXPECT_EQ(text::FromInt(-9223372036854775807LL - 1), L"-9223372036854775808");
}

TEST(Text, FromHex) {
    const struct {
        unsigned long long value;
        int width;
        const wchar_t* expected;
    } cases[] = {
        {0x0804, 4, L"0804"},          {0x04b0, 4, L"04b0"},
        {0xABCDEF, 8, L"00abcdef"},    {0x12345, 4, L"2345"},  // higher digits dropped
        {~0ULL, 16, L"ffffffffffffffff"}, {7, 0, L"7"},       // width clamped to 1..16
        {0x1F, 40, L"000000000000001f"},
    };
    for (const auto& c : cases) EXPECT_EQ(text::FromHex(c.value, c.width), c.expected) << c.value << " " << c.width;
}

TEST(Text, Find) {
    struct Case { const wchar_t* s; const wchar_t* target; int start; bool ignoreCase; int want; };
    const Case cases[] = {
        {L"abcabc", L"bc", 1, false, 2},
        {L"abcabc", L"bc", 3, false, 5},
        {L"abcabc", L"bc", 0, false, 2},     // start below 1 counts as 1
        {L"abcabc", L"bc", -7, false, 2},
        {L"abcabc", L"bc", 6, false, kNotFound},
        {L"abcabc", L"c", 6, false, 6},      // start equal to the length still searches the last unit
        {L"abcabc", L"c", 7, false, kNotFound},  // beyond the length
        {L"abcabc", L"", 1, false, 1},       // empty target
        {L"abcabc", L"", 4, false, 1},
        {L"abcabc", L"", 7, false, kNotFound},
        {L"", L"", 1, false, kNotFound},
        {L"", L"a", 1, false, kNotFound},
        {L"abc", L"abcd", 1, false, kNotFound},
        {L"ABC.EXE", L".exe", 1, false, kNotFound},
        {L"ABC.EXE", L".exe", 1, true, 4},
        {L"a.Exe", L".eXE", 1, true, 2},
        {L"淺\\", L"\\", 1, false, 2},
        {L"乗淺", L"\\", 1, false, kNotFound},
        {L"x乗\\", L"\\", 1, false, 3},
        {L"Jörg", L"JÖRG", 1, true, kNotFound},  // only A-Z fold
        {L"JöRG", L"jörg", 1, true, 1},
        // Half a pair never matches, at either end of the match.
        {PAIR, LOW, 1, false, kNotFound},
        {PAIR, HIGH, 1, false, kNotFound},
        {L"a" PAIR L"b", HIGH LOW, 1, false, 2},
        {L"a" PAIR L"b", LOW L"b", 1, false, kNotFound},
        {L"a" PAIR L"b", L"a" HIGH, 1, false, kNotFound},
        {PAIR LOW, LOW, 1, false, 3},           // the second low unit stands alone
        {HIGH HIGH LOW, HIGH, 1, false, 1},     // the first high unit stands alone
        {L"\\" PAIR L"\\", L"\\", 2, false, 4},
        // A start inside a pair begins at the next character.
        {PAIR L"\\", L"\\", 2, false, 3},
        {PAIR PAIR, PAIR, 2, false, 3},
        {L"a" PAIR L"A", L"a", 2, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.s) + " / " + Narrow(c.target) + " start=" + std::to_string(c.start));
        EXPECT_EQ(text::Find(c.s, c.target, c.start, c.ignoreCase), c.want);
    }
    EXPECT_EQ(text::Find(L"abcabc", L"c"), 3);  // defaults: start 1, exact
}

TEST(Text, FindLast) {
    struct Case { const wchar_t* s; const wchar_t* target; std::optional<int> start; bool ignoreCase; int want; };
    const Case cases[] = {
        {L"abcabc", L"bc", nullopt, false, 5},
        {L"abcabc", L"bc", 6, false, 2},        // start = length leaves the last unit out
        {L"abcabc", L"bc", 7, false, 5},
        {L"abcabc", L"bc", 99, false, 5},
        {L"abcabc", L"bc", 1, false, kNotFound},
        {L"abcabc", L"bc", 0, false, kNotFound},
        {L"abcabc", L"bc", -3, false, kNotFound},
        {L"abcabc", L"bc", 4, false, 2},        // units 1..3
        {L"abcabc", L"bc", 3, false, kNotFound},  // units 1..2 cannot hold "bc"
        {L"abcabc", L"", nullopt, false, 1},
        {L"abcabc", L"", 2, false, 1},
        {L"abcabc", L"", 1, false, kNotFound},
        {L"", L"", nullopt, false, kNotFound},
        {L"", L"a", nullopt, false, kNotFound},
        {L"C:\\淺\\x", L"\\", nullopt, false, 5},
        {L"C:\\淺", L"\\", nullopt, false, 3},
        {L"C:\\dir\\", L"\\", 7, false, 3},    // the final backslash lies outside 1..6
        {L"a.EXE b.exe", L".exe", nullopt, false, 8},
        {L"a.EXE b.exe", L".EXE", nullopt, true, 8},
        {L"a.EXE b.exe", L".EXE", nullopt, false, 2},
        {L"ab" PAIR, LOW, nullopt, false, kNotFound},
        {L"ab" PAIR, HIGH, nullopt, false, kNotFound},
        {HIGH L"x" HIGH LOW, HIGH, nullopt, false, 1},
        {PAIR L"\\" PAIR, L"\\", nullopt, false, 3},
        // The limit cuts the pair: an occurrence ending inside it is none.
        {L"x" PAIR L"y", L"x" HIGH, 3, false, kNotFound},
        {L"x" PAIR L"x" PAIR, L"x", 5, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.s) + " / " + Narrow(c.target) + " start=" +
                     (c.start ? std::to_string(*c.start) : "-"));
        EXPECT_EQ(text::FindLast(c.s, c.target, c.start, c.ignoreCase), c.want);
    }
}

TEST(Text, Replace) {
    struct Case {
        const wchar_t* s; const wchar_t* target; const wchar_t* replacement;
        int start; std::optional<int> count; bool caseSensitive; const wchar_t* want;
    };
    const Case cases[] = {
        {L"a,b,c", L",", L";", 1, nullopt, true, L"a;b;c"},
        {L"a,b,c", L",", L"", 1, nullopt, true, L"abc"},       // occurrences deleted
        {L"a,b,c", L",", L";", 1, 1, true, L"a;b,c"},
        {L"a,b,c", L",", L";", 1, 0, true, L"a,b,c"},          // count 0 replaces nothing
        {L"a,b,c", L",", L";", 1, -1, true, L"a;b;c"},         // negative: all
        {L"a,b,c", L",", L";", 3, nullopt, true, L"a,b;c"},    // units before start unchanged
        {L"a,b,c", L",", L";", 0, nullopt, true, L"a;b;c"},
        {L"a,b,c", L",", L";", 6, nullopt, true, L"a,b,c"},    // start beyond the length
        {L"a,b,c", L",", L";", 5, nullopt, true, L"a,b,c"},
        {L"", L",", L";", 1, nullopt, true, L""},
        {L"a,b", L"", L";", 1, nullopt, true, L"a,b"},
        {L"aaa", L"a", L"aa", 1, nullopt, true, L"aaaaaa"},    // inserted text not searched again
        {L"aaaa", L"aa", L"b", 1, nullopt, true, L"bb"},       // non-overlapping
        {L"aaa", L"aa", L"b", 1, nullopt, true, L"ba"},
        {L"\\\\\\\\\\", L"\\\\", L"\\", 1, nullopt, true, L"\\\\\\"},  // 5 backslashes -> 3
        {L"淺\\\\", L"\\\\", L"\\", 1, nullopt, true, L"淺\\"},
        // The folder chooser's collapse of doubled backslashes.
        {L"a\\\\b\\\\\\c", L"\\\\", L"\\", 1, nullopt, false, L"a\\b\\\\c"},
        {L"C:\\淺\\", L"\\\\", L"\\", 1, nullopt, false, L"C:\\淺\\"},
        {L"\\\\s\\\\x", L"\\\\", L"\\", 3, nullopt, false, L"\\\\s\\x"},  // a network path keeps its "\\"
        {L"乗\\乗", L"\\", L"/", 1, nullopt, true, L"乗/乗"},
        {L"Ab aB ab", L"ab", L"x", 1, nullopt, false, L"x x x"},
        {L"Ab aB ab", L"ab", L"x", 1, nullopt, true, L"Ab aB x"},
        {PAIR PAIR, LOW, L"x", 1, nullopt, true, PAIR PAIR},    // half a pair is never replaced
        {PAIR LOW HIGH, LOW, L"x", 1, nullopt, true, PAIR L"x" HIGH},
        {HIGH L"\\" PAIR L"\\", L"\\", L"/", 1, nullopt, true, HIGH L"/" PAIR L"/"},
        {PAIR L"\\", L"\\", L"/", 2, nullopt, true, PAIR L"/"},  // start inside the pair
        {PAIR PAIR, PAIR, L"x", 2, nullopt, true, PAIR L"x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.s) + " / " + Narrow(c.target) + " start=" + std::to_string(c.start));
        EXPECT_EQ(text::Replace(c.s, c.target, c.replacement, c.start, c.count, c.caseSensitive), c.want);
    }
    EXPECT_EQ(text::Replace(L"x,y", L","), L"xy");  // defaults: delete every occurrence
}

TEST(Text, CaseBlindEquality) {
    EXPECT_TRUE(text::EqualIgnoringCase(L"C:\\Windows\\禾岚物流网.ICO", L"c:\\WINDOWS\\禾岚物流网.ico"));
    EXPECT_FALSE(text::EqualIgnoringCase(L"Ö", L"ö"));
    EXPECT_FALSE(text::EqualIgnoringCase(L"ab", L"abc"));
}

TEST(Text, ToUtf8) {
    struct Case { std::wstring s; std::string want; };
    const Case cases[] = {
        {L"", ""},
        {L"C:\\a.log", "C:\\a.log"},
        {L"禾岚物流网", "\xE7\xA6\xBE\xE5\xB2\x9A\xE7\x89\xA9\xE6\xB5\x81\xE7\xBD\x91"},
        {L"Jörg", "J\xC3\xB6rg"},
        {L"\x7F\x80\x7FF\x800\xFFFF", "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
        {PAIR, "\xF0\xA0\xA8\x8C"},
        {L"\xDBFF\xDFFF", "\xF4\x8F\xBF\xBF"},
        // A surrogate without its partner: U+FFFD, and nothing else is lost.
        {HIGH, "\xEF\xBF\xBD"},
        {L"a" LOW L"b", "a\xEF\xBF\xBD" "b"},
        {LOW HIGH, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {HIGH PAIR, "\xEF\xBF\xBD\xF0\xA0\xA8\x8C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(text::ToUtf8(c.s), c.want);
    }
}

}  // namespace
