#include "game/debug/DriveBot.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "game/drive/EPCar.h"
#include "game/drive/MS_Exp.h"

#include <cmath>

namespace wr {

DriveBot::DriveBot(Options o) : m_o(o), m_rng(o.seed) {}

Vec2 DriveBot::AheadOf(const EPCar& car) const {
    // Well right of the vehicle, at half height: never on it, never on a corner button.
    const Camera* cam = Camera::GetMain();
    const float w = static_cast<float>(Display::GetWidth()), h = static_cast<float>(Display::GetHeight());
    const float x = cam ? cam->WorldToScreenPoint(car.GetTransform().GetPosition()).x : w * 0.5f;
    return {std::min(w - 20, std::max(x + w * 0.25f, w * 0.7f)), h * 0.45f};
}

Vec2 DriveBot::BodyOf(const EPCar& car) const {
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
            if (area <= biggest || poly->points.empty()) continue;
            Vec2 mean{};
            for (Vec2 q : poly->points) mean += q;
            mean = mean / static_cast<float>(poly->points.size());
            biggest = area;
            at = Vec3(body->GetTransform().TransformPoint(mean));
        }
    return cam ? cam->WorldToScreenPoint(at).GetXY() : Vec2{};
}

void DriveBot::Release() {
    if (!m_holding) return;
    m_holding = false;
    m_plan.clear();
    Input::InjectFingerUp(kFinger,
                          {static_cast<float>(Display::GetWidth()) * 0.75f, static_cast<float>(Display::GetHeight()) * 0.45f});
}

void DriveBot::Hold(const EPCar& car) {
    m_plan.push_back({Touch::Down, AheadOf(car)});
    m_holding = true;
}

void DriveBot::Step() {
    MS_Exp* level = MS_Exp::Current();
    EPCar* car = level ? level->_EPCar.Get() : nullptr;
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
        if (t.kind == Touch::Up) Input::InjectFingerUp(kFinger, t.pos);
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
        m_nextLetGo = std::uniform_real_distribution<float>(6, 12)(m_rng);
        Hold(*car);
        return;
    }
    const float x = car->GetTransform().GetLocalPosition().x;
    if (x > m_bestX + m_o.headwayUnits) {
        m_bestX = x;
        m_sinceHeadway = 0;
    } else {
        m_sinceHeadway += dt;
    }
    const float turn = std::fabs(std::remainder(car->GetTransform().GetRotationDeg(), 360.0f));
    m_onRoof = turn > m_o.roofDeg ? m_onRoof + dt : 0;
    if (m_sinceHeadway >= m_o.stuckSec || m_onRoof >= 0.5f) {
        // Lift the driving finger, tap the vehicle, hold again.
        ++m_hops;
        m_sinceHeadway = 0;
        m_onRoof = 0;
        m_bestX = x;
        const Vec2 body = BodyOf(*car);
        if (m_holding) m_plan.push_back({Touch::Up, AheadOf(*car)});
        m_plan.push_back({Touch::Wait, {}});
        m_plan.push_back({Touch::Down, body});
        m_plan.push_back({Touch::Wait, {}});
        m_plan.push_back({Touch::Up, body});
        for (int i = 0; i < 20; ++i) m_plan.push_back({Touch::Wait, {}});
        m_holding = false;
        Hold(*car);
        return;
    }
    if (m_o.letGo && m_seconds >= m_nextLetGo) {
        // A moment without a finger, then the finger is back.
        m_nextLetGo = m_seconds + std::uniform_real_distribution<float>(6, 14)(m_rng);
        const int rest = std::uniform_int_distribution<int>(20, 80)(m_rng);
        m_plan.push_back({Touch::Up, AheadOf(*car)});
        for (int i = 0; i < rest; ++i) m_plan.push_back({Touch::Wait, {}});
        m_holding = false;
        Hold(*car);
    }
}

}  // namespace wr
