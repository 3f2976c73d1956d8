/*
 * Drives a level's vehicle with one injected finger, judging by the vehicle's movement what to do
 * next. Step plays one queued touch of m_plan per frame, and only with the queue empty does it
 * look for trouble and choose a manoeuvre. The manoeuvres inject nothing themselves: they append
 * touches and set m_holding and m_fingerAt to what will be true once the plan has played out.
 * Their screen positions are worked out when the plan is made, not when it is played.
 */
#include "game/debug/DriveBot.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "game/drive/EPCar.h"
#include "game/drive/MS_Exp.h"

#include <algorithm>
#include <cmath>

namespace wr {

DriveBot::DriveBot(Options o) : m_o(o), m_rng(o.seed) {}

Vec2 DriveBot::AheadOf(const EPCar& car) const {
    // Well right of the vehicle, at half height: never on it, never on a corner button.
    const Camera* cam = Camera::GetMain();
    const float w = static_cast<float>(Display::GetWidth()), h = static_cast<float>(Display::GetHeight());
    const float x = cam ? cam->WorldToScreenPoint(car.GetTransform().GetPosition()).x : w * 0.5f;
    // On a screen 1000 wide, a vehicle at 300 gives 700, one at 600 gives 850, and one at 900 is
    // held to 980, inside the right edge.
    return {std::min(w - 20, std::max(x + w * 0.25f, w * 0.7f)), h * 0.45f};
}

Vec2 DriveBot::BodyOf(const EPCar& car) {
    // The middle of the body's biggest collider piece, where a tap surely lands on the body.
    const Camera* cam = Camera::GetMain();
    const SceneObject* body = car._Body.Get();
    Vec3 at = body ? body->GetTransform().GetPosition() : car.GetTransform().GetPosition();
    float biggest = 0;
    if (body)
        for (const PolygonCollider2D* poly : body->GetComponents<PolygonCollider2D>()) {
            Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
            poly->GetLocalBounds(lo, hi);
            const float area = (hi.x - lo.x) * (hi.y - lo.y);
            // A piece without points has no mean and would divide by zero below.
            if (area <= biggest || poly->points.empty()) continue;
            Vec2 mean{};
            for (Vec2 q : poly->points) mean += q;
            mean = mean / static_cast<float>(poly->points.size());
            biggest = area;
            at = Vec3(body->GetTransform().TransformPoint(mean));
        }
    Vec2 p = cam ? cam->WorldToScreenPoint(at).GetXY() : Vec2{};
    if (m_o.aimPx > 0) {
        std::uniform_real_distribution<float> u(0, 1);
        // The square root spreads the taps evenly over the disc: a draw of 0.25 gives half the
        // radius, which encloses a quarter of the area. Without it they would crowd the middle.
        const float r = m_o.aimPx * std::sqrt(u(m_rng)), a = u(m_rng) * 6.2831853f;
        p = p + Vec2{r * std::cos(a), r * std::sin(a)};
    }
    return p;
}

Vec2 DriveBot::BehindOf(const EPCar& car) const {
    const Camera* cam = Camera::GetMain();
    const float w = static_cast<float>(Display::GetWidth()), h = static_cast<float>(Display::GetHeight());
    const float x = cam ? cam->WorldToScreenPoint(car.GetTransform().GetPosition()).x : w * 0.5f;
    // On a screen 1000 wide, a vehicle at 400 gives 200, one at 700 gives 300, and one at 100 is
    // held to 20, inside the left edge.
    return {std::max(20.0f, std::min(x - w * 0.2f, w * 0.3f)), h * 0.45f};
}

// The lift is injected at once, not queued, so it does not depend on another Step; the plan is
// dropped so that no touch follows it.
void DriveBot::Release() {
    if (!m_holding) return;
    m_holding = false;
    m_plan.clear();
    Input::InjectFingerUp(kFinger, m_fingerAt);
}

void DriveBot::Hold(const EPCar& car) {
    m_fingerAt = AheadOf(car);
    m_plan.push_back({Touch::Down, m_fingerAt});
    // Set as soon as the press is queued, so a manoeuvre planned next knows it has a finger to
    // lift.
    m_holding = true;
}

void DriveBot::TapVehicle(const EPCar& car) {
    ++m_hops;
    const Vec2 body = BodyOf(car);
    if (m_holding) m_plan.push_back({Touch::Up, m_fingerAt});
    m_plan.push_back({Touch::Wait, {}});
    m_plan.push_back({Touch::Down, body});
    m_plan.push_back({Touch::Wait, {}});
    m_plan.push_back({Touch::Up, body});
    // Time for the hop before the finger presses again. From a held finger the whole plan is 26
    // touches, one a frame.
    for (int i = 0; i < 20; ++i) m_plan.push_back({Touch::Wait, {}});
    m_holding = false;
    Hold(car);
}

void DriveBot::SlideLeft(const EPCar& car) {
    if (!m_holding) return Hold(car);
    const Vec2 from = m_fingerAt, to = BehindOf(car);
    // Moves of more than 5 pixels each, so the vehicle hears them.
    const int steps = 8;
    // Counting from 1 skips the point where the finger already is: from x 800 to 160 each move is
    // 80 pixels and the eighth lands on the target.
    for (int i = 1; i <= steps; ++i) m_plan.push_back({Touch::Move, from + (to - from) * (static_cast<float>(i) / steps)});
    const int stay = std::uniform_int_distribution<int>(20, 70)(m_rng);
    for (int i = 0; i < stay; ++i) m_plan.push_back({Touch::Wait, {}});
    const Vec2 back = AheadOf(car);
    for (int i = 1; i <= steps; ++i) m_plan.push_back({Touch::Move, to + (back - to) * (static_cast<float>(i) / steps)});
    // The next lift is injected at m_fingerAt, so it has to be where the last move ends.
    m_fingerAt = back;
}

void DriveBot::RunUp(const EPCar& car) {
    if (m_holding) m_plan.push_back({Touch::Up, m_fingerAt});
    m_plan.push_back({Touch::Wait, {}});
    m_plan.push_back({Touch::Down, BehindOf(car)});
    // Two to three seconds at 60 frames a second.
    const int back = std::uniform_int_distribution<int>(120, 180)(m_rng);
    for (int i = 0; i < back; ++i) m_plan.push_back({Touch::Wait, {}});
    m_plan.push_back({Touch::Up, BehindOf(car)});
    m_plan.push_back({Touch::Wait, {}});
    m_holding = false;
    Hold(car);
}

void DriveBot::Whim(const EPCar& car) {
    // Without playful the only whim is the moment without a finger.
    const int what = m_o.playful ? std::uniform_int_distribution<int>(0, 2)(m_rng) : 0;
    if (what == 1) return SlideLeft(car);
    if (what == 2) return TapVehicle(car);
    // A moment without a finger, then the finger is back.
    const int rest = std::uniform_int_distribution<int>(20, 80)(m_rng);
    if (m_holding) m_plan.push_back({Touch::Up, m_fingerAt});
    for (int i = 0; i < rest; ++i) m_plan.push_back({Touch::Wait, {}});
    m_holding = false;
    Hold(car);
}

void DriveBot::Step() {
    MS_Exp* level = MS_Exp::Current();
    EPCar* car = level ? level->_EPCar.Get() : nullptr;
    // Until the level is ready neither the clock nor the plan advances.
    if (!car || !car->_Rigidbody || !level->IsReady()) return;
    const float dt = Time::GetDeltaTime();
    m_seconds += dt;
    if (!m_finished && car->GetAction() == CarAction::Arrive) {
        m_finished = true;
        m_finishSec = m_seconds;
    }
    if (!m_plan.empty()) {
        const Touch t = m_plan.front();
        m_plan.pop_front();
        if (t.kind == Touch::Down) Input::InjectFingerDown(kFinger, t.pos);
        if (t.kind == Touch::Move) Input::InjectFingerMove(kFinger, t.pos);
        if (t.kind == Touch::Up) Input::InjectFingerUp(kFinger, t.pos);
        // Returning here keeps the stuck, roof and control timers still while a manoeuvre plays.
        return;
    }
    if (m_finished) {
        Release();
        return;
    }
    if (!m_started) {
        m_waited += dt;
        if (m_waited < kFirstTouchSec) return;
        m_started = true;
        // A time on the m_seconds clock, which has run since the vehicle arrived, not a delay from
        // now.
        m_nextLetGo = std::uniform_real_distribution<float>(6, 12)(m_rng);
        Hold(*car);
        return;
    }
    const float x = car->GetTransform().GetLocalPosition().x;
    if (m_freshHeadway) {
        // Headway counts from where the last manoeuvre left the vehicle.
        m_freshHeadway = false;
        m_bestX = x;
        m_sinceHeadway = 0;
    }
    // m_bestX moves only in jumps of more than headwayUnits: with 30 and a best of 100, x = 120
    // changes nothing and x = 131 counts. Rocking on the spot therefore still ends as stuck.
    if (x > m_bestX + m_o.headwayUnits) {
        // Real headway restarts the alternation, so the next time it is stuck begins with a hop.
        m_stuck = 0;
        m_bestX = x;
        m_sinceHeadway = 0;
    } else {
        m_sinceHeadway += dt;
    }
    // Whole turns are taken out first: 350 degrees becomes 10, and 200 becomes 160, which is past
    // the default roofDeg of 120.
    const float turn = std::fabs(std::remainder(car->GetTransform().GetRotationDeg(), 360.0f));
    m_onRoof = turn > m_o.roofDeg ? m_onRoof + dt : 0;
    if (m_sinceHeadway >= m_o.stuckSec || m_onRoof >= 0.5f) {
        // Every other time a playful child backs up for a run-up instead: a vehicle sitting on
        // an edge is not freed by hopping on the spot.
        const bool runUp = m_o.playful && m_onRoof < 0.5f && ++m_stuck % 2 == 0;
        m_sinceHeadway = 0;
        m_onRoof = 0;
        m_bestX = x;
        // A run-up ends further back. With a best of 500 and the vehicle left at 300, it would
        // have to pass 530 to count as moving, so the next look starts from where it stands.
        m_freshHeadway = m_o.playful;
        if (runUp)
            RunUp(*car);
        else
            TapVehicle(*car);
        return;
    }
    // Another finger went down or up (a thumb, a stray tap): the vehicle no longer drives
    // forward although this finger is held. A child notices and presses again.
    const bool driving = car->ControlState == CarControlState::PlayerControl && car->GetAction() == CarAction::Forward;
    // A single frame of driving clears the count, so only an unbroken half second leads to a new
    // press.
    m_noControl = m_o.playful && m_holding && !driving ? m_noControl + dt : 0;
    if (m_noControl >= 0.5f) {
        m_noControl = 0;
        m_plan.push_back({Touch::Up, m_fingerAt});
        m_plan.push_back({Touch::Wait, {}});
        m_holding = false;
        Hold(*car);
        return;
    }
    if (m_o.letGo && m_seconds >= m_nextLetGo) {
        m_nextLetGo = m_seconds + std::uniform_real_distribution<float>(6, 14)(m_rng);
        Whim(*car);
    }
}

}  // namespace wr
