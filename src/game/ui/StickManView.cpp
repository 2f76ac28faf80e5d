/*
 * Draws a rider and bike as one mesh inside a widget's rectangle. PrepareView and Try both go
 * through Dress, which swaps sprites in the part slots according to equipment type and set.
 * Populate then takes the pose from RiderBuilder, sorts the parts with the bike, wheels and handle
 * from back to front, and has Append turn, scale and tint each sprite into the output mesh. An
 * empty slot is skipped there, so a missing sprite just leaves a gap.
 */
#include "game/ui/StickManView.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.hpp"
#include "engine/ui/GraphicMesh.hpp"
#include "game/profile/Equipment.hpp"
#include "game/profile/EquipmentData.hpp"
#include "game/riders/PlayerController.hpp"
#include "game/riders/RiderBuilder.hpp"

namespace game {

using engine::Vector2;

namespace {

// The art box of a rider on its bike (origin at the rear wheel's contact, y up).
constexpr float kLeft = -0.45f;
constexpr float kRight = 1.55f;
constexpr float kBottom = -0.02f;
constexpr float kTop = 1.75f;

// Multiplies the four bytes separately, alpha included; adding 127 rounds to nearest. For 10 under
// a tint of 100, (1000 + 127) / 255 gives 4, where plain division would give 3. White changes
// nothing, hence the shortcut.
uint32_t Tinted(uint32_t rgba, uint32_t tint) {
    if (tint == 0xFFFFFFFFu) return rgba;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t a = (rgba >> shift) & 0xFFu;
        const uint32_t m = (tint >> shift) & 0xFFu;
        out |= ((a * m + 127u) / 255u) << shift;
    }
    return out;
}

struct Placement {
    Vector2 origin;  // canvas point of the art origin
    float scale = 1.0f;
};

// One sprite turned by `degrees` about `pivot` (art space) into canvas units.
void Append(engine::Mesh& out, const engine::Sprite* sprite, Vector2 pivot, float degrees, uint32_t tint,
            const Placement& at) {
    if (sprite == nullptr || sprite->isEmpty()) return;
    const float a = degrees * 0.0174532925f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    // Read before any vertex is added: the sprite's indices count from 0 and must be shifted past
    // what the mesh holds. With a base of 40, index 3 becomes 43.
    const int base = out.NextIndex();
    for (const engine::Vertex& v : sprite->mesh().vertices) {
        const float x = pivot.x + v.x * c - v.y * s;
        // Sprite vertices are relative to the pivot. At 90 degrees, vertex (1, 0) lands one unit
        // above it; the y subtraction below then flips art space, y up, into the canvas, y down.
        const float y = pivot.y + v.x * s + v.y * c;
        out.vertices.push_back(
            {at.origin.x + x * at.scale, at.origin.y - y * at.scale, Tinted(v.rgba, tint)});
    }
    for (const int i : sprite->mesh().indices) out.indices.push_back(base + i);
}

}  // namespace

// A negative set counts as set 0. A sprite the set lacks leaves the current one in place, except
// for the head.
void StickManView::Dress(int type, int set) {
    if (EquipmentData::Instance == nullptr) return;
    const EquipmentData::Set& s = EquipmentData::Instance->Get(std::max(0, set));
    const auto put = [&](FigurePart p, const engine::Sprite* sprite) {
        if (sprite != nullptr) bodyParts[static_cast<size_t>(p)] = sprite;
    };
    switch (static_cast<EquipmentType>(type)) {
    case EquipmentType::Armor:
        put(FigurePart::ArmBack, s.arm);
        put(FigurePart::ArmFront, s.arm);
        put(FigurePart::HandBack, s.hand);
        put(FigurePart::HandFront, s.hand);
        put(FigurePart::Body, s.body);
        break;
    case EquipmentType::Helmet:
        // Emptied first so that a set without head art does not keep the previous helmet.
        bodyParts[static_cast<size_t>(FigurePart::Head)] = nullptr;
        put(FigurePart::Head, s.head);
        break;
    // This type dresses the legs and feet; the hands belong to Armor.
    case EquipmentType::Gloves:
        put(FigurePart::LegBack, s.leg);
        put(FigurePart::LegFront, s.leg);
        put(FigurePart::FootBack, s.foot);
        put(FigurePart::FootFront, s.foot);
        break;
    case EquipmentType::Bike:
        if (s.bike != nullptr) bikeSR = s.bike;
        break;
    }
    SetDirty();
}

