#pragma once

#include <stdexcept>
#include <string>

#include "engine/core/Color.hpp"

namespace game {

// A rider's identity as its marker shows it.
struct PlayerInfo {
    std::string name = "Unknown";
    engine::Color color = engine::Color::White();
    std::string avatar;  // sprite name, empty for none

    PlayerInfo() = default;
    PlayerInfo(const char* riderName, engine::Color riderColor, std::string riderAvatar)
        : color(riderColor), avatar(std::move(riderAvatar)) {
        if (riderName == nullptr) throw std::invalid_argument("name");
        name = riderName;
    }
    PlayerInfo(std::string riderName, engine::Color riderColor, std::string riderAvatar)
        : name(std::move(riderName)), color(riderColor), avatar(std::move(riderAvatar)) {}
};

}  // namespace game
