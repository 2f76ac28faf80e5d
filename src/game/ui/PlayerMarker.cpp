/*
 * Drives one rider's mark on the progress bar and its indicator at the screen's edge. SetUp and
 * SetPlayer prepare a marker for a rider, and UpdatePosition then moves it and works out its edge
 * and wanted height. Spread must come after UpdatePosition has run for all the markers, because it
 * reads those results and shifts indicators that would overlap. A side of 0 goes with a hidden
 * indicator, and Deactive restores that state.
 */
#include "game/ui/PlayerMarker.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/riders/PlayerInfo.hpp"

namespace game {

namespace {

constexpr engine::Color kInk{0.09f, 0.11f, 0.16f, 1.0f};

}  // namespace

// Clears what the last rider left behind. The distance of -1 makes the next update write its text
// afresh. Whether this is the player's marker is not reset, so a reused marker needs SetPlayer as
// well.
void PlayerMarker::SetUp(const PlayerInfo& info) {
    if (playerName != nullptr) playerName->SetPlainText(info.name);
    if (topMarkImg != nullptr) topMarkImg->SetColor(info.color);
    if (belowMarkImg != nullptr) belowMarkImg->SetColor(info.color);
    if (playerName != nullptr) playerName->SetColor(info.color);
    if (belowObj != nullptr) belowObj->SetActive(false);
    side_ = 0;
    shownDistance_ = -1;
    Active();
    engine::Log::Debug("MARKER SET UP " + info.name + " " + gameObject()->name);
}

void PlayerMarker::SetPlayer(bool isPlayer) {
    isPlayer_ = isPlayer;
    if (topMarkImg != nullptr) {
        topMarkImg->SetOutline(isPlayer ? 6.0f : 3.0f, isPlayer ? engine::Color::White() : kInk);
        engine::RectTransform::Of(topMarkImg->gameObject())->SetScale(isPlayer ? 1.35f : 1.0f);
    }
    // Later siblings are drawn on top, so the last place puts the player's mark over the others.
    // The marker must have a parent.
    if (isPlayer) transform()->SetSiblingIndex(transform()->parent()->childCount() - 1);
}

void PlayerMarker::UpdatePosition(engine::Vector3 cameraPosition, float cameraSize,
                                  engine::Vector3 currentPosition, float distance, int round, float dist,
                                  int playerRound) {
    // Progress as a share of the bar: 300 of a 1000 goal gives 300 * 1450 / 1000 = 435. Riders
    // before the start or past the goal stay at the ends, and a goal of zero gives 0 instead of a
    // division by zero.
    pos.x = distance > 0.0f ? std::clamp(currentPosition.x * kBarWidth / distance, 0.0f, kBarWidth) : 0.0f;
    if (topTransform != nullptr)
        topTransform->SetAnchoredPosition({pos.x, topTransform->anchoredPosition().y});

    const int whole = static_cast<int>(dist);  // truncated, as the distance is read
    // The label is rewritten only when the whole number changes: 12.7 and then 12.2 both read
    // "12m".
    if (distanceText != nullptr && whole != shownDistance_) {
        shownDistance_ = whole;
        char buf[24];
        const int n = std::snprintf(buf, sizeof buf, "%dm", whole);
        // snprintf returns the length it wanted, or a negative number on failure. The clamp keeps
        // the view within the 23 characters that fit before the terminator.
        distanceText->SetText(std::string_view(buf, static_cast<size_t>(std::clamp(n, 0, 23))));
    }

    // Out of view in the player's round: behind (left) or ahead (right).
    const float dx = currentPosition.x - cameraPosition.x;
    int side = 0;
    // With the camera at x 100 and a half-width of 8, a rider at 91 gives -1, one at 109 gives 1
    // and one at 105 gives 0. The player's own marker and riders in another round stay at 0.
    if (round == playerRound && !isPlayer_) side = dx < -cameraSize ? -1 : (dx > cameraSize ? 1 : 0);
    if (belowObj == nullptr) return;
    // Text, anchors and pivot depend only on the side, so they are touched only when it changes.
    // The height below is updated each time.
    if (side != side_) {
        side_ = side;
        if (belowObj->activeSelf() != (side != 0)) belowObj->SetActive(side != 0);
        if (arrowText != nullptr) arrowText->SetText(side < 0 ? "<" : ">");
        auto* rt = engine::RectTransform::Of(belowObj);
        rt->SetAnchors({side < 0 ? 0.0f : 1.0f, 0.0f}, {side < 0 ? 0.0f : 1.0f, 0.0f});
        rt->SetPivot({side < 0 ? 0.0f : 1.0f, 0.5f});
    }
    if (side == 0) return;
    // At the rider's height on screen (the view is 16:9), kept clear of the HUD.
    const float halfHeight = cameraSize * 9.0f / 16.0f;
    // World y grows upwards and canvas y downwards, hence the minus below. With cameraSize 8 the
    // half-height is 4.5, so a rider 2.25 above the centre gives dy 0.5 and a height of 540 - 270
    // = 270.
    const float dy = halfHeight > 0.0f ? (currentPosition.y - cameraPosition.y) / halfHeight : 0.0f;
    wantedY_ = std::clamp(540.0f - dy * 540.0f, kIndicatorTop, kIndicatorBottom);
    PlaceIndicator(wantedY_);
}

void PlayerMarker::PlaceIndicator(float y) {
    if (belowObj == nullptr || side_ == 0) return;
    engine::RectTransform::Of(belowObj)->SetAnchoredPosition({side_ < 0 ? 16.0f : -16.0f, std::round(y)});
}

void PlayerMarker::Spread(PlayerMarker* const* markers, int count) {
    constexpr int kMax = 16;
    for (int side : {-1, 1}) {
        std::array<PlayerMarker*, kMax> column{};
        int n = 0;
        // Markers without an indicator have side 0 and drop out here. At most 16 on a side are
        // arranged; further ones stay where UpdatePosition put them. The pointers must not be
        // null.
        for (int i = 0; i < count && n < kMax; ++i) {
            if (markers[i]->side_ == side) column[static_cast<size_t>(n++)] = markers[i];
        }
        if (n < 2) continue;
        // Top to bottom by where each wants to be, then pushed apart downwards and,
        // past the bottom, the column moved up again.
        std::sort(column.begin(), column.begin() + n,
                  [](const PlayerMarker* a, const PlayerMarker* b) { return a->wantedY_ < b->wantedY_; });
        std::array<float, kMax> y{};
        for (int i = 0; i < n; ++i) {
            const float want = column[static_cast<size_t>(i)]->wantedY_;
            // Wanted heights of 700, 710 and 720 become 700, 784 and 868. The last is 108 past the
            // bottom bound of 760, so the whole column moves up to 592, 676 and 760 with its gaps
            // intact.
            y[static_cast<size_t>(i)] =
                i == 0 ? want : std::max(want, y[static_cast<size_t>(i - 1)] + kIndicatorSpacing);
        }
        const float over = y[static_cast<size_t>(n - 1)] - kIndicatorBottom;
        if (over > 0.0f) {
            for (int i = 0; i < n; ++i) y[static_cast<size_t>(i)] -= over;
        }
        for (int i = 0; i < n; ++i) column[static_cast<size_t>(i)]->PlaceIndicator(y[static_cast<size_t>(i)]);
    }
}

void PlayerMarker::Active() {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
}

void PlayerMarker::Deactive() {
    if (gameObject()->activeSelf()) gameObject()->SetActive(false);
    if (belowObj != nullptr && belowObj->activeSelf()) belowObj->SetActive(false);
    side_ = 0;
}

bool PlayerMarker::IsActive() const { return gameObject()->activeSelf(); }

}  // namespace game
