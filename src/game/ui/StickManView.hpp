#pragma once

#include <array>

#include "engine/ui/Graphic.hpp"
#include "game/riders/RiderParts.hpp"

namespace engine {
class Sprite;
}

namespace game {

struct Equipment;

// The rider on its bike as menu screens show it (home, and later the shop and the
// result screen): the figure in the riding pose the track uses, dressed in the player's
// equipment or in a piece being tried on, fitted into the widget's rectangle. Parts
// are drawn in the rider's own order: far limbs behind the bike, a shade darker.
class StickManView : public engine::Graphic {
public:
    // In figure-part order (0 and 2 arm, 1 and 3 hand, 4 head, 5 body, 6 and 8 leg,
    // 7 and 9 foot).
    std::array<const engine::Sprite*, RiderParts::kFigureParts> bodyParts{};
    const engine::Sprite* bikeSR = nullptr;
    const engine::Sprite* wheelSR = nullptr;
    const engine::Sprite* handleSR = nullptr;

    void Start() override { PrepareView(); }

    // Dresses the figure in the player's equipped items (set 0 for an empty slot).
    void PrepareView();
    // Dresses the part the item's type covers in that item's set (a shop preview).
    void Try(const Equipment& equipment);
    void SetOrder(bool) {}

protected:
    void Populate(engine::GraphicMesh& out, const engine::RectF& rect, engine::UISystem& ui) override;

private:
    void Dress(int type, int set);
};

}  // namespace game
