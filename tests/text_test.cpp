// Byte-text operations: tables of cases per operation, with GBK texts whose
// trail byte is 0x5C ("淺" = 9C 5C, "乗" = 81 5C) and every boundary.
#include "text/text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using text::kNotFound;
using std::nullopt;

// Literals are compiled as GBK bytes.
TEST(TextLiterals, AreGbkBytes) {
    EXPECT_EQ(text::Length("我的电脑"), 8);
    EXPECT_EQ(text::Length("C:\\Program Files\\"), 17);
    EXPECT_EQ(std::string("淺"), "\x9C\x5C");
    EXPECT_EQ(std::string("乗"), "\x81\x5C");
}

TEST(Text, LengthLeftRight) {
    EXPECT_EQ(text::Length(""), 0);
    EXPECT_EQ(text::Length("淺a"), 3);
    struct Case { const char* s; int n; const char* left; const char* right; };
    const Case cases[] = {
        {"abcdef", 2, "ab", "ef"},   {"abcdef", 0, "", ""},          {"abcdef", -3, "", ""},
        {"abcdef", 6, "abcdef", "abcdef"}, {"abcdef", 99, "abcdef", "abcdef"}, {"", 3, "", ""},
        {"淺x", 1, "\x9C", "x"},      // plain bytes: a double-byte character may be cut
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.s) + " n=" + std::to_string(c.n));
        EXPECT_EQ(text::Left(c.s, c.n), c.left);
        EXPECT_EQ(text::Right(c.s, c.n), c.right);
    }
}

TEST(Text, ConcatFromInt) {
    EXPECT_EQ(text::Concat(std::string("C:\\"), "禾岚", std::string_view("\\")), "C:\\禾岚\\");
    EXPECT_EQ(text::Concat(), "");
    EXPECT_EQ(text::FromInt(0), "0");
    EXPECT_EQ(text::FromInt(100), "100");
    EXPECT_EQ(text::FromInt(-45), "-45");
    EXPECT_EQ(text::FromInt(-2147483648LL), "-2147483648");
    EXPECT_EQ(text::FromInt(-9223372036854775807LL - 1), "-9223372036854775808");
}

TEST(Text, Find) {
    struct Case { const char* s; const char* target; int start; bool ignoreCase; int want; };
    const Case cases[] = {
        {"abcabc", "bc", 1, false, 2},
        {"abcabc", "bc", 3, false, 5},
        {"abcabc", "bc", 0, false, 2},     // start below 1 counts as 1
        {"abcabc", "bc", -7, false, 2},
        {"abcabc", "bc", 6, false, kNotFound},
        {"abcabc", "c", 6, false, 6},      // start equal to the length still searches the last byte
        {"abcabc", "c", 7, false, kNotFound},  // beyond the length
        {"abcabc", "", 1, false, 1},       // empty target
        {"abcabc", "", 4, false, 1},
        {"abcabc", "", 7, false, kNotFound},
        {"", "", 1, false, kNotFound},
        {"", "a", 1, false, kNotFound},
        {"abc", "abcd", 1, false, kNotFound},
        {"ABC.EXE", ".exe", 1, false, kNotFound},
        {"ABC.EXE", ".exe", 1, true, 4},
        {"a.Exe", ".eXE", 1, true, 2},
        {"淺\\", "\\", 1, false, 3},       // the trail byte 5C is no backslash
        {"乗淺", "\\", 1, false, kNotFound},
        {"x乗\\", "\\", 1, false, 4},
        {"\x9C", "\x9C", 1, false, kNotFound},  // a lead byte as last byte ends the walk
        {"a\x81", "\x81", 1, false, kNotFound},
        {"淺A", "a", 1, true, 3},
        {"\x81\x41", "\x81\x61", 1, true, kNotFound},  // only single-byte A-Z fold
        {"\x81\x41", "A", 1, true, kNotFound},  // a trail byte is no match start
        // Code page 936's lead bytes are 0x81..0xFE: 0x80 and 0xFF stand alone.
        {"\x80\\x", "\\", 1, false, 2},
        {"\xFF\\x", "\\", 1, false, 2},
        {"\xFE\\x\\", "\\", 1, false, 4},
        {"\x80" "A", "a", 1, true, 2},
        {"\x80" "aa", "aa", 1, false, 2},
        {"\xFF\xFF\xFF,c", ",", 1, false, 4},
        // A start on a trail byte begins at the next character.
        {"淺\\", "\\", 2, false, 3},
        {"淺淺\\", "\\", 4, false, 5},
        {"a淺\\", "\\", 3, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.s) + " / " + c.target + " start=" + std::to_string(c.start));
        EXPECT_EQ(text::Find(c.s, c.target, c.start, c.ignoreCase), c.want);
    }
    EXPECT_EQ(text::Find("abcabc", "c"), 3);  // defaults: start 1, exact
}

