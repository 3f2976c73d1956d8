/*
 * Plays a child's touches into the input layer, one frame at a time. Gestures are queued as
 * single-frame entries in m_plan, and Step performs one per call. Beside that queue a resting
 * thumb and stray taps run on their own frame timers, with fingers of their own, so they can
 * overlap a drag. One random generator feeds everything, which makes the order of calls part of
 * what a seed reproduces.
 */
#include "game/debug/ChildHand.h"

#include "engine/input/Input.h"
#include "engine/platform/Display.h"
#include "engine/ui/UICamera.h"

#include <algorithm>
#include <cmath>

namespace wr {

namespace {

// A 10-inch 4:3 screen is 8 by 6 inches.
constexpr float kTabletHeightMm = 6 * 25.4f;

// How often, in frames, the thumb comes to rest and for how long it stays; how often a stray tap
// comes. A child does these every half minute or so, not every few seconds.
constexpr int kThumbEveryMin = 1200, kThumbEveryMax = 3600;
constexpr int kThumbRestMin = 120, kThumbRestMax = 480;
constexpr int kStrayEveryMin = 900, kStrayEveryMax = 2700;

float Width() { return static_cast<float>(Display::GetWidth()); }
float Height() { return static_cast<float>(Display::GetHeight()); }

}  // namespace

// The lower bound is halved for the first event only, so a short run sees one sooner.
ChildHand::ChildHand(uint32_t seed) : m_rng(seed) {
    m_thumbNext = std::uniform_int_distribution<int64_t>(kThumbEveryMin / 2, kThumbEveryMax)(m_rng);
    m_strayNext = std::uniform_int_distribution<int64_t>(kStrayEveryMin / 2, kStrayEveryMax)(m_rng);
}

// Scales by height alone: 1524 pixels over 152.4 mm gives 10 pixels per mm.
float ChildHand::PixelsPerMm() { return Height() / kTabletHeightMm; }

Vec2 ChildHand::Aim(Vec2 target) {
    std::uniform_real_distribution<float> u(0, 1);
    // The square root spreads the misses evenly over the disc's area; without it they would crowd
    // the centre. A draw of 0.25 lands at half the radius.
    const float r = kAimMm * PixelsPerMm() * std::sqrt(u(m_rng));
    const float a = u(m_rng) * 6.2831853f;
    return target + Vec2{r * std::cos(a), r * std::sin(a)};
}

// Takes four frames: down, two held, up.
void ChildHand::Tap(Vec2 at, int finger) {
    m_plan.push_back({Touch::Down, at, finger});
    m_plan.push_back({Touch::Wait, at, finger});
    m_plan.push_back({Touch::Wait, at, finger});
    m_plan.push_back({Touch::Up, at, finger});
}

void ChildHand::Rest(int frames) {
    for (int i = 0; i < frames; ++i) m_plan.push_back({Touch::Wait, {}});
}

void ChildHand::BackKey() { m_plan.push_back({Touch::Back, {}}); }

void ChildHand::Drag(Vec2 from, Vec2 to, float seconds) {
    std::uniform_real_distribution<float> jitter(-4.0f, 4.0f), phase(0.0f, 6.28f);
    // Counts 60 frames to the second, so 0.4 s becomes 24 moves; very short drags still get 6.
    const int frames = std::max(6, static_cast<int>(seconds * 60));
    const Vec2 along = to - from;
    const float length = along.Length();
    // Unit vector across the path, for the wobble. A drag of no length gets a fixed direction
    // instead of a division by zero.
    const Vec2 side = length > 0 ? Vec2{-along.y / length, along.x / length} : Vec2{0, 1};
    const float wobblePhase = phase(m_rng);
    m_plan.push_back({Touch::Down, from});
    m_plan.push_back({Touch::Wait, from});
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        // Quick at first, careful near the end; a hand that wobbles less as it arrives.
        const float eased = 1 - (1 - t) * (1 - t);
        const float wobble = std::sin(t * 9.0f + wobblePhase) * 14.0f * (1 - t);
        Vec2 p = from + along * eased + side * wobble;
        // The last point gets no jitter, and there the easing is 1 and the wobble 0, so the finger
        // arrives exactly at `to`.
        if (i < frames) p = p + Vec2{jitter(m_rng), jitter(m_rng)};
        m_plan.push_back({Touch::Move, p});
    }
    Rest(4);
    m_plan.push_back({Touch::Up, to});
}

