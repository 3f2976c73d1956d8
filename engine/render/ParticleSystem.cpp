/*
 * Emits, moves and draws short-lived sprites. Update passes the frame time to Simulate, which ages
 * and moves the live particles, removes the dead ones and then emits new ones through Emit while
 * the system plays. WorldBounds and Draw read the same particle list and map it through
 * SpaceToWorld, so in local space the particles follow the object and in world space they stay
 * where they were born. Play and Stop affect emission alone; particles already alive go on in
 * Simulate.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace wr {

WR_REGISTER_COMPONENT(ParticleSystem) {
    t.Field("atlas", &ParticleSystem::atlas)
        .Field("spriteName", &ParticleSystem::spriteName)
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startDelay", &ParticleSystem::startDelay)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startSizeRandom", &ParticleSystem::startSizeRandom)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("startRotationRange", &ParticleSystem::startRotationRange)
        .Field("angularVelocityDeg", &ParticleSystem::angularVelocityDeg)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("shapeAngleDeg", &ParticleSystem::shapeAngleDeg)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("endSizeScale", &ParticleSystem::endSizeScale)
        .Field("fadeOut", &ParticleSystem::fadeOut)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("randomSeed", &ParticleSystem::randomSeed);
    t.Message("Play", &ParticleSystem::Play).Message("Stop", &ParticleSystem::Stop).Message("Clear", &ParticleSystem::Clear);
}

ParticleSystem::ParticleSystem() { wantsUpdate = true; }

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

// Seeds the generator at the first call, so randomSeed has to be set before then and later changes
// have no effect. An empty or reversed range returns lo without drawing a number, so a setting of
// 0 also shifts the numbers that later calls get.
float ParticleSystem::Rand(float lo, float hi) {
    if (!m_seeded) {
        m_rng.seed(randomSeed ? randomSeed : static_cast<uint32_t>(GetSequence() * 2654435761u));
        m_seeded = true;
    }
    if (hi <= lo) return lo;
    return std::uniform_real_distribution<float>(lo, hi)(m_rng);
}

// Does nothing while already playing, so repeated calls do not restart the cycle. After a Stop it
// begins afresh, with the start delay and the burst again; live particles are kept.
void ParticleSystem::Play() {
    if (m_playing) return;
    m_playing = true;
    m_cycleTime = 0;
    m_emitDebt = 0;
    m_burstDone = false;
}

void ParticleSystem::Stop() { m_playing = false; }

void ParticleSystem::Clear() { m_particles.clear(); }

// World-space particles are stored in world coordinates already, so they get the identity matrix.
Affine2 ParticleSystem::SpaceToWorld() const {
    return simulationSpace == ParticleSpace::Local ? GetTransform().LocalToWorld() : Affine2{};
}

void ParticleSystem::Emit(int n) {
    if (n <= 0) return;
    if (m_particles.capacity() == 0) {
        // Room for the steady count (a burst and the lifetime's worth of a stream), so that the
        // frames of a running effect do not grow the list a step at a time.
        const float stream = std::max(0.0f, emissionRate) * std::max(0.0f, startLifetime);
        // With a rate of 10 per second, a lifetime of 1 second and no burst, this is 0 + 10 + 1 =
        // 11. The reserve is capped by maxParticles, as the list does not grow past that here.
        const int steady = std::max(0, burstCount) + static_cast<int>(std::ceil(stream)) + 1;
        m_particles.reserve(static_cast<size_t>(std::min(std::max(steady, n), std::max(0, maxParticles))));
    }
    const Affine2 local = GetTransform().LocalToWorld();
    const float baseDeg = GetTransform().GetRotationDeg() + 90;  // the object's up axis
    // Particles beyond maxParticles are dropped, not postponed. A negative maxParticles counts as
    // 0.
    for (int i = 0; i < n && static_cast<int>(m_particles.size()) < std::max(0, maxParticles); ++i) {
        Particle p;
        // In local space 90 degrees is the object's own up axis, and its rotation is added when
        // drawing. In world space the rotation must go in now, because the particle no longer
        // follows the object.
        const float dirDeg = (simulationSpace == ParticleSpace::Local ? 90 : baseDeg) + Rand(-shapeAngleDeg, shapeAngleDeg);
        const float dir = dirDeg * kDeg2Rad;
        // The square root spreads the particles evenly over the disc. Without it they would crowd
        // the centre: a draw of 0.25 gives half the radius, and the disc within that holds a
        // quarter of the area.
        const float r = shapeRadius > 0 ? shapeRadius * std::sqrt(Rand(0, 1)) : 0;
        const float a = Rand(0, 2 * kPi);
        const Vec2 offset{std::cos(a) * r, std::sin(a) * r};
        if (simulationSpace == ParticleSpace::Local) {
            p.position = offset;
        } else {
            p.position = local.Apply({0, 0}) + offset;
        }
        p.velocity = Vec2{std::cos(dir), std::sin(dir)} * startSpeed;
        // With startSize 0.1 and startSizeRandom 0.2 the size lies between 0.08 and 0.12.
        p.startSize = startSize * (1 + Rand(-startSizeRandom, startSizeRandom));
        p.startLifetime = p.remainingLifetime = startLifetime;
        p.startColor = startColor;
        p.rotationDeg = Rand(-startRotationRange, startRotationRange);
        p.angularVelocityDeg = angularVelocityDeg;
        m_particles.push_back(p);
    }
}

// Existing particles are moved before new ones are emitted, so a newborn is first drawn at its
// start position with its full lifetime. A dt of zero or less changes nothing.
void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    const Vec2 gravity{0, -9.81f * gravityModifier};
    for (Particle& p : m_particles) {
        p.remainingLifetime -= dt;
        // Velocity changes before position, so the new velocity already counts in this step. With
        // gravityModifier 1 and dt 0.1, a particle at rest gets -0.981 units per second and moves
        // by -0.0981.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.rotationDeg += p.angularVelocityDeg * dt;
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.remainingLifetime <= 0; });

    if (!m_playing) return;
    m_cycleTime += dt;
    if (m_cycleTime < startDelay) return;
    if (!m_burstDone) {
        m_burstDone = true;
        Emit(burstCount);
    }
    // Carries the fraction of a particle over to the next step; otherwise a low rate would emit
    // nothing. At 10 per second and dt 0.016 each step adds 0.16, so the seventh step reaches
    // 1.12, emits one and keeps 0.12.
    m_emitDebt += std::max(0.0f, emissionRate) * dt;
    const int n = static_cast<int>(m_emitDebt);
    m_emitDebt -= static_cast<float>(n);
    Emit(n);
    if (m_cycleTime >= startDelay + duration) {
        if (loop) {
            // Goes back to the end of the delay, not to 0, so the delay is waited out once per
            // Play. With a delay of 1 and a duration of 5, the cycle ends at 6 and restarts at 1;
            // its burst comes with the next step.
            m_cycleTime = startDelay;
            m_burstDone = false;
        } else {
            m_playing = false;
        }
    }
}

void ParticleSystem::Update() { Simulate(Time::GetDeltaTime()); }

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    out = m_particles;
    return static_cast<int>(out.size());
}

// Replaces the list as given, even beyond maxParticles. Emit then adds nothing until the count
// falls below the limit.
void ParticleSystem::SetParticles(const std::vector<Particle>& in) { m_particles = in; }

bool ParticleSystem::WorldBounds(Rect2& out) const {
    if (m_particles.empty()) return false;
    const Affine2 m = SpaceToWorld();
    out = Rect2{};
    float maxSize = 0;
    for (const Particle& p : m_particles) {
        out.Encapsulate(m.Apply(p.position));
        // The size runs between startSize and startSize * endSizeScale over a life, so the larger
        // of the two is taken. The box is grown by it because the positions are particle centres.
        maxSize = std::max(maxSize, p.startSize * std::max(1.0f, endSizeScale));
    }
    const Vec2 pad{maxSize, maxSize};
    out.min -= pad;
    out.max += pad;
    return true;
}

void ParticleSystem::Draw(DrawContext& ctx) {
    // Without a texture or a matching sprite nothing is drawn and nothing is reported here;
    // CheckAssets names a missing sprite.
    if (!atlas || !atlas->texture) return;
    const AtlasSprite* s = atlas->Find(spriteName);
    if (!s) return;
    const float tw = static_cast<float>(atlas->texture->GetWidth()), th = static_cast<float>(atlas->texture->GetHeight());
    // Atlas pixels become fractions of the texture: a sprite at x 64, 32 wide, in a texture 256
    // wide gives 0.25 to 0.375.
    const float u0 = static_cast<float>(s->x) / tw, u1 = static_cast<float>(s->x + s->w) / tw;
    const float v0 = static_cast<float>(s->y) / th, v1 = static_cast<float>(s->y + s->h) / th;
    // The particle size is the height of the quad, and the width follows the sprite's shape. A 32
    // x 64 sprite at size 0.1 is drawn 0.05 wide and 0.1 high.
    const float aspect = s->h > 0 ? static_cast<float>(s->w) / static_cast<float>(s->h) : 1;
    const Affine2 space = ctx.worldToPixels * SpaceToWorld();
    const Color mat = GetMaterialColor();
    ctx.SetClip(nullptr);
    for (const Particle& p : m_particles) {
        const float age = p.Age01();
        Color c = p.startColor * mat;
        // Fades linearly: a quarter of the way through its life a particle has 75% of its alpha.
        if (fadeOut) c.a *= 1 - age;
        if (c.a <= 0) continue;
        const float size = p.startSize * math::Lerp(1, endSizeScale, age);
        const float hw = size * 0.5f * aspect, hh = size * 0.5f;
        const Vec2 corners[4] = {{-hw, -hh}, {-hw, hh}, {hw, hh}, {hw, -hh}};
        const Affine2 m = space * Affine2::Trs(p.position, p.rotationDeg, {1, 1});
        ctx.Quad(atlas->texture.get(), GetBlend(), m, corners, u0, v0, u1, v1, ToSdlColor(c));
    }
}

void ParticleSystem::CheckAssets(std::vector<std::string>& problems) const {
    // An empty sprite name is not reported as a problem.
    if (atlas && !spriteName.empty() && !atlas->Find(spriteName))
        problems.push_back("ParticleSystem.spriteName: atlas \"" + atlas.name + "\" has no sprite \"" + spriteName + "\"");
}

}  // namespace wr
