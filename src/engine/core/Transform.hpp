#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Affine2.hpp"
#include "engine/core/Vector2.hpp"
#include "engine/core/Vector3.hpp"

namespace engine {

class GameObject;

// Told when a transform's world pose was changed by something other than the
// simulation itself (a body then teleports to follow its transform).
class TransformListener {
public:
    virtual ~TransformListener() = default;
    virtual void OnTransformChanged() = 0;
};

// Position, rotation (degrees, counter-clockwise) and scale relative to the parent,
// with the world pose derived lazily. Children keep their order.
class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    // Keeps the local pose unless worldPositionStays is set.
    void SetParent(Transform* newParent, bool worldPositionStays = false);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // Direct child with that name, or a "A/B/C" path of direct children.
    Transform* Find(std::string_view path) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const Transform* ancestor) const;
    Transform* root();
    // Changes whenever a child is added, removed or reordered anywhere beneath this
    // transform, so caches of a subtree's order (a UI canvas) can tell when to rebuild.
    uint32_t subtreeVersion() const { return subtreeVersion_; }

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees);
    Vector3 localEulerAngles() const { return {0.0f, 0.0f, localRotation_}; }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(e.z); }
    Vector2 localScale() const { return localScale_; }
    void SetLocalScale(Vector2 s);
    void SetLocalPose(Vector3 p, float degrees);

    Vector3 position() const;
    void SetPosition(Vector3 p);
    float rotation() const;
    void SetRotation(float degrees);
    Vector3 eulerAngles() const { return {0.0f, 0.0f, rotation()}; }
    void SetPositionAndRotation(Vector3 p, float degrees);
    Vector2 lossyScale() const { return localToWorldMatrix().Scale(); }
    const Affine2& localToWorldMatrix() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector2 TransformDirection(Vector2 local) const;
    Vector2 right() const { return TransformDirection({1, 0}).Normalized(); }
    Vector2 up() const { return TransformDirection({0, 1}).Normalized(); }

    // Drawing between two fixed steps blends the last two simulated poses of
    // transforms marked here (bodies, the camera rig); everything below them follows.
    void SetInterpolated(bool on);
    bool interpolated() const { return interpolated_; }
    Affine2 RenderMatrix() const;
    Vector2 RenderPosition() const { return RenderMatrix().Translation(); }

    void SetListener(TransformListener* listener) { listener_ = listener; }
    TransformListener* listener() const { return listener_; }

private:
    friend class Scene;
    struct Pose {
        Vector2 position;
        float rotation = 0.0f;
        bool operator==(const Pose&) const = default;
    };

    void MarkDirty();
    Pose WorldPose() const;
    void SnapshotPrevious();
    void SnapshotCurrent();
    void DetachFromParent();
    void NoteChildrenChanged();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint32_t subtreeVersion_ = 0;
    Vector3 localPosition_;
    float localRotation_ = 0.0f;
    Vector2 localScale_{1.0f, 1.0f};
    mutable Affine2 world_;
    mutable bool worldDirty_ = true;
    TransformListener* listener_ = nullptr;

    bool interpolated_ = false;
    bool haveSnapshot_ = false;
    Pose previous_;
    Pose current_;
    mutable Affine2 render_;
    mutable uint64_t renderFrame_ = ~0ull;
};

}  // namespace engine
