// What the fuzz targets hold the program's text code to: UTF-16 characters
// walked the plainest way, written from the rules in text/text.h and sharing
// no code with text/text.cpp. A high surrogate directly followed by a low
// one is one character; every other unit, a surrogate without its partner
// included, is a character of its own.
//
// The input's bytes are read two by two as little-endian UTF-16 units, so
// that every unit, each surrogate included, can be reached.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace utf16_reference {

inline bool IsHigh(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool IsLow(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The units of the input, an odd last byte left out.
inline std::wstring Units(const uint8_t* data, size_t size) {
    std::wstring units;
    for (size_t i = 0; i + 1 < size; i += 2) units += static_cast<wchar_t>(data[i] | data[i + 1] << 8);
    return units;
}

// A walked text: where each of its characters starts.
class Text {
public:
    explicit Text(std::wstring_view s) : s_(s), starts_(s.size() + 1, false) {
        size_t i = 0;
        while (i < s.size()) {
            starts_[i] = true;
            i += (IsHigh(s[i]) && i + 1 < s.size() && IsLow(s[i + 1])) ? 2 : 1;
        }
        starts_[s.size()] = true;
    }
    std::wstring_view units() const { return s_; }
    size_t size() const { return s_.size(); }
    bool StartsCharacter(size_t i) const { return i < s_.size() && starts_[i]; }
    // A cut at i leaves every pair whole (the end counts).
    bool IsBoundary(size_t i) const { return i <= s_.size() && starts_[i]; }
    // The number of characters, and where character k starts.
    std::vector<size_t> CharacterStarts() const {
        std::vector<size_t> out;
        for (size_t i = 0; i < s_.size(); ++i)
            if (starts_[i]) out.push_back(i);
        return out;
    }

private:
    std::wstring_view s_;
    std::vector<bool> starts_;
};

inline wchar_t Folded(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + 32) : c; }

// Whether target occurs in text as whole characters starting at unit i;
// with ignoreCase, A-Z fold.
inline bool OccursAt(const Text& text, size_t i, std::wstring_view target, bool ignoreCase) {
    if (!text.StartsCharacter(i) || i + target.size() > text.size() || !text.IsBoundary(i + target.size()))
        return false;
    for (size_t k = 0; k < target.size(); ++k) {
        wchar_t a = text.units()[i + k], b = target[k];
        if (ignoreCase) a = Folded(a), b = Folded(b);
        if (a != b) return false;
    }
    return true;
}

// Units as a C++ literal, ready to paste into a unit test.
inline std::string Literal(std::wstring_view s) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = "L\"";
    bool afterHex = false;
    for (wchar_t w : s) {
        unsigned c = static_cast<unsigned>(w);
        bool hexDigit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (afterHex && hexDigit) out += "\" L\"";  // L"\xD842" L"a", not L"\xD842a"
        afterHex = false;
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            for (int shift = 12; shift >= 0; shift -= 4) out += kHex[c >> shift & 15];
            afterHex = true;
        }
    }
    return out + "\"";
}

inline std::string Literal(const std::wstring& s) { return Literal(std::wstring_view(s)); }

inline std::string Literal(const std::optional<std::wstring>& s) { return s ? Literal(*s) : "nullopt"; }

inline std::string Literal(const std::vector<std::wstring>& parts) {
    std::string out = "{";
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? ", " : "") + Literal(parts[i]);
    return out + "}";
}

// Ends the run as a crash (libFuzzer saves the input) with what went wrong.
[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "\n==== wrong result ====\n%s\n", what.c_str());
    std::abort();
}

}  // namespace utf16_reference
