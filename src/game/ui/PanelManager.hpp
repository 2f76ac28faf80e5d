#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Published.hpp"

namespace game {

class Panel;

// The registry of every panel: the children of its own object, each carrying one Panel,
// initialised in child order before the first frame (each publishes its Instance).
class PanelManager : public engine::Component, public engine::Published<PanelManager> {
public:
    std::vector<Panel*> panels;

    // Publishes this registry and initialises the panels under it; each starts hidden.
    void Init();
    Panel* GetPanel(int index) const;
    // The panel whose object is called `name`, or null.
    Panel* Find(const std::string& name) const;
    // Some panel is up (its close tween still playing counts).
    bool IsAnyOpen() const;
};

}  // namespace game
