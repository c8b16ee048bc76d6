// What the fuzz targets hold the program's text code to: GBK characters
// walked the plainest way, written from the rules in text/text.h and sharing
// no code with text/text.cpp. A byte 0x81..0xFE starts a two-byte character;
// every other byte, 0x80 and 0xFF included, is a character of its own. A lead
// byte that is the last byte is no character: the walk ends before it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gbk_reference {

enum class Kind : char { Single, Lead, Trail, LoneLead };

inline bool StartsTwoByteCharacter(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// The role of every byte of s.
inline std::vector<Kind> Kinds(std::string_view s) {
    std::vector<Kind> kinds(s.size(), Kind::Single);
    for (size_t i = 0; i < s.size(); ++i) {
        if (!StartsTwoByteCharacter(static_cast<unsigned char>(s[i]))) continue;
        if (i + 1 == s.size()) {
            kinds[i] = Kind::LoneLead;
        } else {
            kinds[i] = Kind::Lead;
            kinds[++i] = Kind::Trail;
        }
    }
    return kinds;
}

// A walked text: where its characters start and which bytes are characters
// of their own.
class Text {
public:
    explicit Text(std::string_view s) : s_(s), kinds_(Kinds(s)) {}
    std::string_view bytes() const { return s_; }
    size_t size() const { return s_.size(); }
    bool StartsCharacter(size_t i) const { return i < s_.size() && (kinds_[i] == Kind::Single || kinds_[i] == Kind::Lead); }
    // A cut at i leaves every two-byte character whole (the end counts).
    bool IsBoundary(size_t i) const { return i == s_.size() || (i < s_.size() && kinds_[i] != Kind::Trail); }
    bool IsSingle(size_t i) const { return kinds_[i] == Kind::Single; }
    bool EndsInHalfCharacter() const { return !kinds_.empty() && kinds_.back() == Kind::LoneLead; }
    // Whether the last character is there in full and is the single byte c.
    bool EndsWithCharacter(char c) const { return !s_.empty() && s_.back() == c && kinds_.back() == Kind::Single; }

private:
    std::string_view s_;
    std::vector<Kind> kinds_;
};

inline unsigned char Folded(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

// Whether target occurs in text at byte i; with ignoreCase, A-Z fold where
// they are characters of their own, in the text and in the target alike.
inline bool OccursAt(const Text& text, size_t i, const Text& target, bool ignoreCase) {
    if (i + target.size() > text.size()) return false;
    for (size_t k = 0; k < target.size(); ++k) {
        unsigned char a = static_cast<unsigned char>(text.bytes()[i + k]);
        unsigned char b = static_cast<unsigned char>(target.bytes()[k]);
        if (ignoreCase) {
            if (text.IsSingle(i + k)) a = Folded(a);
            if (target.IsSingle(k)) b = Folded(b);
        }
        if (a != b) return false;
    }
    return true;
}

// Bytes as a C++ literal, ready to paste into a unit test.
inline std::string Literal(std::string_view s) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = "\"";
    bool afterHex = false;
    for (unsigned char c : s) {
        bool hexDigit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (afterHex && hexDigit) out += "\" \"";  // "\x9C" "a", not "\x9Ca"
        afterHex = false;
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
            afterHex = true;
        }
    }
    return out + "\"";
}

inline std::string Literal(const std::string& s) { return Literal(std::string_view(s)); }

inline std::string Literal(const std::optional<std::string>& s) { return s ? Literal(*s) : "nullopt"; }

inline std::string Literal(const std::vector<std::string>& parts) {
    std::string out = "{";
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? ", " : "") + Literal(parts[i]);
    return out + "}";
}

// Ends the run as a crash (libFuzzer saves the input) with what went wrong.
[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "\n==== wrong result ====\n%s\n", what.c_str());
    std::abort();
}

}  // namespace gbk_reference
