/*
 * Checks text from bytes to placed lines: decoding UTF-8, measuring and wrapping with the default
 * font, rasterising a glyph, and aligning a Text component in its rect. The font tests need no UI
 * and call Font directly; the last one uses the UI fixture and derives its expectations from the
 * font's own metrics, so it holds for other fonts too. The pinned measurements, by contrast,
 * depend on the installed font.
 */
#include "engine/ui/font.h"
#include "tests/engine/ui/ui_fixture.h"

namespace lumo {
namespace {

using test::UiTest;

TEST(FontTest, MixedEnglishAndChineseMeasuresStably) {
    auto font = Font::Default();
    ASSERT_TRUE(font->Loaded()) << "fonts-wqy-microhei is part of the setup";
    const std::string mixed = "Coins 金币 x100";
    TextLayoutResult a = font->Layout(mixed, 32);
    TextLayoutResult b = Font::Load(Font::kDefaultPath)->Layout(mixed, 32);  // a fresh load agrees
    ASSERT_EQ(a.lines.size(), 1u);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    // Pinned numbers of the packaged font at 32 units: any drift in layout shows here.
    EXPECT_NEAR(a.width, 228.828f, 1e-3f);
    // The height of a single line is ascent minus descent: 29.969 + 7.547 = 37.516.
    EXPECT_NEAR(a.height, 37.516f, 1e-3f);
    EXPECT_NEAR(a.ascent, 29.969f, 1e-3f);
    EXPECT_NEAR(a.descent, -7.547f, 1e-3f);
    // A Chinese character takes one em; Latin letters and digits are narrower.
    EXPECT_FLOAT_EQ(font->Advance(0x91D1, 32), 32.0f);  // 金
    float latin = font->Advance('C', 32);
    EXPECT_GT(latin, 10.0f);
    EXPECT_LT(latin, 26.0f);
    EXPECT_NEAR(a.width, font->MeasureWidth(mixed, 32), 1e-3f);
    EXPECT_NEAR(font->Layout(mixed, 64).width, 2 * a.width, 1e-2f);  // linear in size
    EXPECT_EQ(a.lines[0].glyphs.size(), 13u);                         // code points, not bytes
    EXPECT_EQ(a.lines[0].glyphs[7].byteOffset, 9u);                   // 币 after "Coins " and 金
}

TEST(FontTest, LinesBreakAtNewlinesBlanksAndBetweenChineseCharacters) {
    auto font = Font::Default();
    // Wraps at size 32 and keeps just the text of each line; a width of 0 means no limit.
    auto lines = [&](const std::string& s, float width) {
        std::vector<std::string> out;
        for (auto& l : font->Layout(s, 32, width).lines) out.push_back(l.text);
        return out;
    };
    using V = std::vector<std::string>;
    float hello = font->MeasureWidth("Hello world", 32);
    // The extra unit keeps rounding from pushing out text that just fits. The blank at the break
    // belongs to neither line.
    EXPECT_EQ(lines("Hello world again", hello + 1), (V{"Hello world", "again"}));
    EXPECT_EQ(lines("Hello world again", 0), (V{"Hello world again"}));  // no wrapping
    // A carriage return with its newline is one break, and an empty line between two breaks is
    // kept.
    EXPECT_EQ(lines("one\ntwo\r\n\nfour", 0), (V{"one", "two", "", "four"}));
    EXPECT_EQ(lines("开始游戏吧", 32 * 2 + 1), (V{"开始", "游戏", "吧"}));
    // Two characters fill the 65 units, so the comma would open the second line; instead 好 moves
    // down to stand before it.
    EXPECT_EQ(lines("你好，世界", 32 * 2 + 1), (V{"你", "好，", "世界"}));  // no comma at a line start
    EXPECT_EQ(lines("Level 关卡", font->MeasureWidth("Level 关", 32) + 1), (V{"Level 关", "卡"}));
    // A word longer than the line breaks between letters rather than overflowing.
    auto broken = lines("Supercalifragilistic", font->MeasureWidth("Super", 32) + 0.5f);
    ASSERT_GE(broken.size(), 3u);
    EXPECT_EQ(broken[0], "Super");
    // Empty text still gives one empty line, so callers can count on a first line.
    EXPECT_EQ(lines("", 100), (V{""}));
    // The spacing factor applies to every line, the last included. Baselines go down because y
    // points up.
    auto two = font->Layout("a\nb", 32, 0, 1.5f);
    EXPECT_NEAR(two.height, 2 * two.lineHeight * 1.5f, 1e-4f);
    EXPECT_NEAR(two.lines[1].baseline - two.lines[0].baseline, -two.lineHeight * 1.5f, 1e-4f);
}

TEST(FontTest, MalformedTextAndBadFontsAreHandled) {
    // The explicit length of 9 ends the text in the middle of a three-byte character. The stray
    // 0xFF and the cut-off pair each become one U+FFFD, and decoding carries on after the stray
    // byte.
    auto cps = DecodeUtf8(std::string("a\xC3\xA9\xE4\xB8\x80\xFF\xE4\xB8", 9));
    EXPECT_EQ(cps, (std::vector<uint32_t>{'a', 0xE9, 0x4E00, 0xFFFD, 0xFFFD}));
    EXPECT_EQ(DecodeUtf8(std::string("\xC0\xAF")), (std::vector<uint32_t>{0xFFFD}));  // overlong
    LogCapture logs;
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
    EXPECT_EQ(Font::FromMemory({1, 2, 3, 4, 5, 6, 7, 8}), nullptr);
    // Each failed load logs exactly one line.
    EXPECT_EQ(logs.Lines().size(), 2u);
}

TEST(FontTest, RasterisesGlyphCoverage) {
    auto font = Font::Default();
    GlyphBitmap g = font->Rasterize(0x91D1, 32);  // 金
    ASSERT_GT(g.width, 16);
    ASSERT_GT(g.height, 16);
    EXPECT_LE(g.width, 34);
    EXPECT_LT(g.offsetY, 0);  // the top lies above the baseline
    int inked = 0;
    for (uint8_t a : g.alpha) inked += a > 128;
    // Counts pixels more than half covered, so a bitmap of the right size but without ink fails. A
    // blank, in contrast, has no pixels at all.
    EXPECT_GT(inked, 50);
    EXPECT_EQ(font->Rasterize(' ', 32).alpha.size(), 0u);
}

TEST_F(UiTest, TextAlignsItsLinesInTheRect) {
    GameObject* go = CreateUIObject("label", canvas->transform());
    Place(go, {100, 100, 400, 200});
    auto* text = go->AddComponent<Text>();
    text->text = "金币 100\nOK";
    text->fontSize = 40;
    auto font = text->ResolvedFont();
    float lh = font->LineHeight(40), asc = font->Ascent(40);
    struct Case {
        TextAnchor anchor;
        float firstBaseline, secondLineX;
    };
    float ok = font->MeasureWidth("OK", 40);
    // Rect-local units with the pivot at the lower-left: x 0..400, y 0..200.
    const Case cases[] = {
        {TextAnchor::UpperLeft, 200 - asc, 0},
        {TextAnchor::MiddleCenter, 100 + lh - asc, (400 - ok) / 2},
        {TextAnchor::LowerRight, 2 * lh - asc, 400 - ok},
    };
    for (const Case& c : cases) {
        text->alignment = c.anchor;
        TextLayoutResult lay = text->Layout();
        ASSERT_EQ(lay.lines.size(), 2u);
        EXPECT_NEAR(lay.lines[0].baseline, c.firstBaseline, 1e-3f);
        EXPECT_NEAR(lay.lines[1].x, c.secondLineX, 1e-3f);
        // Glyph positions already include the line's offset, so drawing must not add it again.
        EXPECT_NEAR(lay.lines[1].glyphs[0].x, c.secondLineX, 1e-3f);
    }
    EXPECT_EQ(text->Lines(), (std::vector<std::string>{"金币 100", "OK"}));
    EXPECT_NEAR(text->PreferredHeight(), 2 * lh, 1e-3f);
    EXPECT_NEAR(text->PreferredWidth(), font->MeasureWidth("金币 100", 40), 1e-3f);
    GetRect(go)->SetSizeDelta({90, 200});  // narrow: "金币" and "100" wrap apart
    EXPECT_EQ(text->Lines(), (std::vector<std::string>{"金币", "100", "OK"}));
}

}  // namespace
}  // namespace lumo
