#pragma once

#include <string>

#include "engine/core/Color.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Vector3.hpp"

namespace game {

class BikeControllerAbstract;

// Base of every pooled visual effect; a caller picks the activation that fits.
class EffectAbstract : public engine::Component {
public:
    bool isUsing = false;

    virtual void Active() {}
    virtual void Active(engine::Vector3 pos, engine::Color color) {}
    virtual void Active(engine::Vector3 pos) {}
    virtual void Active(engine::Vector3 pos, engine::Vector3 direction) {}
    virtual void Active(engine::Transform* parent, int damage, engine::Color color,
                        BikeControllerAbstract* bike) {}
    virtual void Active(engine::Transform* parent, const std::string& text, engine::Color color,
                        BikeControllerAbstract* bike) {}
    virtual void Deactive() {
        gameObject()->SetActive(false);
        isUsing = false;
    }
};

}  // namespace game
