#pragma once
// The child's finger in a driving level, for --autoplay and the per-vehicle tests: it holds a
// finger right of the vehicle and, whenever the vehicle has made no headway for 3 s or lies on its
// roof, lifts it, taps the vehicle (a hop) and holds again. With `letGo` it also lifts the finger
// now and then for a moment, the way a child does; with `playful` it sometimes slides the finger
// left of the vehicle for a moment or taps the vehicle just for fun, and presses again when
// something else (another finger, a thumb) has taken the vehicle's control away; stuck, it hops
// and backs up for a run-up in turn. It works through
// the real input layer.

#include "engine/core/Math.h"

#include <deque>
#include <random>

namespace wr {

class EPCar;

class DriveBot {
public:
    struct Options {
        bool letGo = false;
        uint32_t seed = 1;
        /// No headway (level units) for this long is stuck.
        float stuckSec = 3;
        float headwayUnits = 30;
        /// Turned further than this (degrees) for half a second is on its roof.
        float roofDeg = 120;
        /// Now and then slide left of the vehicle, or tap it; press again when control is lost.
        bool playful = false;
        /// Taps on the vehicle land within this many screen pixels of its middle.
        float aimPx = 0;
    };
    explicit DriveBot(Options o);

    /// One frame: looks at the vehicle and injects the next touch. Call once a frame while the
    /// level is shown.
    void Step();

    /// Lifts the finger if it is down (the level is going).
    void Release();

    /// The finger goes down this long after the vehicle has arrived: the level fades in first.
    static constexpr float kFirstTouchSec = 0.5f;

    /// Taps on the vehicle: the hops of a stuck vehicle and the playful ones.
    int Hops() const { return m_hops; }
    /// Seconds of game time since the vehicle arrived in the level.
    float Seconds() const { return m_seconds; }
    /// True once the vehicle has reached the finish.
    bool Finished() const { return m_finished; }
    float FinishSeconds() const { return m_finishSec; }

    static constexpr int kFinger = 0;

private:
    struct Touch {
        enum Kind { Down, Move, Up, Wait } kind;
        Vec2 pos;
    };
    void Hold(const EPCar& car);
    /// Lift the driving finger if it is down, tap the vehicle, hold again.
    void TapVehicle(const EPCar& car);
    /// Slide the finger left of the vehicle, keep it there a moment, slide back.
    void SlideLeft(const EPCar& car);
    /// Drive backward for two or three seconds, then forward again.
    void RunUp(const EPCar& car);
    /// One of the child's whims: a moment without a finger, a slide left or a tap on the vehicle.
    void Whim(const EPCar& car);
    Vec2 AheadOf(const EPCar& car) const;
    Vec2 BehindOf(const EPCar& car) const;
    Vec2 BodyOf(const EPCar& car);

    Options m_o;
    std::mt19937 m_rng;
    std::deque<Touch> m_plan;
    bool m_holding = false;
    bool m_started = false;
    float m_waited = 0;
    float m_seconds = 0;
    float m_bestX = -1e9f;
    float m_sinceHeadway = 0;
    float m_onRoof = 0;
    float m_nextLetGo = 0;
    float m_noControl = 0;
    int m_stuck = 0;
    bool m_freshHeadway = false;
    Vec2 m_fingerAt;
    int m_hops = 0;
    bool m_finished = false;
    float m_finishSec = 0;
};

}  // namespace wr
