#include "game/debug/Autoplay.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenPosition.h"
#include "game/app/App.h"
#include "game/app/MgrLevel.h"
#include "game/screens/ConfirmView.h"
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

/// The camera that draws the object: the main one when it does, else the first that does.
const Camera* CameraOf(const SceneObject* o) {
    const Camera* main = Camera::GetMain();
    if (main && main->SeesLayer(o->GetLayer())) return main;
    for (const Camera* c : Camera::GetAllCameras())
        if (c->SeesLayer(o->GetLayer())) return c;
    return main;
}

Vec2 ScreenOf(const SceneObject* o) {
    const Camera* cam = CameraOf(o);
    const Vec3 p = o->GetTransform().GetPosition();
    return cam ? cam->WorldToScreenPoint(p).GetXY() : p.GetXY();
}

// Frames a child waits after a tap that should change the screen before trying again: longer
// than the 2 s the row waits before it leaves.
constexpr int kRetryFrames = 180;
// Frames between presses of the back key in a level, and how long the question is looked at.
constexpr int kBackEveryMin = 1500, kBackEveryMax = 3600;
constexpr int kLookAtQuestionFrames = 45;
constexpr float kGiveUpSec = 300;

bool OnScreen(Vec2 p, float margin) {
    return p.x > margin && p.y > margin && p.x < static_cast<float>(Display::GetWidth()) - margin &&
           p.y < static_cast<float>(Display::GetHeight()) - margin;
}

}  // namespace

Autoplay::Autoplay(uint32_t seed, int carIndex, int rounds) : m_hand(seed), m_fixedCar(carIndex), m_rounds(seed) {
    m_rounds.SetRoundLimit(rounds);
}

void Autoplay::Install(uint32_t seed, int carIndex, int rounds) {
    auto bot = std::make_shared<Autoplay>(seed, carIndex, rounds);
    Engine::Get().onEndFrame = [bot] { bot->Step(); };
}

void Autoplay::TapAndWait(Vec2 target) {
    m_hand.Tap(m_hand.Aim(target));
    m_nextTry = m_framesInScene + kRetryFrames;
}

void Autoplay::Step() {
    const std::string scene = SceneManager::ActiveSceneName();
    m_rounds.Step(scene);
    if (scene != m_scene) {
        m_scene = scene;
        m_framesInScene = 0;
        m_visitCar = -1;
        m_confirmFrames = 0;
        m_givingUp = false;
        std::uniform_int_distribution<int> settle(75, 180), back(kBackEveryMin, kBackEveryMax);
        m_nextTry = scene == "title" ? 90 : settle(m_hand.Rng());
        m_nextBack = back(m_hand.Rng());
        m_hand.Clear();
    }
    ++m_framesInScene;
    const bool level = AutoplayRounds::IsLevel(scene);
    const bool playing = level || scene == "assemble";
    m_hand.Step(scene != "Loading", playing);
    if (m_hand.Busy()) return;
    // Nothing is tapped while a scene change runs, but a question is answered: a change asked
    // for just before it opened (the finish) waits on the clock the question has stopped.
    if (MgrLevel* mgr = App::Level(); mgr && mgr->IsLoading() && !(level && World::Get().FindObjectOfType<ConfirmView>())) return;
    if (scene == "title")
        OnTitle();
    else if (scene == "select")
        OnSelect();
    else if (scene == "assemble")
        OnWorkshop();
    else if (level)
        OnLevel();
}

void Autoplay::OnTitle() {
    if (m_framesInScene < m_nextTry) return;
    const TitleView* title = World::Get().FindObjectOfType<TitleView>();
    if (!title || !title->Play) return;
    TapAndWait(ScreenOf(title->Play.Get()));
}

void Autoplay::OnSelect() {
    if (m_framesInScene < m_nextTry) return;
    const SelectView* view = World::Get().FindObjectOfType<SelectView>();
    if (!view || view->CarButtons.empty()) return;
    const int count = static_cast<int>(view->CarButtons.size());
    if (m_visitCar < 0)
        m_visitCar =
            m_fixedCar >= 0 && m_fixedCar < count ? m_fixedCar : std::uniform_int_distribution<int>(0, count - 1)(m_hand.Rng());
    const CarButton* button = view->CarButtons[static_cast<size_t>(m_visitCar)].Get();
    if (!button) return;
    const Vec2 at = ScreenOf(button->GetGameObject());
    const float w = static_cast<float>(Display::GetWidth()), h = static_cast<float>(Display::GetHeight());
    // A row that cannot scroll (a very wide screen) may show its end buttons only in part: the
    // child taps the part that shows.
    const bool scrolls = view->MinX < 0 && view->MaxX > 0;
    if (!scrolls && !OnScreen(at, 90)) return TapAndWait({std::clamp(at.x, 50.0f, w - 50), std::clamp(at.y, 50.0f, h - 50)});
    if (!OnScreen(at, 90)) {
        // Swipe the row towards the button: a finger sweeping the other way.
        const float dir = at.x > w * 0.5f ? -1.0f : 1.0f;
        m_hand.Drag(m_hand.Aim({w * 0.5f - dir * w * 0.3f, h * 0.45f}), {w * 0.5f + dir * w * 0.3f, h * 0.45f}, 0.4f);
        m_hand.Rest(10);
        return;
    }
    TapAndWait(at);
}

void Autoplay::OnLevel() {
    if (const ConfirmView* confirm = World::Get().FindObjectOfType<ConfirmView>()) {
        // The child looks at the question a moment, then answers "no" with another finger, or
        // "yes" when it has given up.
        const Ref<SceneObject>& answer = m_givingUp ? confirm->trueButton : confirm->closeButton;
        if (++m_confirmFrames < kLookAtQuestionFrames || !answer) return;
        m_confirmFrames = 0;
        m_hand.Tap(m_hand.Aim(ScreenOf(answer.Get())), ChildHand::kAnswer);
        m_hand.Rest(60);
        return;
    }
    m_confirmFrames = 0;
    const DriveBot* bot = m_rounds.Bot();
    if (!bot || bot->Finished() || bot->Seconds() <= DriveBot::kFirstTouchSec) return;
    // A vehicle that has not reached the finish in five minutes is stuck for good: the child
    // leaves the level through the back key and the round counts as not finished.
    if (!m_givingUp && bot->Seconds() > kGiveUpSec) {
        m_givingUp = true;
        m_nextBack = 0;
    }
    if (m_framesInScene < m_nextBack) return;
    m_nextBack = m_framesInScene + std::uniform_int_distribution<int>(kBackEveryMin, kBackEveryMax)(m_hand.Rng());
    ++m_backPresses;
    m_hand.BackKey();
    m_hand.Rest(20);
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
        const Vec2 p{x(m_hand.Rng()), y(m_hand.Rng())};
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
    // The finger lands within the aim of the part and carries it so that the part, not the
    // finger, comes within the aim of where it goes.
    const Vec2 centre = ScreenOf(next->GetGameObject());
    const Vec2 from = m_hand.Aim(centre), grip = from - centre;
    std::uniform_real_distribution<float> chance(0, 1), pace(0.7f, 1.3f);
    if (next != m_lastDropped && chance(m_hand.Rng()) < 1.0f / 3.0f) {
        m_lastDropped = next;
        ++m_wrongDrops;
        m_hand.Drag(from, WrongPlace(*next) + grip, pace(m_hand.Rng()));
        m_hand.Rest(30);
        return;
    }
    ++m_fitted;
    m_hand.Drag(from, m_hand.Aim(target) + grip, pace(m_hand.Rng()));
    m_hand.Rest(12);
}

}  // namespace wr
