#pragma once

#include "engine/core/Transform.hpp"

namespace engine {

// A transform has a single listener slot, yet a body and several colliders may sit on one
// object. Each physics component owns a watch; the watches of one transform form a chain
// whose head holds the slot and fans every change out to the rest.
class TransformWatch final : public TransformListener {
public:
    explicit TransformWatch(TransformListener& client) : client_(&client) {}
    ~TransformWatch() override { Detach(); }
    TransformWatch(const TransformWatch&) = delete;
    TransformWatch& operator=(const TransformWatch&) = delete;

    // False when the slot already holds a listener that is not a watch.
    bool Attach(Transform& transform);
    void Detach();
    bool isAttached() const { return transform_ != nullptr; }

    void OnTransformChanged() override;

private:
    TransformListener* client_;
    Transform* transform_ = nullptr;
    TransformWatch* next_ = nullptr;
};

}  // namespace engine