// Emptying the plan also discards the queued lift, so a held kFinger is lifted here, at its last
// known position. Thumb and stray tap keep their own timers.
void ChildHand::Clear() {
    m_plan.clear();
    if (m_down) Input::InjectFingerUp(kFinger, m_downAt);
    m_down = false;
}

// Tries up to 12 random points and takes the first that the UI raycast does not hit. On failure
// `out` is left unchanged.
bool ChildHand::FreeSpot(Vec2& out, bool edge) {
    std::uniform_real_distribution<float> x(0, Width()), y(0, Height()), edgeY(Height() * 0.25f, Height() * 0.75f),
        inset(2, std::max(3.0f, 3 * PixelsPerMm()));
    for (int tries = 0; tries < 12; ++tries) {
        Vec2 p;
        if (edge) {
            const float in = inset(m_rng);
            p = {m_rng() % 2 ? in : Width() - in, edgeY(m_rng)};
        } else {
            p = {x(m_rng), y(m_rng)};
        }
        if (!UICamera::RaycastAll(p)) {
            out = p;
            return true;
        }
    }
    return false;
}

// m_thumbUp is the frame at which to lift, negative while the thumb is up. Down at frame 1000 with
// a rest of 200, it lifts at 1200, and the next pause is drawn then.
void ChildHand::StepThumb() {
    if (m_thumbUp >= 0) {
        if (m_frame < m_thumbUp) return;
        Input::InjectFingerUp(kThumb, m_thumbAt);
        m_thumbUp = -1;
        m_thumbNext = m_frame + std::uniform_int_distribution<int64_t>(kThumbEveryMin, kThumbEveryMax)(m_rng);
        return;
    }
    if (m_frame < m_thumbNext) return;
    if (!FreeSpot(m_thumbAt, true)) {
        // No free spot: look again in 60 frames rather than raycasting every frame.
        m_thumbNext = m_frame + 60;
        return;
    }
    Input::InjectFingerDown(kThumb, m_thumbAt);
    m_thumbUp = m_frame + std::uniform_int_distribution<int64_t>(kThumbRestMin, kThumbRestMax)(m_rng);
    ++m_thumbRests;
}

void ChildHand::StepStray() {
    if (m_strayUp >= 0) {
        if (m_frame < m_strayUp) return;
        Input::InjectFingerUp(kStray, m_strayAt);
        m_strayUp = -1;
        m_strayNext = m_frame + std::uniform_int_distribution<int64_t>(kStrayEveryMin, kStrayEveryMax)(m_rng);
        return;
    }
    if (m_frame < m_strayNext) return;
    if (!FreeSpot(m_strayAt, false)) {
        m_strayNext = m_frame + 60;
        return;
    }
    Input::InjectFingerDown(kStray, m_strayAt);
    m_strayUp = m_frame + 3;
    ++m_strayTaps;
}

void ChildHand::Step(bool thumb, bool strayTaps) {
    // Both timers compare against this count, so it advances even when nothing is queued.
    ++m_frame;
    // A thumb that is down is lifted in time even where it could not go down.
    if (thumb || m_thumbUp >= 0) StepThumb();
    if (strayTaps || m_strayUp >= 0) StepStray();
    if (m_plan.empty()) return;
    // Copied, because pop_front destroys the entry.
    const Touch t = m_plan.front();
    m_plan.pop_front();
    switch (t.kind) {
        case Touch::Down:
            Input::InjectFingerDown(t.finger, t.pos);
            if (t.finger == kFinger) m_down = true, m_downAt = t.pos;
            break;
        case Touch::Move:
            Input::InjectFingerMove(t.finger, t.pos);
            if (t.finger == kFinger) m_downAt = t.pos;
            break;
        case Touch::Up:
            Input::InjectFingerUp(t.finger, t.pos);
            if (t.finger == kFinger) m_down = false;
            break;
        case Touch::Back:
            Input::InjectBackKey();
            break;
        case Touch::Wait:
            break;
    }
}

}  // namespace wr
