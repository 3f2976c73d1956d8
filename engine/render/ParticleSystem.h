#pragma once
// A particle emitter drawn as sprites of an atlas. It simulates in Update with game time (so a
// time scale of 0 freezes it); positions, velocities and sizes are world units.
// Each system has its own random generator, so effects never shift the game's random numbers.

#include "engine/core/Enum.h"
#include "engine/render/Atlas.h"
#include "engine/render/Drawable.h"

#include <random>
#include <string>
#include <vector>

namespace wr {

WR_ENUM(ParticleSpace, Local, World)

struct Particle {
    Vec2 position;  ///< world units, in the system's simulation space
    Vec2 velocity;  ///< world units per second, same space
    float rotationDeg = 0;
    float angularVelocityDeg = 0;
    float startSize = 0.1f;   ///< world units
    float startLifetime = 1;  ///< seconds
    float remainingLifetime = 1;
    Color startColor = Color::White();
    /// 0 at birth, 1 at death.
    float Age01() const { return startLifetime > 0 ? 1 - remainingLifetime / startLifetime : 1; }
};

class ParticleSystem : public Renderer {
    WR_COMPONENT(ParticleSystem, Renderer)

public:
    ParticleSystem();

    AtlasRef atlas;
    std::string spriteName;
    float duration = 5;  ///< seconds of one emission cycle
    bool loop = true;
    bool playOnAwake = true;
    float startDelay = 0;       ///< seconds before the first emission
    float startLifetime = 1;    ///< seconds
    float startSpeed = 1;       ///< world units per second
    float startSize = 0.1f;     ///< world units
    float startSizeRandom = 0;  ///< start size varies by up to ± this fraction
    Color startColor = Color::White();
    float startRotationRange = 0;  ///< start rotation is random in ± this many degrees
    float angularVelocityDeg = 0;  ///< spin, degrees per second
    float gravityModifier = 0;     ///< multiplies 9.81 units/s² downwards
    float emissionRate = 10;       ///< particles per second while playing
    int burstCount = 0;            ///< particles emitted at once when a cycle starts
    int maxParticles = 200;
    float shapeAngleDeg = 25;  ///< emission cone half-angle around the object's up axis
    float shapeRadius = 0;     ///< particles start within this distance of the centre
    float endSizeScale = 1;    ///< size multiplier reached at the end of a life
    bool fadeOut = true;       ///< alpha falls to 0 over a life
    ParticleSpace simulationSpace = ParticleSpace::World;
    uint32_t randomSeed = 0;  ///< 0: derived from the creation order

    void Play();
    /// Stops emitting; live particles finish their lives.
    void Stop();
    /// Removes every live particle.
    void Clear();
    /// Emits n particles now (also while stopped).
    void Emit(int n);
    /// Advances the simulation by dt seconds (Update calls it with the game's frame time).
    void Simulate(float dtSec);

    bool IsPlaying() const { return m_playing; }
    bool IsEmitting() const { return m_playing && m_cycleTime >= startDelay; }
    bool IsAlive() const { return m_playing || !m_particles.empty(); }
    int GetParticleCount() const { return static_cast<int>(m_particles.size()); }
    /// Live particles; code may change them (velocities, colours) between frames.
    std::vector<Particle>& GetLiveParticles() { return m_particles; }
    int GetParticles(std::vector<Particle>& out) const;
    void SetParticles(const std::vector<Particle>& in);

    void Awake() override;
    void CheckAssets(std::vector<std::string>& problems) const override;
    void Update() override;
    bool WorldBounds(Rect2& out) const override;
    void Draw(DrawContext& ctx) override;

private:
    float Rand(float lo, float hi);
    Affine2 SpaceToWorld() const;
    std::vector<Particle> m_particles;
    bool m_playing = false;
    float m_cycleTime = 0;
    float m_emitDebt = 0;
    bool m_burstDone = false;
    std::mt19937 m_rng;
    bool m_seeded = false;
};

}  // namespace wr
