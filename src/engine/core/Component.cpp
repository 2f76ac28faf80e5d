/*
 * Forwards a component's requests to its object and, through that, to the scene that holds the
 * clock, the generators, the sequences and the delayed calls. The component passes itself as
 * owner, which is how its timed work is told apart from that of others. Nearly everything here
 * follows gameObject_, which is set on attachment, so a component's constructor must not call
 * these methods.
 */
#include "engine/core/Component.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"

namespace engine {

Transform* Component::transform() const { return &gameObject_->transform(); }
Scene& Component::scene() const { return gameObject_->scene(); }
const std::string& Component::name() const { return gameObject_->name; }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

// enabled_ is not written here; the change is handed to the scene. Asking for the current state
// returns early and never reaches it.
void Component::SetEnabled(bool on) {
    if (on == enabled_) return;
    scene().SetComponentEnabled(this, on);
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    // Like any timed sequence, one cannot be started on an object that is switched off.
    if (destroyed_ || !gameObject_->activeInHierarchy()) {
        Log::Warning("a sequence cannot start on the inactive object " + gameObject_->name);
        return {};
    }
    return scene().sequences().Start(this, std::move(sequence));
}

void Component::StopSequence(SequenceHandle handle) { scene().sequences().Stop(handle); }
void Component::StopAllSequences() { scene().sequences().StopOwner(this); }
bool Component::IsSequenceRunning(SequenceHandle handle) const {
    return scene().sequences().IsRunning(handle);
}

void Component::Invoke(std::string_view methodName, float delay, std::function<void()> fn) {
    // Unlike StartSequence, this does not require an active object.
    if (destroyed_) return;
    // The delay becomes an absolute time on the scene clock: 0.5 asked for at time 10 is due at
    // 10.5.
    scene().invokes().Schedule(this, methodName, scene().time.time + static_cast<double>(delay),
                               std::move(fn));
}

// Matches on owner and name together, so a call of the same name on another component stays
// pending.
void Component::CancelInvoke(std::string_view methodName) { scene().invokes().Cancel(this, methodName); }
void Component::CancelInvoke() { scene().invokes().CancelAll(this); }
bool Component::IsInvoking(std::string_view methodName) const {
    return scene().invokes().IsPending(this, methodName);
}
bool Component::IsInvoking() const { return scene().invokes().IsPending(this); }

const Time& Component::time() const { return scene().time; }
Random& Component::Rand() const { return scene().random; }
Random& Component::CosmeticRand() const { return scene().cosmeticRandom; }

}  // namespace engine
