/*
 * Lays out the tags of living bots in view each time its overlay is drawn. Refresh works in
 * stages: it picks the bots and works out a wanted box for each, sorts the boxes from left to
 * right, moves those that collide, then writes position and health to the widgets and hides the
 * unused ones. The widgets stay in their slots in `tags`; `placed_` holds the current boxes with
 * the slot each belongs to, so sorting never disturbs the widgets.
 */
#include "game/ui/NameTags.hpp"

#include <algorithm>

#include "engine/core/Scene.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderGroup.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UISystem.hpp"
#include "game/riders/BotController.hpp"
#include "game/ui/PlayerMarker.hpp"

namespace game {

using engine::RectF;
using engine::Vector2;

namespace {
constexpr float kNameSize = 28.0f;

// True when the boxes overlap or lie closer than kGap on both axes. The comparisons are strict, so
// boxes exactly kGap apart count as clear, which is the distance at which Refresh puts a moved
// tag.
bool Meets(const RectF& a, const RectF& b) {
    constexpr float g = NameTags::kGap;
    return a.x < b.x + b.w + g && b.x < a.x + a.w + g && a.y < b.y + b.h + g && b.y < a.y + a.h + g;
}
}  // namespace

void NameTags::Start() {
    auto* render = scene().GetSystem<engine::RenderSystem>();
    auto* ui = scene().GetSystem<engine::UISystem>();
    if (render == nullptr || ui == nullptr) return;
    // The callback paints nothing itself. An order one below the UI's lets it move the widgets
    // before the UI draws them.
    overlay_ = render->AddOverlay(
        [this](engine::CanvasPainter&) {
            if (riders != nullptr && isActiveAndEnabled()) Refresh(*riders);
        },
        ui->overlayOrder() - 1);
}

void NameTags::OnDestroy() {
    // Zero means that Start registered no overlay, because a system was missing.
    if (overlay_ == 0) return;
    if (auto* render = scene().GetSystem<engine::RenderSystem>()) render->RemoveOverlay(overlay_);
}

// A hidden tag keeps its bot pointer, so a match counts only while the tag's object is active.
const NameTags::Tag* NameTags::TagOf(const BotController* bot) const {
    for (const Tag& t : tags) {
        if (t.bot == bot && t.rect != nullptr && t.rect->gameObject()->activeSelf()) return &t;
    }
    return nullptr;
}

void NameTags::Refresh(const std::vector<BikeControllerAbstract*>& riders) {
    auto* render = scene().GetSystem<engine::RenderSystem>();
    const engine::Camera* camera = render != nullptr ? render->camera() : nullptr;
    auto* ui = scene().GetSystem<engine::UISystem>();
    // Both the number of tags in use and the next free slot; it goes up only once a bot has passed
    // all the checks.
    int count = 0;
    if (camera != nullptr) {
        for (BikeControllerAbstract* rider : riders) {
            const auto* bot = dynamic_cast<const BotController*>(rider);
            if (bot == nullptr || bot->isDead || !bot->gameObject()->activeInHierarchy() || count == kMaxTags)
                continue;
            // A bot on another round than the one in view is not drawn, nor is its tag.
            if (const auto* group = bot->GetComponent<engine::RenderGroup>();
                group != nullptr && !group->IsShown())
                continue;
            // A bot out of view has its indicator at the screen's edge instead.
            if (bot->marker != nullptr && bot->marker->indicatorSide() != 0) continue;
            const Vector2 body = bot->GetBody()->RenderMatrix().Translation();
            // The anchor is a point 2.3 world units above the body, so the tag floats over the
            // rider.
            const Vector2 v = camera->WorldToViewport(body + Vector2{0.0f, 2.3f});
            if (v.x < -0.05f || v.x > 1.05f || v.y < -0.1f || v.y > 1.3f)
                continue;  // its rider is out of view
            Tag& tag = tags[static_cast<size_t>(count)];
            // Slots are handed out in rider order, so a bot may move to another slot when one
            // before it drops out. Name, colour and width are redone only when the slot's bot
            // changes, which saves measuring the text on each frame.
            if (tag.bot != bot) {
                tag.bot = bot;
                tag.name->SetPlainText(bot->info.name);
                tag.name->SetColor(bot->info.color);
                const float text =
                    ui != nullptr ? ui->MeasureText(tag.name->text(), kNameSize, true).x : 110.0f;
                tag.width = std::max(text, 110.0f) + 28.0f;
            }
            const float w = tag.width;
            // Viewport y runs upwards and canvas y downwards. A point at (0.5, 0.75) becomes (960,
            // 270); a tag of the least width, 138, then starts at x = 891 and y = 214, which the
            // clamp lowers to 215, the bottom of the top bar.
            const Vector2 at{v.x * 1920.0f, (1.0f - v.y) * 1080.0f};
            RectF box{std::clamp(at.x - w / 2.0f, 10.0f, 1910.0f - w), at.y - kHeight, w, kHeight};
            box.y = std::clamp(box.y, kTopBarBottom, 1080.0f - kHeight);
            placed_[static_cast<size_t>(count)] = {box, count};
            ++count;
        }
    }
    // Only the first `count` entries belong to this frame; those after them are left over from
    // earlier ones.
    std::sort(placed_.begin(), placed_.begin() + count,
              [](const Placed& a, const Placed& b) { return a.box.x < b.box.x; });
    for (int i = 1; i < count; ++i) {
        RectF& box = placed_[static_cast<size_t>(i)].box;
        // A moved tag may meet another box, so the search starts again after each move. With a box
        // at y = 300 the tag goes to 238; with one at 270, the place above would be 208, inside
        // the top bar, so it goes below, to 332. The cap of 32 moves ends the loop if two boxes
        // keep sending the tag back and forth.
        for (int guard = 0; guard < 4 * kMaxTags; ++guard) {
            int hit = -1;
            for (int j = 0; j < i && hit < 0; ++j) {
                if (Meets(box, placed_[static_cast<size_t>(j)].box)) hit = j;
            }
            if (hit < 0) break;
            const RectF& other = placed_[static_cast<size_t>(hit)].box;
            const float above = other.y - kHeight - kGap;
            box.y = above >= kTopBarBottom ? above : other.y + other.h + kGap;
        }
    }
    for (int i = 0; i < count; ++i) {
        const Placed& p = placed_[static_cast<size_t>(i)];
        Tag& tag = tags[static_cast<size_t>(p.tag)];
        tag.rect->Place({p.box.x, p.box.y}, {p.box.w, p.box.h});
        const float health = tag.bot->maxHealth > 0
                                 ? std::clamp(tag.bot->currentHealth / tag.bot->maxHealth, 0.0f, 1.0f)
                                 : 0.0f;
        tag.health->SetFillAmount(health);
        if (!tag.rect->gameObject()->activeSelf()) tag.rect->gameObject()->SetActive(true);
    }
    // Slots fill from the front, so the ones from `count` on have no bot in this frame.
    for (int i = count; i < kMaxTags; ++i) {
        Tag& tag = tags[static_cast<size_t>(i)];
        if (tag.rect != nullptr && tag.rect->gameObject()->activeSelf())
            tag.rect->gameObject()->SetActive(false);
    }
}

}  // namespace game
