#pragma once

#include <string_view>

namespace game {

// The tags a rider's colliders carry, for the side tag `side` ("Player" or "Enemy"):
// `side` on its bike and limbs, `side` + "Head" on its head, "Body" + `side` on its torso
// and "Wheel" + `side` on its wheels. Compared without building the combined text, so
// a contact test never allocates.
struct RiderTags {
    static bool IsSide(std::string_view tag, std::string_view side) { return tag == side; }
    static bool IsHead(std::string_view tag, std::string_view side) {
        return tag.size() == side.size() + 4 && tag.starts_with(side) && tag.ends_with("Head");
    }
    static bool IsBody(std::string_view tag, std::string_view side) {
        return tag.size() == side.size() + 4 && tag.starts_with("Body") && tag.ends_with(side);
    }
    static bool IsWheel(std::string_view tag, std::string_view side) {
        return tag.size() == side.size() + 5 && tag.starts_with("Wheel") && tag.ends_with(side);
    }
    // Either side's own tag: what the sentry's beam and bolts hurt, whoever fired.
    static bool IsAnySide(std::string_view tag) { return tag == "Player" || tag == "Enemy"; }
    static bool IsGround(std::string_view tag) { return tag == "Ground"; }
};

}  // namespace game
