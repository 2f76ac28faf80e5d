#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/render/RectF.hpp"

namespace engine {
class Image;
class Label;
class RectTransform;
}  // namespace engine

namespace game {

class BikeControllerAbstract;
class BotController;

// Each bot's name and health over its bike, drawn by the HUD so that the tags stay
// under the HUD's top bar and clear of one another: left to right, a tag that meets one
// already placed goes above it, or below it when there is no room above. Tags are placed
// as a frame is drawn, over the bikes where the drawing puts them (between two physics
// steps), just before the UI paints.
class NameTags : public engine::Component {
public:
    static constexpr int kMaxTags = 8;
    static constexpr float kTopBarBottom = 215.0f;
    static constexpr float kHeight = 56.0f;
    static constexpr float kGap = 6.0f;

    struct Tag {
        engine::RectTransform* rect = nullptr;
        engine::Label* name = nullptr;
        engine::Image* health = nullptr;
        const BotController* bot = nullptr;  // whom it shows
        float width = 0.0f;
    };
    std::array<Tag, kMaxTags> tags{};
    // The riders of the race (the HUD's list).
    const std::vector<BikeControllerAbstract*>* riders = nullptr;

    void Start() override;
    void OnDestroy() override;
    // Places the tags over the riders as they are drawn now.
    void Refresh(const std::vector<BikeControllerAbstract*>& riders);
    // The tag on show for `bot`, or null.
    const Tag* TagOf(const BotController* bot) const;

private:
    struct Placed {
        engine::RectF box;
        int tag = 0;
    };
    std::array<Placed, kMaxTags> placed_{};
    int overlay_ = 0;
};

}  // namespace game
