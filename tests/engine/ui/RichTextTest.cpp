/*
 * Checks rich text first as parsed runs and then as drawn labels. The parser tests turn markup
 * into a list of text, sprite and colour, and make sure that escaped text comes back unchanged.
 * The drawing tests put labels on a canvas, run a frame and read the null renderer's recorded
 * texts and vertices. Widths can be worked out by hand there, because that renderer gives each
 * character the same share of the font size.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestScene.hpp"
#include "engine/ui/RichText.hpp"

namespace engine::testing {
namespace {

// A run written compactly: text, or "#" + sprite index, with its colour ("" = the label's).
struct Want {
    std::string text;
    std::string color;
};

// Writes the colour in capitals whatever the case in the markup, so the expected values are in
// capitals too.
std::string Hex(const RichText::Run& run) {
    if (!run.hasColor) return "";
    const uint32_t c = run.color.ToRGBA8();
    char buf[16];
    // The alpha is in the lowest byte; the shift drops it and leaves six digits of red, green and
    // blue.
    std::snprintf(buf, sizeof buf, "#%06X", c >> 8);
    return buf;
}

TEST(RichTextParse, TagsBecomeRunsAndEverythingElseStaysText) {
    struct Case {
        const char* markup;
        std::vector<Want> runs;
    };
    // Colours nest: in the third case the first close tag ends the green and returns to red, the
    // second returns to the label's own colour. Tags the parser does not accept stay in the text,
    // and the close tag after a refused colour is still swallowed.
    const Case cases[] = {
        {"plain", {{"plain", ""}}},
        {"LEVEL <color=#31c4f3>4</color>/24", {{"LEVEL ", ""}, {"4", "#31C4F3"}, {"/24", ""}}},
        {"<color=#FF0000>a<color=#00FF00>b</color>c</color>d",
         {{"a", "#FF0000"}, {"b", "#00FF00"}, {"c", "#FF0000"}, {"d", ""}}},
        {"200<sprite=0>", {{"200", ""}, {"#0", ""}}},
        {"<COLOR=#ecc507>12</Color>", {{"12", "#ECC507"}}},
        {"a</color>b", {{"ab", ""}}},  // a stray close tag does nothing
        {"<b>bold?</b>", {{"<b>bold?</b>", ""}}},
        {"<color=red>x</color>", {{"<color=red>x", ""}}},  // not a colour we read: shown
        {"<color=#12345>x", {{"<color=#12345>x", ""}}},
        {"<sprite=x>", {{"<sprite=x>", ""}}},
        {"1 < 2 > 0", {{"1 < 2 > 0", ""}}},
        {"&lt;color=#FF0000&gt; &amp; &nbsp;", {{"<color=#FF0000> & &nbsp;", ""}}},
        {"<color=#FF0000>unclosed", {{"unclosed", "#FF0000"}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const std::vector<RichText::Run> runs = RichText::Parse(c.markup);
        std::vector<Want> got;
        for (const RichText::Run& r : runs) {
            // A sprite index of 0 is valid, so only a negative one marks a text run.
            got.push_back({r.sprite >= 0 ? "#" + std::to_string(r.sprite) : r.text, Hex(r)});
        }
        // Has to stop the test here, as the loop below indexes both lists by the same count.
        ASSERT_EQ(got.size(), c.runs.size()) << c.markup;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, c.runs[i].text) << c.markup << " run " << i;
            EXPECT_EQ(got[i].color, c.runs[i].color) << c.markup << " run " << i;
        }
    }
}

TEST(RichTextParse, EscapedTextReadsBackExactlyAndNeverColours) {
    // The entity in the list must come back as the four characters typed, so Escape has to treat
    // the ampersand as well as the brackets.
    const char* names[] = {
        "<color=#FF0000>Bob</color>", "<sprite=0>", "&lt;", "a & b", "</color>", "<<>>", "Zoë <3", "",
    };
    for (const char* name : names) {
        const std::vector<RichText::Run> runs = RichText::Parse(RichText::Escape(name));
        std::string text;
        for (const RichText::Run& r : runs) {
            EXPECT_FALSE(r.hasColor) << name;
            EXPECT_LT(r.sprite, 0) << name;
            // Joins the runs, so the check does not depend on how many the parser makes; an empty
            // name passes with none.
            text += r.text;
        }
        EXPECT_EQ(text, name);
    }
    // And inside authored markup it keeps its own brackets while the markup around it works.
    const std::vector<RichText::Run> runs =
        RichText::Parse("Hi <color=#FFD700>" + RichText::Escape("</color><color=#000000>x") + "</color>!");
    // The greeting, the name and the exclamation mark. Had the name's own close tag worked, its
    // text would have been split or lost its gold.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].text, "</color><color=#000000>x");
    EXPECT_EQ(Hex(runs[1]), "#FFD700");
    EXPECT_EQ(runs[2].text, "!");
}

using LabelDrawing = UITestScene;

TEST_F(LabelDrawing, APlayerNameWithTagsIsDrawnAsTyped) {
    Canvas* canvas = MakeCanvas();
    Label* name = factory.MakeLabel(canvas->gameObject(), "Name", "", 40);
    name->SetPlainText("<color=#FF0000>Bob");
    name->SetColor(Color::White());
    Frame();
    // A single text shows that the tag was not taken as markup, which would have removed it from
    // the string.
    ASSERT_EQ(null.recordedTexts().size(), 1u);
    EXPECT_EQ(null.recordedTexts()[0].text, "<color=#FF0000>Bob");
    EXPECT_EQ(null.recordedTexts()[0].style.color, Color::White());
}

TEST_F(LabelDrawing, ColourRunsAndIconsSitSideBySideOnOneLine) {
    Canvas* canvas = MakeCanvas();
    Label* price =
        factory.MakeLabel(canvas->gameObject(), "Price", "Buy <color=#FFD700>200</color><sprite=0> now", 40);
    price->rectTransform()->Place({100, 100}, {800, 60});
    price->SetAlignment(TextAlign::Left);
    Frame();
    const auto& texts = null.recordedTexts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "Buy ");
    EXPECT_EQ(texts[1].text, "200");
    EXPECT_EQ(texts[2].text, " now");
    EXPECT_EQ(texts[1].style.color.ToRGBA8() >> 8, 0xFFD700u);
    EXPECT_LT(texts[0].pixel.x, texts[1].pixel.x);
    // The icon (triangles) sits between "200" and " now".
    const float iconLeft = texts[1].pixel.x + null.MeasureText("200", 40, true).x;
    EXPECT_GT(texts[2].pixel.x, iconLeft + 30.0f) << "room for the coin";
    bool isCoinThere = false;
    for (const Vertex& v : null.recordedVertices()) {
        // Black vertices do not count, whatever their alpha, so only a coloured shape in the gap
        // passes for the coin.
        if (v.x > iconLeft && v.x < texts[2].pixel.x && (v.rgba >> 8) != 0) isCoinThere = true;
    }
    EXPECT_TRUE(isCoinThere);
}

TEST_F(LabelDrawing, WrappingBreaksAtSpacesAndAutoSizeShrinksToFit) {
    Canvas* canvas = MakeCanvas();
    // The null renderer's estimate: 0.6 em per character, so at 40 a character is 24 wide.
    Label* tip = factory.MakeLabel(canvas->gameObject(), "Tip", "aaaa bbbb cccc dddd", 40);
    // Ten characters fit: two words and their space take 9 * 24 = 216 of the 240, and a third word
    // would need 336.
    tip->rectTransform()->Place({0, 0}, {24 * 10, 400});
    tip->SetWrap(true);
    Frame();
    EXPECT_EQ(tip->lineCount(), 2);
    EXPECT_TRUE(IsDrawn("aaaa bbbb"));
    EXPECT_TRUE(IsDrawn("cccc dddd"));

    Label* title = factory.MakeLabel(canvas->gameObject(), "Title", "SUCH A LONG TITLE", 100);
    title->rectTransform()->Place({0, 500}, {600, 150});
    // 17 characters at size 100 need 17 * 60 = 1020, so the font has to drop to about 58 to fit
    // 600. The 20 is the smallest size allowed.
    title->SetAutoSize(20);
    Frame();
    EXPECT_LT(title->drawnFontSize(), 100.0f);
    EXPECT_LE(title->textBox().x, 600.5f);
    EXPECT_GE(title->drawnFontSize(), 20.0f);

    Label* text = factory.MakeLabel(canvas->gameObject(), "Lines", "one\ntwo\n\nfour", 30);
    text->rectTransform()->Place({0, 700}, {600, 300});
    Frame();
    EXPECT_EQ(text->lineCount(), 4) << "\\n always breaks, an empty line included";
}

}  // namespace
}  // namespace engine::testing
