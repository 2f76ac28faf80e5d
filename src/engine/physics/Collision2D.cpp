/*
 * Follows the collider that was hit to its object and transform, giving null when no collider is
 * set.
 */
#include "engine/physics/Collision2D.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider2D.hpp"

namespace engine {

GameObject* Collision2D::gameObject() const { return collider != nullptr ? collider->gameObject() : nullptr; }

Transform* Collision2D::transform() const { return collider != nullptr ? collider->transform() : nullptr; }

}  // namespace engine
