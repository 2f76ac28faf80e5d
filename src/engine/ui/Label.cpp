/*
 * Lays out marked-up text with inline icons and emits it as texts and icon meshes. SetText parses
 * the markup into runs; Populate then has Split cut the runs into measured pieces and BreakLines
 * group the pieces into lines, repeating both at smaller sizes when auto-sizing. Pieces refer to
 * runs by index and byte offset, and lines refer to pieces by index, so each stage must be redone
 * once the one before it changes. The setters call SetDirty only on a real change.
 */
#include "engine/ui/Label.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/UISystem.hpp"

namespace engine {

namespace {

// An inline icon is a square a little smaller than the line, with air on both sides.
constexpr float kIconAdvance = 1.15f;
// At size 40 an icon advances 46 and draws 36 wide, leaving 5 on each side.
constexpr float kIconSize = 0.9f;

}  // namespace

// Compares and stores the raw markup, so the parse runs only when the source text differs.
Label& Label::SetText(std::string_view markup) {
    if (markup == text_) return *this;
    text_.assign(markup.data(), markup.size());
    RichText::Parse(text_, runs_);
    SetDirty();
    return *this;
}

// The escaped form is what gets stored, so it is also what the next SetText compares against.
Label& Label::SetPlainText(std::string_view text) { return SetText(RichText::Escape(text)); }

Label& Label::SetFontSize(float size) {
    size = std::max(size, 0.0f);
    if (size == fontSize_) return *this;
    fontSize_ = size;
    SetDirty();
    return *this;
}

Label& Label::SetBold(bool bold) {
    if (bold == isBold_) return *this;
    isBold_ = bold;
    SetDirty();
    return *this;
}

Label& Label::SetAlignment(TextAlign horizontal, VerticalAlign vertical) {
    if (horizontal == align_ && vertical == verticalAlign_) return *this;
    align_ = horizontal;
    verticalAlign_ = vertical;
    SetDirty();
    return *this;
}

Label& Label::SetWrap(bool wrap) {
    if (wrap == isWrap_) return *this;
    isWrap_ = wrap;
    SetDirty();
    return *this;
}

// A minimum of 0 turns auto-sizing off; Populate then keeps the first layout whether it fits or
// not.
Label& Label::SetAutoSize(float minSize) {
    minSize = std::max(minSize, 0.0f);
    if (minSize == minSize_) return *this;
    minSize_ = minSize;
    SetDirty();
    return *this;
}

Label& Label::SetLineSpacing(float factor) {
    if (factor == lineSpacing_) return *this;
    lineSpacing_ = factor;
    SetDirty();
    return *this;
}

Label& Label::SetOutline(float width, Color color) {
    width = std::max(width, 0.0f);
    if (width == outlineWidth_ && color == outlineColor_) return *this;
    outlineWidth_ = width;
    outlineColor_ = color;
    SetDirty();
    return *this;
}

Label& Label::SetShadow(Vector2 offset, Color color) {
    if (offset == shadowOffset_ && color == shadowColor_) return *this;
    shadowOffset_ = offset;
    shadowColor_ = color;
    SetDirty();
    return *this;
}

// A run's own colour is multiplied by the tint and takes the label's alpha, so coloured words fade
// with the rest. With a font size of 40 and an outline of 4, text drawn at 20 gets an outline of
// 2.
TextStyle Label::StyleFor(const RichText::Run& run, float size) const {
    TextStyle s;
    s.size = size;
    s.bold = isBold_;
    // Left suits the segments of a mixed line, each placed by its left end; Populate overrides it
    // for a line drawn as one text.
    s.align = TextAlign::Left;
    s.baseline = TextBaseline::Middle;
    const Color base = FinalColor();
    s.color = run.hasColor ? Color{run.color.r * tint().r, run.color.g * tint().g, run.color.b * tint().b,
                                   run.color.a * base.a}
                           : base;
    // Outlines scale with the text so auto-sized labels keep their look.
    s.outlineWidth = outlineWidth_ * (fontSize_ > 0.0f ? size / fontSize_ : 1.0f);
    s.outlineColor = outlineColor_.WithAlpha(outlineColor_.a * base.a);
    s.shadowOffset = shadowOffset_;
    s.shadowColor = shadowColor_.WithAlpha(shadowColor_.a * base.a);
    return s;
}

// Cuts every run into words, stretches of spaces and single line breaks: "Buy  now" gives "Buy",
// two spaces as one piece, and "now". Spaces stay separate so that BreakLines can leave them out
// of a line's width.
void Label::Split(UISystem& ui, float size) {
    pieces_.clear();
    for (int r = 0; r < static_cast<int>(runs_.size()); ++r) {
        const RichText::Run& run = runs_[static_cast<size_t>(r)];
        if (run.sprite >= 0) {
            // Marked as neither space nor break, so an icon wraps like a word.
            pieces_.push_back({r, 0, 0, size * kIconAdvance, false, false});
            continue;
        }
        const std::string& t = run.text;
        size_t i = 0;
        while (i < t.size()) {
            Piece p;
            p.run = r;
            p.start = static_cast<int>(i);
            if (t[i] == '\n') {
                p.isBreak = true;
                ++i;
            } else if (t[i] == ' ') {
                p.isSpace = true;
                while (i < t.size() && t[i] == ' ') ++i;
            } else {
                while (i < t.size() && t[i] != ' ' && t[i] != '\n') ++i;
            }
            p.length = static_cast<int>(i) - p.start;
            if (!p.isBreak)
                p.width = ui.MeasureText(std::string_view(t).substr(p.start, p.length), size, isBold_).x;
            pieces_.push_back(p);
        }
    }
}

// Fills lines greedily and records each line's width only up to its last word. With a limit of
// 100, a word of 60, a space of 10 and a word of 40 need 110, so the second word moves down and
// the first line is 60 wide.
void Label::BreakLines(float maxWidth, bool wrap) {
    lines_.clear();
    int start = 0;
    float width = 0.0f;    // with the spaces so far
    float content = 0.0f;  // up to the last word
    bool hasWord = false;
    const int n = static_cast<int>(pieces_.size());
    auto close = [&](int end) {
        lines_.push_back({start, end - start, content});
        width = content = 0.0f;
        hasWord = false;
    };
    for (int i = 0; i < n; ++i) {
        const Piece& p = pieces_[static_cast<size_t>(i)];
        if (p.isBreak) {
            close(i);
            start = i + 1;
            continue;
        }
        if (p.isSpace) {
            // A line made by wrapping does not start with the space it broke at.
            if (!hasWord && i == start && !lines_.empty() && wrap) {
                // This also drops spaces right after an explicit break while wrapping is on; those
                // opening the first line stay.
                start = i + 1;
                continue;
            }
            width += p.width;
            continue;
        }
        // Without hasWord, a word wider than the limit would close an empty line before itself;
        // instead it stands alone and overflows. The half unit absorbs rounding.
        if (wrap && hasWord && width + p.width > maxWidth + 0.5f) {
            close(i);
            start = i;
        }
        width += p.width;
        content = width;
        hasWord = true;
    }
    // Runs even with nothing left over, so text ending in a line break gets a last empty line that
    // still counts in the height.
    close(n);
}

void Label::Populate(GraphicMesh& out, const RectF& rect, UISystem& ui) {
    // Reset before the early return, so a label that draws nothing reports no lines and an empty
    // box.
    lineCount_ = 0;
    textBox_ = {};
    drawnSize_ = fontSize_;
    if (runs_.empty() || fontSize_ <= 0.0f || FinalColor().a <= 0.0f) return;

    float size = fontSize_;
    float lineHeight = 0.0f;
    // Shrinks by a tenth until the text fits, the minimum is reached or twelve reductions are
    // spent: from 40 with a minimum of 30 it tries 36, 32.4 and 30. Leaving the loop only after a
    // layout keeps pieces_ and lines_ in step with `size`.
    for (int attempt = 0;; ++attempt) {
        Split(ui, size);
        BreakLines(rect.w, isWrap_);
        // A fixed sample gives every line the same height, whatever letters it holds.
        lineHeight = ui.MeasureText("Ag", size, isBold_).y * lineSpacing_;
        float widest = 0.0f;
        for (const Line& l : lines_) widest = std::max(widest, l.width);
        textBox_ = {widest, lineHeight * static_cast<float>(lines_.size())};
        const bool fits = textBox_.x <= rect.w + 0.5f && textBox_.y <= rect.h + 0.5f;
        if (minSize_ <= 0.0f || fits || size <= minSize_ || attempt >= 12) break;
        size = std::max(minSize_, size * 0.9f);
    }
    drawnSize_ = size;
    lineCount_ = static_cast<int>(lines_.size());

    float top = rect.y;
    if (verticalAlign_ == VerticalAlign::Middle) top = rect.y + (rect.h - textBox_.y) * 0.5f;
    if (verticalAlign_ == VerticalAlign::Bottom) top = rect.y + rect.h - textBox_.y;

    for (size_t li = 0; li < lines_.size(); ++li) {
        const Line& line = lines_[li];
        // Trailing spaces neither show nor count for alignment.
        int end = line.first + line.count;
        while (end > line.first && pieces_[static_cast<size_t>(end - 1)].isSpace) --end;
        // An empty line draws nothing but still takes its height, since the next position comes
        // from the line index.
        if (end == line.first) continue;
        // Texts are anchored at their middle: with top 10 and line height 50 the centres fall at
        // 35 and 85.
        const float cy = top + (static_cast<float>(li) + 0.5f) * lineHeight;

        // One colour and no icon: the renderer aligns the whole line itself.
        const Piece& head = pieces_[static_cast<size_t>(line.first)];
        bool isSingle = runs_[static_cast<size_t>(head.run)].sprite < 0;
        for (int i = line.first; i < end && isSingle; ++i)
            isSingle = pieces_[static_cast<size_t>(i)].run == head.run;
        if (isSingle) {
            const std::string& t = runs_[static_cast<size_t>(head.run)].text;
            const Piece& last = pieces_[static_cast<size_t>(end - 1)];
            TextStyle s = StyleFor(runs_[static_cast<size_t>(head.run)], size);
            s.align = align_;
            float x = rect.x;
            if (align_ == TextAlign::Center) x = rect.x + rect.w * 0.5f;
            if (align_ == TextAlign::Right) x = rect.x + rect.w;
            // The pieces of one run lie next to each other in its text, so a single view from the
            // first to the last takes in the spaces between. x is the left edge, centre or right
            // edge to match `align`.
            out.AddText(std::string_view(t).substr(head.start, last.start + last.length - head.start),
                        {x, cy}, s);
            continue;
        }

        // Mixed: measure each same-run segment, then place them from the line's left end.
        struct Segment {
            int run;
            int start;
            int length;
            float width;
        };
        Segment segments[64];
        int segmentCount = 0;
        float lineWidth = 0.0f;
        for (int i = line.first; i < end;) {
            const Piece& p = pieces_[static_cast<size_t>(i)];
            const RichText::Run& run = runs_[static_cast<size_t>(p.run)];
            Segment seg{p.run, p.start, 0, 0.0f};
            if (run.sprite >= 0) {
                seg.width = p.width;
                ++i;
            } else {
                int j = i;
                while (j < end && pieces_[static_cast<size_t>(j)].run == p.run) ++j;
                const Piece& last = pieces_[static_cast<size_t>(j - 1)];
                seg.length = last.start + last.length - p.start;
                // Measured again as a whole because it is drawn as a whole; summed piece widths
                // could differ and shift what follows.
                seg.width =
                    ui.MeasureText(std::string_view(run.text).substr(seg.start, seg.length), size, isBold_).x;
                i = j;
            }
            if (segmentCount < 64) segments[segmentCount++] = seg;
            lineWidth += seg.width;
        }
        float x = rect.x;
        if (align_ == TextAlign::Center) x = rect.x + (rect.w - lineWidth) * 0.5f;
        if (align_ == TextAlign::Right) x = rect.x + rect.w - lineWidth;
        for (int k = 0; k < segmentCount; ++k) {
            const Segment& seg = segments[k];
            const RichText::Run& run = runs_[static_cast<size_t>(seg.run)];
            if (run.sprite >= 0) {
                const float box = size * kIconSize;
                // Centres the icon in its advance, so the air on both sides is equal.
                const float pad = (seg.width - box) * 0.5f;
                // Icons keep their own colours; they fade and dim with the label.
                const Color dim{tint().r, tint().g, tint().b, FinalColor().a};
                ui.DrawInlineIcon(out.mesh, run.sprite, {x + pad, cy - box * 0.5f, box, box}, dim);
            } else {
                out.AddText(std::string_view(run.text).substr(seg.start, seg.length), {x, cy},
                            StyleFor(run, size));
            }
            // Moves by the measured width, spaces between words included, so the next segment
            // starts where this one ends.
            x += seg.width;
        }
    }
}

}  // namespace engine
