#pragma once

#include "game/ui/Panel.hpp"

namespace game {

// A profile pop-up that only registers itself for now.
class UISelectAvatar : public Panel, public engine::Published<UISelectAvatar> {
public:
    void Build(engine::UIFactory& ui) override;
    void PostInit() override { Publish(); }
    void SetUp() { Show(); }
};

}  // namespace game
