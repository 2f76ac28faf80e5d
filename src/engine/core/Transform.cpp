/*
 * Keeps a tree of 2D poses stored relative to their parents and derives world poses on demand.
 * Setters change the local values and call MarkDirty, which flags the whole subtree;
 * localToWorldMatrix then rebuilds a flagged matrix when it is next read, parents first. World
 * setters convert through the parent's inverse matrix. For drawing, RenderMatrix blends the poses
 * left by SnapshotPrevious and SnapshotCurrent, and caches the result per render frame.
 */
#include "engine/core/Transform.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Mathf.hpp"
#include "engine/core/Scene.hpp"

namespace engine {

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Takes one path part per round; the first child with a matching name wins. An empty path gives
// null, and "A/" gives the same as "A".
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* c : at->children_) {
            if (c->owner_->name == part) {
                next = c;
                break;
            }
        }
        if (next == nullptr) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

int Transform::GetSiblingIndex() const {
    if (parent_ == nullptr) return 0;
    const auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent_ == nullptr) return;
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
    // Clamped after the removal: with three children, index 5 becomes 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
    parent_->NoteChildrenChanged();
}

void Transform::NoteChildrenChanged() {
    for (Transform* t = this; t != nullptr; t = t->parent_) ++t->subtreeVersion_;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        // A transform counts as a child of itself, which also stops SetParent from parenting it to
        // itself.
        if (t == ancestor) return true;
    }
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_ != nullptr) t = t->parent_;
    return t;
}

void Transform::DetachFromParent() {
    if (parent_ == nullptr) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_->NoteChildrenChanged();
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent != nullptr && newParent->IsChildOf(this)) return;  // would make a cycle
    // Read before detaching, while the old parent still defines the world pose. The scale is not
    // converted.
    const Vector3 worldPos = position();
    const float worldRot = rotation();
    DetachFromParent();
    parent_ = newParent;
    if (newParent != nullptr) {
        newParent->children_.push_back(this);
        newParent->NoteChildrenChanged();
    }
    if (worldPositionStays) {
        SetPositionAndRotation(worldPos, worldRot);
    } else {
        MarkDirty();
    }
    owner_->scene().OnParentChanged(owner_);
}

void Transform::MarkDirty() {
    worldDirty_ = true;
    // The flag is set first, so a listener that reads the world pose gets the new one. Children
    // already dirty are visited again, because their listeners still have to be told.
    if (listener_ != nullptr) listener_->OnTransformChanged();
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    MarkDirty();
}

void Transform::SetLocalScale(Vector2 s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::SetLocalPose(Vector3 p, float degrees) {
    localPosition_ = p;
    localRotation_ = degrees;
    // One call for both values, so a listener is told once and never sees half a pose.
    MarkDirty();
}

const Affine2& Transform::localToWorldMatrix() const {
    if (worldDirty_) {
        const Affine2 local = Affine2::TRS(localPosition_.xy(), localRotation_, localScale_);
        world_ = parent_ != nullptr ? parent_->localToWorldMatrix() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

Vector3 Transform::position() const {
    const Vector2 p = localToWorldMatrix().Translation();
    float z = 0.0f;
    // Depth just adds up along the chain, untouched by rotation or scale: z 1 under a parent at z
    // 2 gives 3.
    for (const Transform* t = this; t != nullptr; t = t->parent_) z += t->localPosition_.z;
    return {p.x, p.y, z};
}

float Transform::rotation() const {
    // A root returns the stored angle as it is, so 450 stays 450.
    if (parent_ == nullptr) return localRotation_;
    return localToWorldMatrix().RotationDegrees();
}

void Transform::SetPosition(Vector3 p) {
    if (parent_ == nullptr) {
        localPosition_ = p;
    } else {
        const Vector2 local = parent_->localToWorldMatrix().Inverse().Apply(p.xy());
        float parentZ = 0.0f;
        for (const Transform* t = parent_; t != nullptr; t = t->parent_) parentZ += t->localPosition_.z;
        // The reverse of the sum in position(): for p.z 5 and ancestors adding up to 2, the local
        // z is 3.
        localPosition_ = {local.x, local.y, p.z - parentZ};
    }
    MarkDirty();
}

void Transform::SetRotation(float degrees) {
    // With the parent at 30, a target of 90 stores 60.
    localRotation_ = parent_ == nullptr ? degrees : degrees - parent_->rotation();
    MarkDirty();
}

void Transform::SetPositionAndRotation(Vector3 p, float degrees) {
    if (parent_ == nullptr) {
        localPosition_ = p;
        localRotation_ = degrees;
    } else {
        const Vector2 local = parent_->localToWorldMatrix().Inverse().Apply(p.xy());
        localPosition_ = {local.x, local.y, localPosition_.z};
        localRotation_ = degrees - parent_->rotation();
    }
    MarkDirty();
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    const Vector2 p = localToWorldMatrix().Apply(local.xy());
    return {p.x, p.y, local.z};
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Vector2 p = localToWorldMatrix().Inverse().Apply(world.xy());
    return {p.x, p.y, world.z};
}

Vector2 Transform::TransformDirection(Vector2 local) const { return localToWorldMatrix().ApplyVector(local); }

void Transform::SetInterpolated(bool on) {
    if (on == interpolated_) return;
    interpolated_ = on;
    // Old snapshots are dropped, so RenderMatrix uses the actual pose until SnapshotCurrent has
    // run.
    haveSnapshot_ = false;
    owner_->scene().SetTransformInterpolated(this, on);
}

Transform::Pose Transform::WorldPose() const {
    const Affine2& m = localToWorldMatrix();
    return {m.Translation(), m.RotationDegrees()};
}

void Transform::SnapshotPrevious() {
    previous_ = WorldPose();
    if (!haveSnapshot_) current_ = previous_;
}

void Transform::SnapshotCurrent() {
    current_ = WorldPose();
    haveSnapshot_ = true;
}

Affine2 Transform::RenderMatrix() const {
    const Scene& scene = owner_->scene();
    // The first call in a render frame settles the matrix; a later move shows once the frame id
    // changes.
    if (renderFrame_ == scene.renderFrameId()) return render_;
    renderFrame_ = scene.renderFrameId();
    if (interpolated_) {
        // An unmoved transform yields exactly the floats stored in current_, so strict equality is
        // enough to detect a move.
        const Pose actual = WorldPose();
        // Anything moved outside a fixed step (a teleport, a reset) is drawn where it is.
        if (!haveSnapshot_ || !(actual == current_)) {
            render_ = localToWorldMatrix();
        } else {
            const float alpha = scene.interpolationAlpha();
            // From x 0 to x 10 with alpha 0.25 this draws at 2.5.
            const Vector2 p = Vector2::Lerp(previous_.position, current_.position, alpha);
            const float r = Mathf::LerpAngle(previous_.rotation, current_.rotation, alpha);
            render_ = Affine2::TRS(p, r, localToWorldMatrix().Scale());
        }
    } else {
        const Affine2 local = Affine2::TRS(localPosition_.xy(), localRotation_, localScale_);
        // Goes through the parent's render matrix, not its world matrix, so children stay attached
        // to a blended parent.
        render_ = parent_ != nullptr ? parent_->RenderMatrix() * local : local;
    }
    return render_;
}

}  // namespace engine
