#pragma once

#include <string>
#include <string_view>

#include "engine/core/Color.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Vector3.hpp"

namespace game {

class BikeControllerAbstract;
class EffectManager;

// Base of every pooled visual effect: a caller takes an idle one from
// EffectManager::Get and activates it at once with the overload that fits its kind.
//
//   if (EffectManager* fx = EffectManager::Instance) fx->PlayAt(3, BodyPosition());
//
// The component sits on the root of its template's object tree, so showing and hiding
// the effect is switching that object.
class EffectAbstract : public engine::Component {
public:
    // Busy: Get must not hand it out. A fresh instance is idle.
    bool isUsing = false;
    // The manager whose pool this instance belongs to (nullptr outside a pool).
    EffectManager* manager = nullptr;

    virtual void Active() {}
    virtual void Active(engine::Vector3 pos, engine::Color color) {}
    // Plays at a world position.
    virtual void Active(engine::Vector3 pos) = 0;
    // Plays at a position, facing `direction`. Only the fire flash has a facing; the
    // others say so in the log and show nothing.
    virtual void Active(engine::Vector3 pos, engine::Vector3 direction);
    // The floating damage number, attached to `parent`.
    virtual void Active(engine::Transform* parent, int damage, engine::Color color,
                        BikeControllerAbstract* bike) {}
    // The floating text, attached to `parent`.
    virtual void Active(engine::Transform* parent, const std::string& text, engine::Color color,
                        BikeControllerAbstract* bike) {}
    // Hides the effect; it is idle again.
    virtual void Deactive();

protected:
    // How an explosion or a flash near the camera is felt: a shake of the view and a
    // pulse of the device within `range` of the camera, a weaker pulse (or none) beyond.
    struct Jolt {
        float range = 0.0f;  // world units from the camera rig
        float shakePower = 0.0f;
        float shakeTime = 0.0f;  // seconds
        int nearMilliseconds = 0;
        int farMilliseconds = 0;  // 0: nothing beyond range
    };
    static void Feel(engine::Vector3 pos, const Jolt& jolt);

    // An overload this kind does not play: logged, so a wrong template in content shows
    // up, but never thrown in the middle of a frame.
    void NotSupported(std::string_view overload) const;
};

}  // namespace game