// Covers every equipment type, so it also undoes whatever Try put on. With no player, each slot
// falls back to set 0.
void StickManView::PrepareView() {
    const PlayerController* player = PlayerController::Instance;
    for (int type = 0; type < kEquipmentTypeCount; ++type) {
        const Equipment* item =
            player != nullptr ? player->property.currentEquipments[static_cast<size_t>(type)] : nullptr;
        Dress(type, item != nullptr ? item->id : 0);
    }
}

void StickManView::Try(const Equipment& equipment) { Dress(static_cast<int>(equipment.type), equipment.id); }

void StickManView::Populate(engine::GraphicMesh& out, const engine::RectF& rect, engine::UISystem&) {
    // The smaller ratio keeps the whole art box, 2.0 by 1.77, inside the rectangle: 200 by 354
    // gives min(100, 200) = 100.
    const float scale = std::min(rect.w / (kRight - kLeft), rect.h / (kTop - kBottom));
    const Vector2 center{rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f};
    Placement at;
    at.scale = scale;
    // Puts the middle of the art box, (0.55, 0.865), on the rectangle's centre. In that example
    // the origin is (100 - 55, 177 + 86.5) = (45, 263.5), so the art spans x from 0 to 200.
    at.origin = {center.x - (kLeft + kRight) * 0.5f * scale, center.y + (kBottom + kTop) * 0.5f * scale};
    const uint32_t tint = FinalColor().ToRGBA8();
    const uint32_t farTint = (FinalColor() * RiderBuilder::kFarTint).ToRGBA8();
    const std::array<RiderBuilder::PosedPart, 10> pose = RiderBuilder::FigurePose();

    // Back to front, as the rider on the track is drawn.
    struct Item {
        int order;
        int part;  // figure part, or -1 the bike, -2 and -3 the wheels, -4 the handle
    };
    // Room for ten figure parts plus the bike, two wheels and the handle; adding another piece
    // means enlarging it.
    std::array<Item, 14> items{};
    size_t n = 0;
    for (int i = 0; i < RiderParts::kFigureParts; ++i)
        items[n++] = {pose[static_cast<size_t>(i)].sortingOrder, i};
    items[n++] = {RiderBuilder::kBikeSortingOrder, -1};
    items[n++] = {RiderBuilder::kWheelSortingOrder, -2};
    items[n++] = {RiderBuilder::kWheelSortingOrder, -3};
    items[n++] = {RiderBuilder::kBikeSortingOrder + 1, -4};
    // A stable insertion sort: a handful of items, and no buffer to allocate.
    for (size_t i = 1; i < n; ++i) {
        const Item item = items[i];
        size_t j = i;
        // The strict comparison keeps ties in the order they were added, so orders 5, 3, 5 become
        // 3, 5, 5 with the first 5 still ahead.
        for (; j > 0 && items[j - 1].order > item.order; --j) items[j] = items[j - 1];
        items[j] = item;
    }
    for (size_t k = 0; k < n; ++k) {
        const int part = items[k].part;
        if (part >= 0) {
            const RiderBuilder::PosedPart& p = pose[static_cast<size_t>(part)];
            Append(out.mesh, bodyParts[static_cast<size_t>(part)], p.pivot, p.angle, p.isFar ? farTint : tint,
                   at);
        } else if (part == -1) {
            Append(out.mesh, bikeSR, {0.0f, 0.0f}, 0.0f, tint, at);
        } else if (part == -4) {
            Append(out.mesh, handleSR, {0.0f, 0.0f}, 0.0f, tint, at);
        } else {
            // Both wheels share one sprite and differ only in the axle used as pivot.
            Append(out.mesh, wheelSR, part == -2 ? RiderBuilder::RearAxle() : RiderBuilder::FrontAxle(), 0.0f,
                   tint, at);
        }
    }
}

}  // namespace game
