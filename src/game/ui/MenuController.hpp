#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Published.hpp"

namespace game {

class Home;

// The menus' side of the app flow: fills and shows the home screen.
class MenuController : public engine::Component, public engine::Published<MenuController> {
public:
    Home* home = nullptr;

    void Awake() override;
    void SetUp();
};

}  // namespace game
