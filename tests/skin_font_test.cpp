// The skin's font under Wine, in whatever ANSI code page the run has: the
// face is found by a name every language of Windows resolves, and it has a
// glyph for every character the window shows. ctest runs this under code
// page 936 and again under 1252 (en_US), where a face asked for by its
// Chinese name in ANSI bytes was not found and the texts drew as boxes.
#include "ui/painter.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "build_config.h"
#include "ui/skin.h"
#include "win/handles.h"

namespace {

TEST(SkinFont, TheRunHasTheCodePageItWasStartedFor) {
    const wchar_t* expected = _wgetenv(L"HELAN_EXPECT_ACP");
    if (!expected) GTEST_SKIP() << "no code page named (HELAN_EXPECT_ACP)";
    EXPECT_EQ(GetACP(), static_cast<UINT>(std::wcstoul(expected, nullptr, 10)));
}

TEST(SkinFont, FoundByTheNameEveryLanguageResolves) {
    // wine.sh maps the names the program asks for to one installed font, as
    // Windows has Microsoft YaHei in every language.
    EXPECT_STREQ(ui::SkinFontFace(), L"Microsoft YaHei");
}

TEST(SkinFont, EveryTextOfTheWindowHasItsGlyphs) {
    const ui::skin::Controls controls = ui::skin::InitialControls();
    ui::Painter painter;
    ASSERT_TRUE(painter.Create(GetModuleHandleW(nullptr), controls, 96));
    std::wstring texts = L"禾岚物流网安装程序" HELAN_SITE_ADDRESS L"请输入完整的安装目录未能创建快捷方式图标文件";
    for (const ui::skin::Control& c : controls) texts += c.caption;
    handles::UniqueDc dc(CreateCompatibleDC(nullptr));
    ASSERT_TRUE(dc);
    for (ui::skin::Font font : {ui::skin::Font::YaHei14, ui::skin::Font::YaHei16, ui::skin::Font::YaHei20}) {
        SCOPED_TRACE("font " + std::to_string(static_cast<int>(font)));
        handles::SelectObjectScope select(dc.get(), painter.FontOf(font));
        wchar_t face[LF_FACESIZE] = {};
        GetTextFaceW(dc.get(), LF_FACESIZE, face);
        EXPECT_STREQ(face, ui::SkinFontFace());
        std::vector<WORD> glyphs(texts.size());
        ASSERT_NE(GetGlyphIndicesW(dc.get(), texts.c_str(), static_cast<int>(texts.size()), glyphs.data(),
                                   GGI_MARK_NONEXISTING_GLYPHS),
                  GDI_ERROR);
        for (size_t i = 0; i < texts.size(); ++i)
            EXPECT_NE(glyphs[i], 0xFFFF) << "no glyph for " << std::wstring(1, texts[i]);
    }
}

}  // namespace
