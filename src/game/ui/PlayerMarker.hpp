#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Vector3.hpp"

namespace engine {
class GameObject;
class Image;
class Label;
class RectTransform;
}  // namespace engine

namespace game {

struct PlayerInfo;

// One rider's entry in the HUD: a dot sliding along the race's progress bar in the
// rider's colour, and an indicator at the screen's edge, with the rider's name and how
// far it is from the player, while the rider is out of view in the player's round. The
// HUD owns a fixed set, hands one to each rider entering the race and moves them every
// frame; a killed rider's marker goes back to the set.
class PlayerMarker : public engine::Component {
public:
    // The progress bar's length in the HUD's layout.
    static constexpr float kBarWidth = 1450.0f;
    // Where the edge indicators may sit: clear of the HUD's top bar and its controls.
    static constexpr float kIndicatorTop = 250.0f;
    static constexpr float kIndicatorBottom = 760.0f;

    engine::Image* icon = nullptr;
    engine::Image* topMarkImg = nullptr;
    engine::Image* belowMarkImg = nullptr;
    engine::Label* playerName = nullptr;
    engine::Label* distanceText = nullptr;
    engine::Label* arrowText = nullptr;
    engine::RectTransform* topTransform = nullptr;
    engine::GameObject* belowObj = nullptr;
    // The progress-bar mark's local position; only x moves.
    engine::Vector3 pos;

    void SetUp(const PlayerInfo& info);
    // Marks the player's own entry: drawn over the bots' and ringed in white.
    void SetPlayer(bool isPlayer);
    bool isPlayer() const { return isPlayer_; }
    // Every frame for its rider: the camera's centre and half-width (world units), the
    // rider's body position, the current round's goal distance, the rider's round, the
    // race distance to the player and the player's round.
    void UpdatePosition(engine::Vector3 cameraPosition, float cameraSize, engine::Vector3 currentPosition,
                        float distance, int round, float dist, int playerRound);
    void Active();
    void Deactive();
    bool IsActive() const;
    // Which edge its indicator is on: -1 left (behind), 1 right (ahead), 0 none.
    int indicatorSide() const { return side_; }
    // Where on the edge it wants to be (canvas y of its middle), and where it is put.
    float wantedY() const { return wantedY_; }
    void PlaceIndicator(float y);
    // Indicators on one edge never cover one another: each keeps at least this far from
    // the next, the whole column pushed back inside its bounds.
    static constexpr float kIndicatorSpacing = 84.0f;
    static void Spread(PlayerMarker* const* markers, int count);

private:
    bool isPlayer_ = false;
    int side_ = 0;
    int shownDistance_ = -1;
    float wantedY_ = 0.0f;
};

}  // namespace game
