// The workshop of the tractor (vehicle 0) from its real bundle, headless: the conveyor, dragging
// and snapping, wheels, the blinking, the welding and the closing sequence, timed in frames.

#include "engine/assets/Resources.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/ObjectLoader.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/tween/TweenPosition.h"
#include "engine/ui/UISprite.h"
#include "game/app/App.h"
#include "game/app/MgrLevel.h"
#include "game/data/MgrData.h"
#include "game/workshop/CarDown.h"
#include "game/workshop/CarPartManage.h"
#include "game/workshop/PillarDown.h"
#include "game/workshop/StageNumber.h"
#include "game/workshop/WheelRotation.h"
#include "tests/game/workshop/WorkshopDriver.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace wr {
namespace {

using test::Harness;
using test::InputDriver;

// Length of one frame in seconds, the same 60 a second that Harness::RunFor assumes. Time
// tolerances below are multiples of it.
constexpr double kFrame = 1.0 / 60;

int Starts(const std::string& clip) { return AudioSystem::Instance().CountEvents(SoundEventKind::Start, clip); }

// Returns the time of the first start event whose path ends in a slash plus the name, or -1 when
// there is none. The slash keeps "done" from matching a clip called "truck_done".
double StartTime(const std::string& clip) {
    for (const SoundEvent& e : AudioSystem::Instance().Events())
        if (e.kind == SoundEventKind::Start && e.clip.ends_with("/" + clip)) return e.time;
    return -1;
}

// Searches by PartId, not by list position, and skips references that have gone empty. A fitted
// wheel takes the id of its outline, so look wheels up by id only with that in mind.
Part* PartWithId(int id) {
    for (const Ref<Part>& r : Car::theCar->Parts)
        if (Part* p = r.Get(); p && p->PartId == id) return p;
    return nullptr;
}

/// Fits every part of the current step and waits for the next batch (or the end).
void FitStep(Harness& h, InputDriver& in) {
    // The step is remembered because fitting its last part moves StepIndex on, which ends the
    // loop. The check of the assembly state ends it as well once the assembly is no longer in its
    // Start state.
    const int step = Car::theCar->StepIndex;
    while (Car::theCar->StepIndex == step && AssembleView::assemblyState == AssemblyState::AssemblyState_Start) {
        // The belt must have come to rest before each drag, since a new batch is still travelling
        // when the step begins. ASSERT leaves only this helper, not the test that called it, and
        // works here because the function returns void.
        ASSERT_TRUE(h.RunUntil(test::BeltReady, 5));
        Part* p = test::GrabbablePart();
        ASSERT_NE(p, nullptr);
        test::DragOnto(in, *p, *test::OutlineFor(*p));
    }
    h.RunFrames(2);
}

/// Drags the part towards its outline and stops `distance` world units short of it, finger held.
void DragShortOf(InputDriver& in, const Part& part, const PartShadow& outline, float distance) {
    const Vec2 from = part.GetTransform().GetPosition().GetXY(), to = outline.GetTransform().GetPosition().GetXY();
    // Goes back from the outline towards the part. With the part at (0, 0), the outline at (3, 4)
    // and a distance of 1, the unit vector is (-0.6, -0.8) and the finger stops at (2.4, 3.2).
    const Vec2 stop = to + (from - to).Normalized() * distance;
    const Vec2 a = InputDriver::ScreenOf(from), b = InputDriver::ScreenOf(stop);
    in.Down(a);
    // The tenth move has factor 1 and so ends exactly on the stop point. Earlier points lie nearer
    // the part, so the closest approach is the last one. No Up is sent; the caller has to lift the
    // finger.
    for (int i = 1; i <= 10; ++i) in.Move(Vec2::Lerp(a, b, static_cast<float>(i) / 10));
}

TEST(Workshop, ABatchSpawnsByStepAtItsPlacesAndRestsWhereTheBeltStops) {
    // Local x of a step of 3 on a 4:3 screen (500 / 3 is 166).
    const float spawn[3] = {CarPartManage::SpawnX(4.0f / 3, 0, 3), CarPartManage::SpawnX(4.0f / 3, 1, 3),
                            CarPartManage::SpawnX(4.0f / 3, 2, 3)};
    // Neighbours are 166 * 4/3 = 221.33 apart. With an unrounded 500 / 3 the gap would be 222.22,
    // which these tolerances reject.
    EXPECT_NEAR(spawn[0], 106.7, 0.05);
    EXPECT_NEAR(spawn[1], 328.0, 0.05);
    EXPECT_NEAR(spawn[2], 549.3, 0.05);

    Harness h(test::WorkshopConfig(0));
    InputDriver in(h);
    ASSERT_TRUE(test::OpenWorkshop(h));
    // One entry for each step: ids 0 to 2 come first, then 3 and 4, then three more.
    ASSERT_EQ(Car::theCar->arrayNumber, (std::vector<int32_t>{3, 2, 3}));
    ASSERT_EQ(Car::theCar->Parts.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        Part* p = PartWithId(i);
        ASSERT_NE(p, nullptr);
        // For the three places this gives about -787.3, -566.0 and -344.7.
        EXPECT_NEAR(p->HomePos.x, spawn[i] - 894, 0.01) << "the belt carries a batch 894 units";
        EXPECT_NEAR(p->GetTransform().GetLocalPosition().x, p->HomePos.x, 0.01);
    }
    // Ids 3 and 4 come only once 0, 1 and 2 are all fitted.
    for (int id : {2, 0}) test::DragOnto(in, *PartWithId(id), *PartWithId(id)->Shadow.Get());
    // Two seconds give a batch that comes too early time to show up. Part 1 is still missing here,
    // so the count has to stay at 3.
    h.RunFor(2);
    EXPECT_EQ(Car::theCar->Parts.size(), 3u);
    test::DragOnto(in, *PartWithId(1), *PartWithId(1)->Shadow.Get());
    ASSERT_TRUE(h.RunUntil(test::BeltReady, 3));
    // Fitted parts stay in the list: three from the first step plus two new ones make 5.
    ASSERT_EQ(Car::theCar->Parts.size(), 5u);
    EXPECT_NE(PartWithId(3), nullptr);
    EXPECT_NE(PartWithId(4), nullptr);
}

TEST(Workshop, BeltScaleAndTouchAreaFollowThePictureSize) {
    struct Case {
        int w, h;
        float scale;
    };
    // The cases pin the steps from both sides: 89 wide keeps full size, 100 and 119 give 0.8, and
    // 130 gives 0.5. A great height alone shrinks nothing, as 60 by 200 and 89 by 300 show.
    for (const Case c :
         {Case{100, 150, 0.8f}, Case{60, 200, 1.0f}, Case{130, 130, 0.5f}, Case{89, 300, 1.0f}, Case{119, 119, 0.8f}})
        EXPECT_EQ(Part::BeltScale(c.w, c.h), c.scale) << c.w << "x" << c.h;

    Harness h(test::WorkshopConfig(0));
    ASSERT_TRUE(test::OpenWorkshop(h));
    // A tiny part of 40 by 30 still gets a touch area of 120 by 120; a long one keeps its length.
    auto prefab = Resources::Load<PrefabAsset>("Workshop/CarPart");
    ASSERT_TRUE(prefab);
    SceneObject* tiny = ObjectLoader::Instantiate(prefab, &World::Get().Find("UI Root/Workshop")->GetTransform());
    SceneObject* longOne = ObjectLoader::Instantiate(prefab, &World::Get().Find("UI Root/Workshop")->GetTransform());
    tiny->GetComponent<UISprite>()->SetDimensions(40, 30);
    longOne->GetComponent<UISprite>()->SetDimensions(300, 50);
    // The colliders are read after a frame has run, so they may follow the new sprite size during
    // that frame. Each side is raised to 120 on its own: 300 by 50 becomes 300 by 120.
    h.RunFrames(1);
    EXPECT_EQ(tiny->GetComponent<BoxCollider2D>()->size, (Vec2{120, 120}));
    EXPECT_EQ(longOne->GetComponent<BoxCollider2D>()->size, (Vec2{300, 120}));
}

TEST(Workshop, APressWithoutAMovePlaysThePressAndLeavesThePartOnTheBelt) {
    Harness h(test::WorkshopConfig(0));
    InputDriver in(h);
    ASSERT_TRUE(test::OpenWorkshop(h));
    Part* p = test::GrabbablePart();
    ASSERT_NE(p, nullptr);
    // Copied before the press, so the last check compares with where the part lay and not with a
    // HomePos that the press might have changed.
    const Vec3 home = p->HomePos;
    in.Tap(test::ScreenOf(p->GetGameObject()));
    h.RunFrames(5);
    EXPECT_EQ(Starts("factory_press"), 1);
    EXPECT_EQ(p->State, PartState::PartState_Conveyor);
    // Compared exactly, without a tolerance: a mere press may not shift the part at all.
    EXPECT_EQ(p->GetTransform().GetLocalPosition(), home);
}

TEST(Workshop, APartSnapsWithinTheDistanceWhileHeldAndOtherwiseGoesBackToWhereTheBeltLeftIt) {
    struct Case {
        float distance;
        bool fits;
    };
    // The two distances, in world units, enclose the snapping limit from both sides. Each case
    // starts its own engine, because a part fitted in the first would be gone from the belt in the
    // second.
    for (const Case c : {Case{0.14f, true}, Case{0.16f, false}}) {
        SCOPED_TRACE(c.distance);
        Harness h(test::WorkshopConfig(0));
        InputDriver in(h);
        ASSERT_TRUE(test::OpenWorkshop(h));
        Part* p = PartWithId(1);
        const Vec3 home = p->HomePos;
        DragShortOf(in, *p, *p->Shadow.Get(), c.distance);
        // Fitting is decided while the finger moves, so the state is read before Up. Reading it
        // afterwards could not tell a snap during the drag from one on release.
        EXPECT_EQ(p->State, c.fits ? PartState::PartState_Car : PartState::PartState_TouchMove) << "before the finger lifts";
        h.RunFor(0.3);
        EXPECT_EQ(p->GetTransform().GetLocalScale().x, 1) << "a held part grows to full size";
        // The finger lifts over the part's present place, so the release does not carry it any
        // nearer to the outline.
        in.Up(InputDriver::ScreenOf(p->GetTransform().GetPosition().GetXY()));
        if (c.fits) {
            EXPECT_EQ(Starts("welding"), 1);
            continue;
        }
        EXPECT_EQ(p->State, PartState::PartState_Conveyor);
        h.RunFor(1);
        // Home is where the conveyor stopped, not the spawn place.
        EXPECT_NEAR(p->GetTransform().GetLocalPosition().x, home.x, 0.01);
        // Checked against the formula as well, 328.0 - 894 = -566.0, so a wrong HomePos cannot
        // agree with itself unnoticed.
        EXPECT_NEAR(p->GetTransform().GetLocalPosition().x, CarPartManage::SpawnX(4.0f / 3, 1, 3) - 894, 0.01);
        EXPECT_EQ(Starts("welding"), 0);
    }
}

TEST(Workshop, WheelsFitAnyWheelOutlineInAnyOrderOneEach) {
    // The dumper's three wheels arrive together in its second step.
    const std::array<std::array<int, 3>, 6> orders = {{{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}}};
    for (const auto& order : orders) {
        SCOPED_TRACE(::testing::Message() << order[0] << order[1] << order[2]);
        Harness h(test::WorkshopConfig(1));
        InputDriver in(h);
        ASSERT_TRUE(test::OpenWorkshop(h));
        // The first step has to be fitted before the wheels come, which leaves StepIndex at 1 for
        // the rest of the loop.
        FitStep(h, in);
        ASSERT_TRUE(h.RunUntil(test::BeltReady, 5));
        // A copy, so the indexes in the order keep pointing at the same outlines whatever fitting
        // does to the car's own list.
        const std::vector<PartShadow*> outlines = Car::theCar->WheelList;
        ASSERT_EQ(outlines.size(), 3u);
        std::vector<Part*> wheels = test::PartsOnBelt();
        ASSERT_EQ(wheels.size(), 3u);
        for (Part* w : wheels) ASSERT_TRUE(w->IsWheel);
        for (int k = 0; k < 3; ++k) {
            Part* wheel = wheels[static_cast<size_t>(k)];
            PartShadow* target = outlines[static_cast<size_t>(order[static_cast<size_t>(k)])];
            if (k > 0) {
                // The outline taken first takes no second wheel.
                test::DragOnto(in, *wheel, *outlines[static_cast<size_t>(order[0])]);
                EXPECT_NE(wheel->State, PartState::PartState_Car);
                // The refused wheel needs this second to travel back to the belt before it can be
                // picked up for its real target.
                h.RunFor(1);
            }
            test::DragOnto(in, *wheel, *target);
            EXPECT_EQ(wheel->State, PartState::PartState_Car);
            EXPECT_EQ(wheel->PartId, target->PartId) << "a wheel fitted during a drag takes the outline's id";
        }
        h.RunFrames(2);
        // Steps count from 0: the first batch moved the index to 1 and the third wheel moves it to
        // 2.
        EXPECT_EQ(Car::theCar->StepIndex, 2);
    }
}

TEST(Workshop, TheCurrentOutlinesBlinkInTurnTwoSecondsEachAndAFittedOneDropsOut) {
    Harness h(test::WorkshopConfig(0));
    InputDriver in(h);
    ASSERT_TRUE(test::OpenWorkshop(h));
    // A copy, because a fitted outline leaves the static list while the checks below still need it
    // at index 0.
    const std::vector<PartShadow*> current = PartShadow::CurrentPartShadow;
    ASSERT_EQ(current.size(), 3u);
    PartShadow* clock = current[0];
    // Gives the index of the one outline whose tween is enabled, or -1 when none or several are,
    // so an overlap fails the comparison just as a gap does.
    auto blinking = [&] {
        int which = -1, count = 0;
        for (size_t k = 0; k < current.size(); ++k)
            if (current[k]->tweenAlpha->IsEnabled()) {
                which = static_cast<int>(k);
                ++count;
            }
        return count == 1 ? which : -1;
    };
    // Twice round the cycle: each outline blinks for its 2 s while the others show solid.
    float longest = 0;
    // 13 seconds cover two cycles of 6 s and one second more, wherever in the cycle the loop
    // begins.
    for (int f = 0; f < 60 * 13; ++f) {
        h.RunFrames(1);
        const float t = clock->BlinkTimer;
        longest = std::max(longest, t);
        // Two frames on either side of each 2 s boundary are left out, since the switch may fall a
        // frame early or late. At t = 2.01 the remainder 0.01 is skipped; at t = 3.0 it is 1.0 and
        // gets checked.
        if (std::fmod(t, 2.0f) < 2 * kFrame || std::fmod(t, 2.0f) > 2 - 2 * kFrame) continue;  // at a hand-over
        // Truncation picks the outline: 1.5 s gives 0, 3.0 s gives 1 and 5.0 s gives 2.
        const int expected = static_cast<int>(t / 2);
        ASSERT_EQ(blinking(), expected) << "at " << t << " s into the cycle";
        for (size_t k = 0; k < current.size(); ++k)
            if (static_cast<int>(k) != expected) {
                ASSERT_EQ(current[k]->sprite->alpha, 1) << "the others show solid";
            }
    }
    EXPECT_NEAR(longest, 6.0f, 2 * kFrame) << "three outlines: a 6 s cycle";
    // Fitting the first outline's part: two outlines left, a 4 s cycle, the fitted one solid.
    Part* first = PartWithId(current[0]->PartId);
    test::DragOnto(in, *first, *current[0]);
    EXPECT_EQ(PartShadow::CurrentPartShadow.size(), 2u);
    EXPECT_FALSE(current[0]->tweenAlpha->IsEnabled());
    EXPECT_EQ(current[0]->sprite->alpha, 1);
    longest = 0;
    // The clock belongs to the outline just fitted, so its timer must go on running after it has
    // left the list. Nine seconds cover two cycles of 4 s and a spare second.
    for (int f = 0; f < 60 * 9; ++f) {
        h.RunFrames(1);
        longest = std::max(longest, clock->BlinkTimer);
    }
    EXPECT_LE(longest, 4.0f + 2 * kFrame);
    EXPECT_GT(longest, 4.0f - 2 * kFrame);
}

TEST(Workshop, AWeldShowsFramesOneToSixATenthOfASecondEachThenTheSparksAreGone) {
    Harness h(test::WorkshopConfig(0));
    InputDriver in(h);
    ASSERT_TRUE(test::OpenWorkshop(h));
    Part* p = PartWithId(0);
    SceneObject* weld = p->Shadow.Get()->GetGameObject()->GetTransform().Find("Weld")->GetGameObject();
    // The sparks object is destroyed when the weld ends. The reference then turns empty and stops
    // the counting loop, while the raw pointers may be used only before that.
    Ref<SceneObject> weldRef(weld);
    UISprite* sparks = weld->GetComponent<UISprite>();
    EXPECT_FALSE(sparks->IsEnabled()) << "hidden until its part is fitted";
    EXPECT_GE(sparks->depth, 300);
    // Held until it fits, so the frames are counted from the fit on.
    const Vec2 from = test::ScreenOf(p->GetGameObject()), to = test::ScreenOf(p->Shadow.Get()->GetGameObject());
    in.Down(from);
    for (int i = 1; i <= 20 && p->State != PartState::PartState_Car; ++i)
        in.Move(Vec2::Lerp(from, to, static_cast<float>(i) / 20));
    ASSERT_EQ(p->State, PartState::PartState_Car);
    std::vector<std::pair<std::string, int>> shown;  // frame name, frames shown
    int frames = 0;
    // Groups equal names in a row: a frame either lengthens the last entry or opens a new one, so
    // a picture that came back later would make a seventh entry. The limit of 120 frames ends the
    // loop if the sparks never go.
    while (weldRef && frames < 120) {
        const std::string name = weldRef.Get()->GetComponent<UISprite>()->spriteName;
        if (shown.empty() || shown.back().first != name) shown.emplace_back(name, 0);
        ++shown.back().second;
        h.RunFrames(1);
        ++frames;
    }
    EXPECT_EQ(Starts("welding"), 1);
    ASSERT_EQ(shown.size(), 6u);
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].first, fmt::format("name0{}", i + 1));
        // A 0.1 s wait ends on the first frame past it: six frames, or seven when rounding says so.
        if (i + 1 < shown.size()) {
            // 6.5 with a tolerance of 0.5 accepts exactly 6 and 7. The last picture is exempt, as
            // it ends with the object and not with a change of name.
            EXPECT_NEAR(shown[i].second, 6.5, 0.5) << shown[i].first;
        }
    }
    // Bounds the sum as well: six tenths of a second are 36 frames, with two of slack either way.
    EXPECT_NEAR(frames * kFrame, 0.6, 2 * kFrame);
}

