/*
 * Lets several watches share a transform's one listener slot by linking them. Attach takes an
 * empty slot or joins at the tail, changes reach the clients in that order, and Detach closes the
 * gap it leaves.
 */
#include "engine/physics/TransformWatch.hpp"

namespace engine {

bool TransformWatch::Attach(Transform& transform) {
    if (transform_ == &transform) return true;
    // Leaving the old chain comes before the slot check, so a refused watch ends up attached to
    // nothing.
    Detach();
    TransformListener* holder = transform.listener();
    if (holder == nullptr) {
        transform.SetListener(this);
    } else {
        auto* head = dynamic_cast<TransformWatch*>(holder);
        if (head == nullptr) return false;
        TransformWatch* tail = head;
        while (tail->next_ != nullptr) tail = tail->next_;
        tail->next_ = this;
    }
    transform_ = &transform;
    next_ = nullptr;
    return true;
}

void TransformWatch::Detach() {
    if (transform_ == nullptr) return;
    auto* head = dynamic_cast<TransformWatch*>(transform_->listener());
    if (head == this) {
        transform_->SetListener(next_);
    } else {
        for (TransformWatch* w = head; w != nullptr; w = w->next_) {
            if (w->next_ == this) {
                w->next_ = next_;
                break;
            }
        }
    }
    transform_ = nullptr;
    next_ = nullptr;
}

// A client must not detach its watch during this call: that clears the next_ the walk reads
// afterwards.
void TransformWatch::OnTransformChanged() {
    // Only the head is registered with the transform, so it walks the whole chain.
    for (TransformWatch* w = this; w != nullptr; w = w->next_) w->client_->OnTransformChanged();
}

}  // namespace engine
