#pragma once
// The hands of the child that --autoplay plays as. A tap lands within kAimMm of what it aims at,
// measured at a 10-inch tablet's scale; a drag follows a wobbly path that calms as it arrives.
// Now and then a thumb rests on the edge of the screen (a second finger held down for a while)
// and a stray tap lands somewhere, always where nothing would take the child out of the round
// (no button under it). Every touch goes through the real input layer.

#include "engine/core/Math.h"

#include <cstdint>
#include <deque>
#include <random>

namespace wr {

class ChildHand {
public:
    explicit ChildHand(uint32_t seed);

    /// The farthest a tap lands from its aim.
    static constexpr float kAimMm = 10;
    /// Screen pixels per millimetre: the screen's height is taken as a 10-inch 4:3 tablet's
    /// (152.4 mm), whatever the aspect, because the game lays itself out by the height.
    static float PixelsPerMm();

    /// Where a tap aimed at target lands: anywhere within kAimMm, evenly over the disc.
    Vec2 Aim(Vec2 target);

    /// The pointing finger's plan, one queued touch played per frame. Positions are where the
    /// finger lands, aimed already.
    void Tap(Vec2 at, int finger = kFinger);
    /// Down, a wobbly path over `seconds`, a short rest, up.
    void Drag(Vec2 from, Vec2 to, float seconds);
    void Rest(int frames);
    void BackKey();
    bool Busy() const { return !m_plan.empty(); }
    /// A new screen: the plan is dropped and a finger still down is lifted.
    void Clear();

    /// One frame: the next touch of the plan, then the thumb and the stray taps when the screen
    /// takes them.
    void Step(bool thumb, bool strayTaps);

    std::mt19937& Rng() { return m_rng; }
    int StrayTaps() const { return m_strayTaps; }
    int ThumbRests() const { return m_thumbRests; }

    /// The pointing finger, the resting thumb, the finger of stray taps, and the one that answers
    /// a question while the pointing finger drives.
    static constexpr int kFinger = 0, kThumb = 1, kStray = 2, kAnswer = 3;

private:
    struct Touch {
        enum Kind { Down, Move, Up, Wait, Back } kind;
        Vec2 pos;
        int finger = kFinger;
    };
    void StepThumb();
    void StepStray();
    /// A point where a finger going down presses nothing; false when none was found.
    bool FreeSpot(Vec2& out, bool edge);

    std::mt19937 m_rng;
    std::deque<Touch> m_plan;
    bool m_down = false;
    Vec2 m_downAt;
    int64_t m_frame = 0;
    int64_t m_thumbNext = 0, m_thumbUp = -1;
    Vec2 m_thumbAt;
    int64_t m_strayNext = 0, m_strayUp = -1;
    Vec2 m_strayAt;
    int m_strayTaps = 0;
    int m_thumbRests = 0;
};

}  // namespace wr