TEST(Workshop, TheClosingSequenceFlashesDropsAfterThreeAndAHalfSecondsAndDrivesOffToTheLevel) {
    Harness h(test::WorkshopConfig(0));
    InputDriver in(h);
    ASSERT_TRUE(test::OpenWorkshop(h));
    std::vector<std::pair<std::string, double>> requests;
    double end = -1;
    // Both results are captured by reference, so the sink has to be removed before this test's
    // locals go. The 13 characters cut off are "load request " with its trailing space, which
    // leaves the scene name in front.
    const int sink = AddTraceSink([&](std::string_view line) {
        if (line.starts_with("load request ")) requests.emplace_back(std::string(line.substr(13)), Time::GetUnscaledTime());
        if (line.starts_with("vehicle assembled 0")) end = Time::GetUnscaledTime();
    });
    while (AssembleView::assemblyState == AssemblyState::AssemblyState_Start) FitStep(h, in);
    ASSERT_GE(end, 0);
    CarDown* down = World::Get().FindObjectOfType<CarDown>();
    PillarDown* pillar = World::Get().FindObjectOfType<PillarDown>();
    ASSERT_TRUE(down && pillar);
    const float hung = down->GetTransform().GetLocalPosition().y;
    Part* wheel = PartWithId(3);
    ASSERT_NE(wheel->GetComponent<WheelRotation>(), nullptr) << "fitted wheels carry the turning";

    // The result is not checked here: if the sound never starts, StartTime stays at -1 and the
    // comparison below fails.
    h.RunUntil([] { return StartTime("truck_done") >= 0; }, 2);
    EXPECT_NEAR(StartTime("truck_done") - end, 0.6, 3 * kFrame);
    EXPECT_FALSE(Car::theCar->sprite->IsEnabled()) << "the body outline goes at the end";

    // Waits by the clock and not by a number of frames, because some have already passed since the
    // end. 3.4 and 3.6 enclose the 3.5 s mark.
    h.RunUntil([&] { return Time::GetUnscaledTime() - end >= 3.4; }, 5);
    EXPECT_EQ(down->GetTransform().GetLocalPosition().y, hung) << "nothing moves for 3.5 s";
    EXPECT_FALSE(App::Data()->IsLevelPassed[0]) << "not marked before 3.5 s";
    h.RunUntil([&] { return Time::GetUnscaledTime() - end >= 3.6; }, 1);
    EXPECT_LT(down->GetTransform().GetLocalPosition().y, hung);
    EXPECT_TRUE(App::Data()->IsLevelPassed[0]);
    EXPECT_EQ(Starts("factory_conveyor2"), 1);

    // The wheels start turning on the frame the vehicle reaches the floor, not before.
    int dropFrames = 0;
    // The flag is static and turns true on landing, so each round looks at a frame of the fall:
    // the wheel unturned and the vehicle no lower than the floor. 200 frames cap a fall that never
    // ends.
    while (!CarDown::WheelRotation && dropFrames < 200) {
        EXPECT_EQ(wheel->GetTransform().GetLocalRotationDeg(), 0);
        EXPECT_GE(down->GetTransform().GetLocalPosition().y, hung - 70);
        h.RunFrames(1);
        ++dropFrames;
    }
    EXPECT_NEAR(down->GetTransform().GetLocalPosition().y, hung - 70, 1e-3) << "on the floor the frame the wheels start";
    // The slack covers the frames already fallen before counting began: from 3.5 to 3.6 s that is
    // about 6, which leaves about 64 to count.
    EXPECT_NEAR(dropFrames, 70, 8) << "70 units at one a frame";
    EXPECT_EQ(Starts("truck_start"), 1);
    h.RunFrames(30);
    EXPECT_GT(wheel->GetTransform().GetLocalRotationDeg(), 0);
    EXPECT_EQ(Starts("truck_start"), 1) << "once";

    // Requested once the vehicle is past x -1200, with no delay and the fade-in style.
    float lastX = 0;
    ASSERT_TRUE(h.RunUntil(
        [&] {
            // The predicate runs before each frame and stops recording once a request exists, so
            // lastX is the position just before the frame that made the request. The vehicle moves
            // towards smaller x, so that position must not be past the edge yet.
            if (requests.empty()) lastX = down->GetTransform().GetLocalPosition().x;
            return !requests.empty();
        },
        10));
    EXPECT_TRUE(requests[0].first.starts_with("e_hill delay 0 type LoadingCacheStreamFadeInAsync at ")) << requests[0].first;
    EXPECT_GE(lastX, CarDown::kLeaveX) << "not before the edge";
    RemoveTraceSink(sink);
}

