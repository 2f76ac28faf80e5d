/*
 * Swaps the sprites on the rider's body parts and on the bike for those of numbered equipment
 * sets. Body, head, legs and bike take separate set numbers, so a figure can mix sets; PrepareSkin
 * uses one random number for all four. Without EquipmentData::Instance the set count is 0 and
 * nothing changes.
 */
#include "game/riders/BikeControllerAbstract.hpp"

// BikeControllerAbstract: dressing the figure and the bike from the equipment sets.

#include "engine/core/Random.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/profile/EquipmentData.hpp"

namespace game {

int BikeControllerAbstract::SkinSetCount() const {
    return EquipmentData::Instance != nullptr ? static_cast<int>(EquipmentData::Instance->sets.size()) : 0;
}

void BikeControllerAbstract::ApplySkin(int bodySet, int headSet, int legSet, int bikeSet) {
    if (EquipmentData::Instance == nullptr) return;
    const EquipmentData& data = *EquipmentData::Instance;
    auto put = [&](FigurePart p, const engine::Sprite* sprite) {
        const size_t part = static_cast<size_t>(p);
        // A piece the set lacks is skipped, so the part keeps the sprite it had.
        if (part < bodyParts.size() && bodyParts[part] != nullptr && sprite != nullptr)
            bodyParts[part]->sprite = sprite;
    };
    // A negative set leaves those parts as they are (an empty equipment slot).
    if (bodySet >= 0) {
        const EquipmentData::Set& body = data.Get(bodySet);
        put(FigurePart::ArmBack, body.arm);
        put(FigurePart::ArmFront, body.arm);
        put(FigurePart::HandBack, body.hand);
        put(FigurePart::HandFront, body.hand);
        put(FigurePart::Body, body.body);
    }
    if (headSet >= 0) put(FigurePart::Head, data.Get(headSet).head);
    if (legSet >= 0) {
        const EquipmentData::Set& legs = data.Get(legSet);
        put(FigurePart::LegBack, legs.leg);
        put(FigurePart::LegFront, legs.leg);
        put(FigurePart::FootBack, legs.foot);
        put(FigurePart::FootFront, legs.foot);
    }
    if (bikeSet >= 0 && bikeSR != nullptr && data.Get(bikeSet).bike != nullptr)
        bikeSR->sprite = data.Get(bikeSet).bike;
}

void BikeControllerAbstract::PrepareSkin() {
    const int count = SkinSetCount();
    // Set 0 is not drawn here: with 5 sets the roll gives 1 to 4, and with fewer than 2 there is
    // nothing to roll.
    if (count < 2) return;
    const int set = Rand().Range(1, count);
    ApplySkin(set, set, set, set);
}

}  // namespace game
