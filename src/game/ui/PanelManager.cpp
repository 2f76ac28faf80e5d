/*
 * Collects the panels under its object into one list, which the lookups then scan. Until Init has
 * run, the list is empty and they find nothing.
 */
#include "game/ui/PanelManager.hpp"

#include "engine/core/GameObject.hpp"
#include "game/ui/Panel.hpp"

namespace game {

void PanelManager::Init() {
    Publish();
    panels.clear();
    engine::Transform& root = *transform();
    for (int i = 0; i < root.childCount(); ++i) {
        engine::GameObject* child = root.GetChild(i)->gameObject();
        auto* panel = child->GetComponent<Panel>();
        // Children without a Panel are skipped, so GetPanel's index counts panels, not children.
        if (panel == nullptr) continue;
        panels.push_back(panel);
        panel->Init();
    }
}

Panel* PanelManager::GetPanel(int index) const {
    // An index out of range gives null, so callers must check.
    if (index < 0 || index >= static_cast<int>(panels.size())) return nullptr;
    return panels[static_cast<size_t>(index)];
}

Panel* PanelManager::Find(const std::string& name) const {
    for (Panel* p : panels) {
        if (p->gameObject()->name == name) return p;
    }
    return nullptr;
}

bool PanelManager::IsAnyOpen() const {
    for (const Panel* p : panels) {
        if (p->isOpen()) return true;
    }
    return false;
}

}  // namespace game
