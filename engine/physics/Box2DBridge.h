#pragma once
// Small conversions between our types and Box2D's, shared by the physics sources.

#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

namespace wr::detail {

inline b2Vec2 B2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 V2(b2Vec2 v) { return {v.x, v.y}; }
/// Every fixture we make carries its collider.
inline Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

}  // namespace wr::detail