TEST(Workshop, ANewVisitStartsCleanAfterTheLastOne) {
    // The vehicle drives off to its level; from there the workshop is opened again, a second visit
    // in the same run.
    Harness h(test::WorkshopConfig(0));
    InputDriver in(h);
    ASSERT_TRUE(test::OpenWorkshop(h));
    const size_t outlines = Car::partShadowList.size();
    // Kept only to compare addresses. The first car goes with its scene, so this pointer must not
    // be followed later.
    const Car* first = Car::theCar;
    while (AssembleView::assemblyState == AssemblyState::AssemblyState_Start) FitStep(h, in);
    ASSERT_TRUE(h.RunUntil([] { return SceneManager::ActiveSceneName() == "e_hill" && !App::Level()->IsLoading(); }, 30));
    ASSERT_TRUE(App::Level()->LoadScene("assemble", 0, SceneLoadType::LoadingCacheStreamFadeInAsync));
    // The null check comes first, as there may be no car between the scenes. A car at another
    // address shows that the second visit has built its own.
    ASSERT_TRUE(h.RunUntil([&] { return Car::theCar && Car::theCar != first && test::BeltReady(); }, 30));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "assemble");
    // These lists and flags are static and outlive the scene. Without a reset the outlines of both
    // visits would add up, and the turning flag would still be true from the last drive.
    EXPECT_EQ(Car::partShadowList.size(), outlines);
    EXPECT_EQ(PartShadow::CurrentPartShadow.size(), 3u);
    EXPECT_EQ(Car::theCar->StepIndex, 0);
    EXPECT_EQ(Car::theCar->Parts.size(), 3u);
    EXPECT_EQ(AssembleView::assemblyState, AssemblyState::AssemblyState_Start);
    EXPECT_FALSE(CarDown::WheelRotation);
    EXPECT_TRUE(App::Data()->IsLevelPassed[0]) << "the mark of the first visit stays";
}

TEST(Workshop, AStageNumberShowsThePictureOfItsNumber) {
    Harness h;
    SceneObject* o = World::Get().CreateObject("Number");
    auto* sprite = o->AddComponent<UISprite>();
    sprite->atlas = Atlas::Load("workshop");
    // Kept inactive while the fields are filled in, so the component has its sprite and names by
    // the time it is activated. The first picture then appears without any call of SetNumber.
    o->SetActive(false);
    auto* number = o->AddComponent<StageNumber>();
    number->Sprite = Ref<UISprite>(sprite);
    number->SpriteNames = {"skin0", "skin1", "skin2"};
    o->SetActive(true);
    EXPECT_EQ(number->GetNumber(), 0);
    EXPECT_EQ(sprite->spriteName, "skin0");
    number->SetNumber(2);
    EXPECT_EQ(number->GetNumber(), 2);
    EXPECT_EQ(sprite->spriteName, "skin2");
    // Three names make 0 to 2 the valid range, so 3 is the first number past the end.
    number->SetNumber(3);
    EXPECT_EQ(number->GetNumber(), 2) << "a number without a picture changes nothing";
    EXPECT_EQ(sprite->spriteName, "skin2");
}

}  // namespace
}  // namespace wr