TEST(Text, FindLast) {
    struct Case { const char* s; const char* target; std::optional<int> start; bool ignoreCase; int want; };
    const Case cases[] = {
        {"abcabc", "bc", nullopt, false, 5},
        {"abcabc", "bc", 6, false, 2},        // start = length leaves the last byte out
        {"abcabc", "bc", 7, false, 5},
        {"abcabc", "bc", 99, false, 5},
        {"abcabc", "bc", 1, false, kNotFound},
        {"abcabc", "bc", 0, false, kNotFound},
        {"abcabc", "bc", -3, false, kNotFound},
        {"abcabc", "bc", 4, false, 2},        // bytes 1..3
        {"abcabc", "bc", 3, false, kNotFound},  // bytes 1..2 cannot hold "bc"
        {"abcabc", "", nullopt, false, 1},
        {"abcabc", "", 2, false, 1},
        {"abcabc", "", 1, false, kNotFound},
        {"", "", nullopt, false, kNotFound},
        {"", "a", nullopt, false, kNotFound},
        {"C:\\淺\\x", "\\", nullopt, false, 6},
        {"C:\\淺", "\\", nullopt, false, 3},  // the trail byte is no separator
        {"C:\\dir\\", "\\", 7, false, 3},    // the final backslash lies outside 1..6
        {"a.EXE b.exe", ".exe", nullopt, false, 8},
        {"a.EXE b.exe", ".EXE", nullopt, true, 8},
        {"a.EXE b.exe", ".EXE", nullopt, false, 2},
        {"ab\x9C", "\x9C", nullopt, false, kNotFound},
        {"\x80\\\x80", "\\", nullopt, false, 2},
        {"a\x80", "\x80", nullopt, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.s) + " / " + c.target + " start=" + (c.start ? std::to_string(*c.start) : "-"));
        EXPECT_EQ(text::FindLast(c.s, c.target, c.start, c.ignoreCase), c.want);
    }
}

TEST(Text, Replace) {
    struct Case {
        const char* s; const char* target; const char* replacement;
        int start; std::optional<int> count; bool caseSensitive; const char* want;
    };
    const Case cases[] = {
        {"a,b,c", ",", ";", 1, nullopt, true, "a;b;c"},
        {"a,b,c", ",", "", 1, nullopt, true, "abc"},       // occurrences deleted
        {"a,b,c", ",", ";", 1, 1, true, "a;b,c"},
        {"a,b,c", ",", ";", 1, 0, true, "a,b,c"},          // count 0 replaces nothing
        {"a,b,c", ",", ";", 1, -1, true, "a;b;c"},         // negative: all
        {"a,b,c", ",", ";", 3, nullopt, true, "a,b;c"},    // bytes before start unchanged
        {"a,b,c", ",", ";", 0, nullopt, true, "a;b;c"},
        {"a,b,c", ",", ";", 6, nullopt, true, "a,b,c"},    // start beyond the length
        {"a,b,c", ",", ";", 5, nullopt, true, "a,b,c"},
        {"", ",", ";", 1, nullopt, true, ""},
        {"a,b", "", ";", 1, nullopt, true, "a,b"},
        {"aaa", "a", "aa", 1, nullopt, true, "aaaaaa"},    // inserted text not searched again
        {"aaaa", "aa", "b", 1, nullopt, true, "bb"},       // non-overlapping
        {"aaa", "aa", "b", 1, nullopt, true, "ba"},
        {"\\\\\\\\\\", "\\\\", "\\", 1, nullopt, true, "\\\\\\"},  // 5 backslashes -> 3
        {"淺\\\\", "\\\\", "\\", 1, nullopt, true, "淺\\"},        // 9C 5C 5C 5C: the trail byte stays
        {"乗\\乗", "\\", "/", 1, nullopt, true, "乗/乗"},
        {"Ab aB ab", "ab", "x", 1, nullopt, false, "x x x"},
        {"Ab aB ab", "ab", "x", 1, nullopt, true, "Ab aB x"},
        {"ab\x81", "\x81", "x", 1, nullopt, true, "ab\x81"},
        {"\x80\\\xFF\\", "\\", "/", 1, nullopt, true, "\x80/\xFF/"},
        {"淺\\", "\\", "/", 2, nullopt, true, "淺/"},          // start on the trail byte
        {"\x81\x41" "b\x80" "A", "a", "x", 1, nullopt, false, "\x81\x41" "b\x80x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.s) + " / " + c.target + " start=" + std::to_string(c.start));
        EXPECT_EQ(text::Replace(c.s, c.target, c.replacement, c.start, c.count, c.caseSensitive), c.want);
    }
    EXPECT_EQ(text::Replace("x,y", ","), "xy");  // defaults: delete every occurrence
}

TEST(Text, Split) {
    using V = std::vector<std::string>;
    struct Case { const char* s; const char* sep; std::optional<int> maxCount; V want; };
    const Case cases[] = {
        {"a,b,c", ",", nullopt, {"a", "b", "c"}},
        {",a", ",", nullopt, {"", "a"}},            // separator at the start
        {"a,,b", ",", nullopt, {"a", "", "b"}},     // doubled
        {"a,b,", ",", nullopt, {"a", "b"}},         // at the end: no empty last part
        {"a,b,,", ",", nullopt, {"a", "b", ""}},
        {",", ",", nullopt, {""}},
        {"abc", ",", nullopt, {"abc"}},
        {"", ",", nullopt, {}},
        {"a,b", "", nullopt, {"a,b"}},
        {"a,b,c", ",", 2, {"a", "b"}},
        {"a,b,c", ",", 5, {"a", "b", "c"}},
        {"a,b,c", ",", 0, {}},
        {"a,b,c", ",", -1, {}},
        {"C:\\淺\\乗\\x", "\\", nullopt, {"C:", "淺", "乗", "x"}},
        {"a::b::", "::", nullopt, {"a", "b"}},
        {"a:::b", "::", nullopt, {"a", ":b"}},
        {"a\\\x81", "\\", nullopt, {"a", "\x81"}},
        {"\x80\\\x80", "\\", nullopt, {"\x80", "\x80"}},
        {"a\x80,b", ",", nullopt, {"a\x80", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.s) + " / " + c.sep);
        EXPECT_EQ(text::Split(c.s, c.sep, c.maxCount), c.want);
    }
    EXPECT_EQ(text::Split("x,y"), (V{"x", "y"}));  // default separator ","
}

}  // namespace
