#include "game/debug/Autoplay.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenPosition.h"
#include "game/app/App.h"
#include "game/app/MgrLevel.h"
#include "game/screens/TitleView.h"
#include "game/workshop/AssembleView.h"
#include "game/workshop/Car.h"
#include "game/workshop/CarButton.h"
#include "game/workshop/Part.h"
#include "game/workshop/PartShadow.h"
#include "game/workshop/SelectView.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace wr {

namespace {

constexpr int kFinger = 0;

Vec2 ScreenOf(const SceneObject* o) {
    const Camera* cam = Camera::GetMain();
    const Vec3 p = o->GetTransform().GetPosition();
    return cam ? cam->WorldToScreenPoint(p).GetXY() : p.GetXY();
}

bool OnScreen(Vec2 p, float margin) {
    return p.x > margin && p.y > margin && p.x < static_cast<float>(Display::GetWidth()) - margin &&
           p.y < static_cast<float>(Display::GetHeight()) - margin;
}

}  // namespace

Autoplay::Autoplay(uint32_t seed, int carIndex) : m_rng(seed), m_carIndex(carIndex), m_rounds(seed) {}

void Autoplay::Install(uint32_t seed, int carIndex) {
    auto bot = std::make_shared<Autoplay>(seed, carIndex);
    Engine::Get().onEndFrame = [bot] { bot->Step(); };
}

void Autoplay::Tap(Vec2 pos) {
    m_plan.push_back({Touch::Down, pos});
    m_plan.push_back({Touch::Wait, pos});
    m_plan.push_back({Touch::Up, pos});
}

void Autoplay::Rest(int frames) {
    for (int i = 0; i < frames; ++i) m_plan.push_back({Touch::Wait, {}});
}

void Autoplay::Drag(Vec2 from, Vec2 to, float seconds) {
    std::uniform_real_distribution<float> jitter(-4.0f, 4.0f), phase(0.0f, 6.28f);
    const int frames = std::max(6, static_cast<int>(seconds * 60));
    const Vec2 along = to - from;
    const float length = along.Length();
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
        if (i < frames) p = p + Vec2{jitter(m_rng), jitter(m_rng)};
        m_plan.push_back({Touch::Move, p});
    }
    Rest(4);
    m_plan.push_back({Touch::Up, to});
}

void Autoplay::Step() {
    const std::string scene = SceneManager::ActiveSceneName();
    m_rounds.Step(scene);
    if (scene != m_scene) {
        m_scene = scene;
        m_framesInScene = 0;
        m_acted = false;
        m_plan.clear();
    }
    ++m_framesInScene;
    if (!m_plan.empty()) {
        const Touch t = m_plan.front();
        m_plan.pop_front();
        if (t.kind == Touch::Down)
            Input::InjectFingerDown(kFinger, t.pos);
        else if (t.kind == Touch::Move)
            Input::InjectFingerMove(kFinger, t.pos);
        else if (t.kind == Touch::Up)
            Input::InjectFingerUp(kFinger, t.pos);
        return;
    }
    // Nothing is tapped while a scene change runs.
    if (MgrLevel* level = App::Level(); level && level->IsLoading()) return;
    if (scene == "title")
        OnTitle();
    else if (scene == "select")
        OnSelect();
    else if (scene == "assemble")
        OnWorkshop();
}

void Autoplay::OnTitle() {
    if (m_acted || m_framesInScene < 90) return;
    const TitleView* title = World::Get().FindObjectOfType<TitleView>();
    if (!title || !title->Play) return;
    m_acted = true;
    Tap(ScreenOf(title->Play.Get()));
}

