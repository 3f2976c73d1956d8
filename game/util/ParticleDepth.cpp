/*
 * Copies the sprite's sorting layer and order to the particle system once, in Start; later changes
 * to the sprite are not followed. Without both components nothing happens.
 */
#include "game/util/ParticleDepth.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace wr {

WR_REGISTER_COMPONENT(ParticleDepth) {}

ParticleDepth::ParticleDepth() {
    wantsUpdate = false;
    wantsFixedUpdate = false;
    wantsLateUpdate = false;
}

void ParticleDepth::Start() {
    auto* particles = GetComponent<ParticleSystem>();
    auto* sprite = GetComponent<SpriteRenderer>();
    if (!particles || !sprite) return;
    particles->sortingLayerName = sprite->sortingLayerName;
    particles->sortingOrder = sprite->sortingOrder;
}

}  // namespace wr
