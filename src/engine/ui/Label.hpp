#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.hpp"
#include "engine/core/Vector2.hpp"
#include "engine/render/TextStyle.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RichText.hpp"

namespace engine {

// Text in the object's rectangle, with the RichText markup: colour spans and inline
// icons. The markup is parsed once when the text changes; lines are broken (when
// wrapping) and measured once when the text, the size or the rectangle changes.
//
//   label->SetText("LEVEL <color=#31c4f3>4</color>/24");
//   label->SetText("Buy for 200<sprite=0>");
//   name->SetPlainText(playerName);   // shown exactly, brackets and all
class Label : public Graphic {
public:
    enum class VerticalAlign : uint8_t { Top, Middle, Bottom };

    const std::string& text() const { return text_; }
    Label& SetText(std::string_view markup);
    Label& SetPlainText(std::string_view text);

    float fontSize() const { return fontSize_; }
    Label& SetFontSize(float size);
    bool bold() const { return isBold_; }
    Label& SetBold(bool bold);
    Label& SetAlignment(TextAlign horizontal, VerticalAlign vertical = VerticalAlign::Middle);
    TextAlign horizontalAlign() const { return align_; }
    // Breaks lines at spaces to fit the width (and at "\n" always).
    Label& SetWrap(bool wrap);
    // Shrinks the text, down to `minSize`, until it fits the rectangle; 0 turns it off.
    Label& SetAutoSize(float minSize);
    Label& SetLineSpacing(float factor);
    Label& SetOutline(float width, Color color);
    Label& SetShadow(Vector2 offset, Color color);

    // From the last layout: the size the text was drawn at, its box and its lines.
    float drawnFontSize() const { return drawnSize_; }
    Vector2 textBox() const { return textBox_; }
    int lineCount() const { return lineCount_; }
    const std::vector<RichText::Run>& runs() const { return runs_; }

protected:
    void Populate(GraphicMesh& out, const RectF& rect, UISystem& ui) override;

private:
    struct Piece {
        int run = 0;
        int start = 0;  // byte range in the run's text
        int length = 0;
        float width = 0.0f;
        bool isSpace = false;
        bool isBreak = false;
    };
    struct Line {
        int first = 0;  // pieces [first, first + count)
        int count = 0;
        float width = 0.0f;
    };

    void Split(UISystem& ui, float size);
    void BreakLines(float maxWidth, bool wrap);
    TextStyle StyleFor(const RichText::Run& run, float size) const;

    std::string text_;
    std::vector<RichText::Run> runs_;
    float fontSize_ = 36.0f;
    bool isBold_ = true;
    TextAlign align_ = TextAlign::Center;
    VerticalAlign verticalAlign_ = VerticalAlign::Middle;
    bool isWrap_ = false;
    float minSize_ = 0.0f;
    float lineSpacing_ = 1.0f;
    float outlineWidth_ = 0.0f;
    Color outlineColor_ = Color::Black();
    Vector2 shadowOffset_;
    Color shadowColor_{0.0f, 0.0f, 0.0f, 0.6f};

    std::vector<Piece> pieces_;
    std::vector<Line> lines_;
    std::string scratch_;
    float drawnSize_ = 0.0f;
    Vector2 textBox_;
    int lineCount_ = 0;
};

}  // namespace engine