void Autoplay::OnSelect() {
    if (m_acted || m_framesInScene < 75) return;
    const SelectView* view = World::Get().FindObjectOfType<SelectView>();
    if (!view || view->CarButtons.empty()) return;
    if (m_carIndex < 0 || m_carIndex >= static_cast<int>(view->CarButtons.size()))
        m_carIndex = std::uniform_int_distribution<int>(0, static_cast<int>(view->CarButtons.size()) - 1)(m_rng);
    const CarButton* button = view->CarButtons[static_cast<size_t>(m_carIndex)].Get();
    if (!button) return;
    const Vec2 at = ScreenOf(button->GetGameObject());
    const float w = static_cast<float>(Display::GetWidth()), h = static_cast<float>(Display::GetHeight());
    if (!OnScreen(at, 90)) {
        // Swipe the row towards the button: a finger sweeping the other way.
        const float dir = at.x > w * 0.5f ? -1.0f : 1.0f;
        Drag({w * 0.5f - dir * w * 0.3f, h * 0.45f}, {w * 0.5f + dir * w * 0.3f, h * 0.45f}, 0.4f);
        Rest(10);
        return;
    }
    m_acted = true;
    Tap(at);
}

bool Autoplay::TargetOf(const Part& part, Vec2& screen) const {
    const Car* car = Car::theCar;
    if (!car) return false;
    const PartShadow* target = nullptr;
    if (part.IsWheel || part.SimilarCover) {
        const auto& list = part.IsWheel ? car->WheelList : car->SimilarCoverList;
        // A child takes the nearest free one.
        float best = 1e9f;
        for (const PartShadow* s : list) {
            const float d = Vec2::Distance(s->GetTransform().GetPosition().GetXY(), part.GetTransform().GetPosition().GetXY());
            if (d < best && std::find(PartShadow::CurrentPartShadow.begin(), PartShadow::CurrentPartShadow.end(), s) !=
                                PartShadow::CurrentPartShadow.end()) {
                best = d;
                target = s;
            }
        }
    } else {
        target = part.Shadow.Get();
    }
    if (!target) return false;
    screen = ScreenOf(target->GetGameObject());
    return true;
}

Vec2 Autoplay::WrongPlace(const Part& part) {
    Vec2 right;
    TargetOf(part, right);
    const float w = static_cast<float>(Display::GetWidth()), h = static_cast<float>(Display::GetHeight());
    std::uniform_real_distribution<float> x(w * 0.2f, w * 0.8f), y(h * 0.45f, h * 0.8f);
    // The snap reaches 0.15 world units: stay a good way further than that from the right place.
    const Camera* cam = Camera::GetMain();
    const float snapPixels = cam ? 0.15f * cam->PixelsPerUnit() : 60.0f;
    for (int tries = 0; tries < 20; ++tries) {
        const Vec2 p{x(m_rng), y(m_rng)};
        bool clear = Vec2::Distance(p, right) > snapPixels * 2.5f;
        if (const Car* car = Car::theCar)
            for (const PartShadow* s : part.IsWheel ? car->WheelList : car->SimilarCoverList)
                if ((part.IsWheel || part.SimilarCover) && Vec2::Distance(p, ScreenOf(s->GetGameObject())) < snapPixels * 2.5f)
                    clear = false;
        if (clear) return p;
    }
    return {w * 0.5f, h * 0.9f};
}

void Autoplay::OnWorkshop() {
    const Car* car = Car::theCar;
    if (!car || AssembleView::bRun || AssembleView::assemblyState == AssemblyState::AssemblyState_End) return;
    // The first part still waiting on the belt, in spawn order.
    const Part* next = nullptr;
    for (const Ref<Part>& ref : car->Parts) {
        const Part* p = ref.Get();
        if (p && p->State == PartState::PartState_Conveyor && !(p->tweenPosition && p->tweenPosition->IsEnabled())) {
            next = p;
            break;
        }
    }
    if (!next) return;
    Vec2 target;
    if (!TargetOf(*next, target)) return;
    const Vec2 from = ScreenOf(next->GetGameObject());
    std::uniform_real_distribution<float> chance(0, 1), pace(0.7f, 1.3f);
    if (next != m_lastDropped && chance(m_rng) < 1.0f / 3.0f) {
        m_lastDropped = next;
        ++m_wrongDrops;
        Drag(from, WrongPlace(*next), pace(m_rng));
        Rest(30);
        return;
    }
    ++m_fitted;
    Drag(from, target, pace(m_rng));
    Rest(12);
}

}  // namespace wr
