// Bodies and colliders: where they go, how they turn, what moves them, what the step may not do.

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include "tests/support/Harness.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

using test::Harness;

struct BodiesTest : ::testing::Test {
    Harness h;

    static SceneObject* Make(const char* name, Vec2 pos, Transform* parent = nullptr) {
        SceneObject* o = World::Get().CreateObject(name, parent);
        o->GetTransform().SetLocalPosition(pos);
        return o;
    }
    static Rigidbody2D* Box(Vec2 pos, Vec2 size = {1, 1}, Transform* parent = nullptr) {
        SceneObject* o = Make("box", pos, parent);
        auto* rb = o->AddComponent<Rigidbody2D>();
        o->AddComponent<BoxCollider2D>()->size = size;
        return rb;
    }
    static Rigidbody2D* Wheel(Vec2 pos, float radius, float friction = 1) {
        SceneObject* o = Make("wheel", pos);
        auto* rb = o->AddComponent<Rigidbody2D>();
        auto* c = o->AddComponent<CircleCollider2D>();
        c->radius = radius;
        c->friction = friction;
        return rb;
    }
    static EdgeCollider2D* Terrain(std::vector<Vec2> points, float friction = 1) {
        SceneObject* o = Make("terrain", {0, 0});
        auto* e = o->AddComponent<EdgeCollider2D>();
        e->points = std::move(points);
        e->friction = friction;
        return e;
    }
    /// Runs frames until the physics has made n more steps.
    void Steps(int n) {
        const int64_t until = Physics2D::GetStepCount() + n;
        ASSERT_TRUE(h.RunUntil([&] { return Physics2D::GetStepCount() >= until; }, n * 0.05 + 1));
    }
};

TEST_F(BodiesTest, BodyUnderAScaledParentLandsWhereExpected) {
    // The interface root: 768 design units to 2 world units, not at the origin.
    const float k = 2.0f / 768.0f;
    SceneObject* root = Make("root", {0.3f, 0.1f});
    root->GetTransform().SetLocalScale({k, k, 1});
    SceneObject* floor = Make("floor", {0, -300}, &root->GetTransform());
    floor->AddComponent<BoxCollider2D>()->size = {1000, 40};  // top at local y -280
    Rigidbody2D* crate = Box({50, 200}, {100, 100}, &root->GetTransform());

    h.RunFor(3);
    const Vec3 local = crate->GetTransform().GetLocalPosition();
    // Resting on the floor: centre half a crate above its top, give or take Box2D's skin
    // (two polygon radii less the allowed overlap, 0.015 world units = 5.8 design units).
    EXPECT_NEAR(local.y, -230 + 5.8f, 2.0f);
    EXPECT_NEAR(local.x, 50, 0.5f);
    EXPECT_NEAR(crate->GetTransform().GetLocalRotationDeg(), 0, 0.5f);
    // The body lives in world units; the object's local pose is the body's seen through the parent.
    const Vec2 world = root->GetTransform().TransformPoint(local.GetXY());
    EXPECT_NEAR(world.x, crate->GetPosition().x, 1e-4f);
    EXPECT_NEAR(world.y, crate->GetPosition().y, 1e-4f);
    EXPECT_NEAR(crate->GetPosition().y, 0.1f + (-230 + 5.8f) * k, 0.01f);

    // Moving the root by code carries floor and crate along; the crate keeps its place on the floor.
    root->GetTransform().SetLocalPosition({1.3f, 0.1f, 0});
    h.RunFor(0.5);
    EXPECT_NEAR(crate->GetPosition().x, 1.3f + 50 * k, 1e-3f);
    EXPECT_NEAR(crate->GetTransform().GetLocalPosition().x, 50, 0.5f);
    EXPECT_NEAR(crate->GetTransform().GetLocalPosition().y, local.y, 1.0f);

    // A larger interface scale makes the shapes larger in the world.
    root->GetTransform().SetLocalScale({2 * k, 2 * k, 1});
    h.RunFor(1);
    const Vec2 top = crate->GetPosition() + Vec2{0, 1};
    RaycastHit2D hit = Physics2D::Raycast(top, {0, -1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, crate->GetComponent<BoxCollider2D>());
    EXPECT_NEAR(hit.point.y, crate->GetPosition().y + 50 * 2 * k, 0.015f);
}

TEST_F(BodiesTest, FixedRotationStopsAWheelTurning) {
    // Two slopes, one wheel on each: free, and locked (on a slipperier slope, so that it slides).
    Terrain({{-10, 6}, {10, -6}});
    Terrain({{-10, -14}, {10, -26}}, 0.3f);
    Rigidbody2D* free = Wheel({-6, 4.2f}, 0.5f);
    Rigidbody2D* fixed = Wheel({-6, -15.8f}, 0.5f, 0.3f);
    fixed->SetFreezeRotation(true);
    fixed->SetAngularVelocity(720);  // ignored: a frozen body takes no spin
    h.RunFor(1.5);
    // Rolling down to the right turns a free wheel clockwise.
    EXPECT_LT(free->GetRotation(), -180);
    EXPECT_LT(free->GetAngularVelocity(), -100);
    EXPECT_FLOAT_EQ(fixed->GetRotation(), 0);
    EXPECT_FLOAT_EQ(fixed->GetAngularVelocity(), 0);
    EXPECT_FLOAT_EQ(fixed->GetTransform().GetLocalRotationDeg(), 0);
    EXPECT_GT(fixed->GetPosition().x, -4) << "a locked wheel still slides";

    // Locking a spinning wheel stops its turn at once; the field written directly works too.
    free->freezeRotation = true;
    Steps(1);
    const float at = free->GetRotation();
    EXPECT_FLOAT_EQ(free->GetAngularVelocity(), 0);
    h.RunFor(0.5);
    EXPECT_FLOAT_EQ(free->GetRotation(), at);
    free->SetFreezeRotation(false);
    h.RunFor(0.5);
    EXPECT_LT(free->GetRotation(), at - 10) << "unlocked, it rolls again";
}

TEST_F(BodiesTest, BoxOnAnEdgeChainSlopeSlidesOrHolds) {
    // A 31 degree slope (tan 0.6) down to a long flat.
    const float angle = std::atan(0.6f) * kRad2Deg;
    struct Case {
        float friction;
        bool slides;
    } cases[] = {{0.3f, true}, {1.0f, false}};
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.friction);
        World::Get().Reset();
        PhysicsSystem::Instance().Reset();
        Terrain({{-6, 3.6f}, {0, 0}, {20, 0}}, cs.friction);
        // Laid flat on the slope at x = -3.
        const Vec2 n{std::sin(angle * kDeg2Rad), std::cos(angle * kDeg2Rad)};
        Rigidbody2D* box = Box(Vec2{-3, 1.8f} + n * 0.51f);
        box->GetTransform().SetLocalRotationDeg(-angle);
        box->GetComponent<BoxCollider2D>()->friction = cs.friction;
        h.RunFor(8);
        EXPECT_TRUE(box->IsSleeping()) << "comes to rest";
        if (cs.slides) {
            EXPECT_GT(box->GetPosition().x, 0.5f);
            EXPECT_LT(box->GetPosition().x, 10);
            EXPECT_NEAR(box->GetPosition().y, 0.5f, 0.03f);
            EXPECT_NEAR(std::remainder(box->GetRotation(), 90.0f), 0, 1);
        } else {
            EXPECT_NEAR(box->GetPosition().x, -3 + n.x * 0.51f, 0.05f);
            EXPECT_NEAR(box->GetRotation(), -angle, 1);
        }
    }
}

TEST_F(BodiesTest, EdgesAreSolidFromBothSidesOrOneWay) {
    Physics2D::SetGravity({0, 0});
    struct Case {
        bool oneWay;
        bool holdsFromBelow;
    } cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oneWay);
        World::Get().Reset();
        Terrain({{-5, 0}, {0, 0.001f}, {5, 0}})->oneWay = c.oneWay;
        Rigidbody2D* below = Wheel({-2, -2}, 0.25f);
        Rigidbody2D* above = Wheel({3, 3}, 0.25f);
        below->SetVelocity({0, 8});
        above->SetVelocity({0, -8});
        float highest = -10, lowest = 10;
        for (int i = 0; i < 60; ++i) {
            h.RunFrames(1);
            highest = std::max(highest, below->GetPosition().y);
            lowest = std::min(lowest, above->GetPosition().y);
        }
        EXPECT_GT(lowest, 0.24f) << "held from above";
        if (c.holdsFromBelow) {
            EXPECT_LT(highest, -0.24f);
            EXPECT_LE(below->GetVelocity().y, 0) << "stopped under the edge";
        } else {
            EXPECT_GT(highest, 4) << "a one-way edge lets it through from below";
        }
    }
}

TEST_F(BodiesTest, TimeScaleZeroStepsNothing) {
    Rigidbody2D* box = Box({0, 10});
    h.RunFor(0.5);
    const int64_t steps = Physics2D::GetStepCount();
    const Vec2 at = box->GetPosition();
    const Vec2 v = box->GetVelocity();
    Time::SetTimeScale(0);
    h.RunFrames(30);
    EXPECT_EQ(Physics2D::GetStepCount(), steps);
    EXPECT_EQ(box->GetPosition(), at);
    EXPECT_EQ(box->GetVelocity(), v);
    Time::SetTimeScale(0.5f);
    h.RunFrames(60);  // half a second of game time: 25 steps
    EXPECT_EQ(Physics2D::GetStepCount(), steps + 25);
    EXPECT_LT(box->GetPosition().y, at.y);
    Time::SetTimeScale(1);
}

TEST_F(BodiesTest, ForcesAndImpulsesInWorldOrBodyAxes) {
    Physics2D::SetGravity({0, 0});
    struct Case {
        const char* name;
        float turnDeg;
        bool relative;
        ForceMode2D mode;
        Vec2 push;
        Vec2 expectVelocity;
    } cases[] = {
        // 80000 for one step on 1000 kg: 80000 / 1000 * 0.02 = 1.6 units/s.
        {"force", 0, false, ForceMode2D::Force, {80000, 0}, {1.6f, 0}},
        // An impulse of 6000 on 1000 kg: 6 units/s at once.
        {"impulse", 0, false, ForceMode2D::Impulse, {600, 6000}, {0.6f, 6}},
        // In the body's axes: a body turned a quarter left pushed along its x goes up.
        {"relative force", 90, true, ForceMode2D::Force, {80000, 0}, {0, 1.6f}},
        {"relative impulse", 90, true, ForceMode2D::Impulse, {6000, 0}, {0, 6}},
        {"world impulse on a turned body", 90, false, ForceMode2D::Impulse, {6000, 0}, {6, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody2D* rb = Box({0, 0});
        rb->SetMass(1000);
        rb->GetTransform().SetLocalRotationDeg(c.turnDeg);
        Steps(1);
        if (c.relative)
            rb->AddRelativeForce(c.push, c.mode);
        else
            rb->AddForce(c.push, c.mode);
        if (c.mode == ForceMode2D::Impulse) {
            EXPECT_NEAR(rb->GetVelocity().x, c.expectVelocity.x, 1e-3f);
            EXPECT_NEAR(rb->GetVelocity().y, c.expectVelocity.y, 1e-3f);
        }
        Steps(1);
        EXPECT_NEAR(rb->GetVelocity().x, c.expectVelocity.x, 1e-3f);
        EXPECT_NEAR(rb->GetVelocity().y, c.expectVelocity.y, 1e-3f);
        Steps(1);  // a force lasts one step only
        EXPECT_NEAR(rb->GetVelocity().x, c.expectVelocity.x, 1e-3f);
        World::Get().DestroyImmediate(rb->GetGameObject());
    }
}

TEST_F(BodiesTest, MassCentreOfMassAndOffCentrePushes) {
    Physics2D::SetGravity({0, 0});
    Rigidbody2D* rb = Box({0, 0}, {2, 1});
    rb->SetMass(4);
    EXPECT_NEAR(rb->GetCenterOfMass().x, 0, 1e-5f);
    // A box of 2 by 1 and 4 kg: I = m (w^2 + h^2) / 12.
    EXPECT_NEAR(rb->GetInertia(), 4 * 5 / 12.0f, 1e-3f);
    // A push at the centre of mass does not turn it; one beside it does.
    rb->SetCenterOfMass({0.5f, 0});
    EXPECT_NEAR(rb->GetWorldCenterOfMass().x, 0.5f, 1e-5f);
    EXPECT_NEAR(rb->GetInertia(), 4 * 5 / 12.0f, 1e-3f) << "inertia stays about the centre";
    rb->AddForceAtPosition({0, 10}, {0.5f, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->GetAngularVelocity(), 0, 1e-3f);
    EXPECT_NEAR(rb->GetVelocity().y, 2.5f, 1e-4f);
    rb->AddForceAtPosition({0, 10}, {1.5f, 0}, ForceMode2D::Impulse);
    // Angular impulse 10 about the centre, over I: in degrees per second.
    EXPECT_NEAR(rb->GetAngularVelocity(), 10 / (4 * 5 / 12.0f) * kRad2Deg, 0.05f);
    // An angular impulse of I takes 1 radian per second off.
    rb->AddTorque(-rb->GetInertia(), ForceMode2D::Impulse);
    EXPECT_NEAR(rb->GetAngularVelocity(), 10 / (4 * 5 / 12.0f) * kRad2Deg - kRad2Deg, 0.05f);
    // Without colliders the mass still holds and the body can turn.
    SceneObject* bare = Make("bare", {5, 0});
    auto* b = bare->AddComponent<Rigidbody2D>();
    b->SetMass(0.1f);
    b->AddForce({1, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(b->GetVelocity().x, 10, 1e-3f);
    b->SetAngularVelocity(90);
    Steps(10);
    EXPECT_NEAR(b->GetRotation(), 18, 0.5f);
}

TEST_F(BodiesTest, TheStepCapsTranslationAndRotation) {
    // Box2D moves a body at most 2 units and a quarter turn per step; at 0.02 s per step
    // that is 100 units/s and 4500 degrees/s, whatever velocity is asked for.
    Physics2D::SetGravity({0, 0});
    Rigidbody2D* fast = Wheel({0, 0}, 0.5f);
    fast->SetAngularDrag(0);
    fast->SetVelocity({1000, 0});
    fast->SetAngularVelocity(-120000);
    Steps(1);
    EXPECT_NEAR(fast->GetPosition().x, 2.0f, 1e-4f);
    EXPECT_NEAR(fast->GetVelocity().x, 100, 0.01f);
    EXPECT_NEAR(fast->GetRotation(), -90, 1e-3f);
    EXPECT_NEAR(fast->GetAngularVelocity(), -4500, 0.5f);
    // Below the caps nothing is clipped.
    fast->SetVelocity({99, 0});
    fast->SetAngularVelocity(4400);
    Steps(1);
    EXPECT_NEAR(fast->GetVelocity().x, 99, 1e-3f);
    EXPECT_NEAR(fast->GetAngularVelocity(), 4400, 0.05f);
}

TEST_F(BodiesTest, KinematicMovesSleepAndWake) {
    SceneObject* ground = Make("ground", {0, -0.5f});
    ground->AddComponent<BoxCollider2D>()->size = {20, 1};
    Rigidbody2D* pusher = Box({-3, 0.5f});
    pusher->SetBodyType(RigidbodyType2D::Kinematic);
    Rigidbody2D* box = Box({-1, 0.51f});
    h.RunFor(0.5);
    EXPECT_NEAR(pusher->GetPosition().y, 0.5f, 1e-5f) << "no gravity on a kinematic body";
    for (int i = 1; i <= 50; ++i) {
        pusher->MovePosition({-3 + 0.06f * static_cast<float>(i), 0.5f});
        Steps(1);
        EXPECT_NEAR(pusher->GetPosition().x, -3 + 0.06f * static_cast<float>(i), 1e-4f);
    }
    EXPECT_GT(box->GetPosition().x, 0.5f) << "pushed along";
    EXPECT_EQ(pusher->GetVelocity(), Vec2{}) << "a move leaves no velocity behind";
    pusher->MovePosition({-8, 3});  // further than a step may go: it jumps
    pusher->MoveRotation(45);
    Steps(1);
    EXPECT_NEAR(pusher->GetPosition().x, -8, 1e-4f);
    EXPECT_NEAR(pusher->GetRotation(), 45, 1e-3f);
    EXPECT_NEAR(pusher->GetTransform().GetLocalRotationDeg(), 45, 1e-3f);

    // Sleeping and waking.
    h.RunFor(2);
    EXPECT_TRUE(box->IsSleeping());
    box->WakeUp();
    EXPECT_FALSE(box->IsSleeping());
    box->SetVelocity({0, 3});
    box->Sleep();
    EXPECT_TRUE(box->IsSleeping());
    EXPECT_EQ(box->GetVelocity(), Vec2{});
    // A crate parked off screen: kinematic, asleep, collider off; back on: dynamic and awake.
    box->SetIsKinematic(true);
    box->GetComponent<BoxCollider2D>()->SetEnabled(false);
    box->Sleep();
    const Vec2 parked = box->GetPosition();
    h.RunFor(0.5);
    EXPECT_EQ(box->GetPosition(), parked);
    box->SetIsKinematic(false);
    box->GetComponent<BoxCollider2D>()->SetEnabled(true);
    box->WakeUp();
    h.RunFor(0.5);
    EXPECT_NEAR(box->GetPosition().y, parked.y, 0.02f) << "rests on the ground again";
}

TEST_F(BodiesTest, QueriesFindColliders) {
    SceneObject* ground = Make("ground", {0, 0});
    ground->AddComponent<BoxCollider2D>()->size = {10, 1};
    SceneObject* zone = Make("zone", {3, 2});
    auto* trig = zone->AddComponent<CircleCollider2D>();
    trig->radius = 0.5f;
    trig->isTrigger = true;
    zone->SetLayer(5);
    Terrain({{-5, 5}, {5, 5}});

    RaycastHit2D hit = Physics2D::Raycast({0, 3}, {0, -1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->GetGameObject(), ground);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    EXPECT_FALSE(Physics2D::Raycast({0, 3}, {0, -1}, 2.0f)) << "too short";
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, -1}, 0.4f)) << "starting inside finds nothing";
    // The edge at y 5 is hit from below and from above.
    EXPECT_NEAR(Physics2D::Raycast({0, 3}, {0, 1}).point.y, 5, 1e-4f);
    EXPECT_NEAR(Physics2D::Raycast({0, 7}, {0, -1}).point.y, 5, 1e-4f);

    // Triggers answer queries unless told not to; layer masks filter.
    EXPECT_EQ(Physics2D::Raycast({3, 4}, {0, -1}).collider, trig);
    EXPECT_EQ(Physics2D::Raycast({3, 4}, {0, -1}, 10, ~(1 << 5)).collider->GetGameObject(), ground);
    EXPECT_EQ(Physics2D::RaycastAll({3, 4}, {0, -1}).size(), 2u);
    EXPECT_EQ(Physics2D::OverlapPoint({3, 2}), trig);
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics2D::OverlapPoint({3, 2}), nullptr);
    Physics2D::SetQueriesHitTriggers(true);

    EXPECT_EQ(Physics2D::OverlapPoint({1, 0.2f})->GetGameObject(), ground);
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0.7f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 5}), nullptr) << "an edge has no inside";
    EXPECT_EQ(Physics2D::OverlapCircle({1, 1}, 0.6f)->GetGameObject(), ground);
    EXPECT_EQ(Physics2D::OverlapCircle({1, 1}, 0.4f), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircleAll({2.8f, 1.0f}, 0.55f).size(), 2u);
    // Bad input gives nothing, never a crash.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}));
    EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, -1).empty());
}

TEST_F(BodiesTest, ShapesReadWithoutAWorldForTouches) {
    // A touch-only collider under a scaled, turned parent: hit-tested in its object's
    // coordinates, and absent from the physics world.
    SceneObject* root = Make("root", {1, 1});
    root->GetTransform().SetLocalScale({0.01f, 0.01f, 1});
    root->GetTransform().SetLocalRotationDeg(90);
    SceneObject* button = Make("button", {100, 0}, &root->GetTransform());  // world (1, 2)
    auto* box = button->AddComponent<BoxCollider2D>();
    box->size = {60, 20};
    box->offset = {10, 0};
    box->usedByPhysics = false;
    auto* circle = button->AddComponent<CircleCollider2D>();
    circle->radius = 30;
    circle->usedByPhysics = false;
    auto* poly = button->AddComponent<PolygonCollider2D>();
    poly->points = {{0, 0}, {40, 0}, {40, 40}, {20, 10}, {0, 40}};  // concave: a notch at the top
    poly->usedByPhysics = false;

    EXPECT_TRUE(box->OverlapLocalPoint({39, 9}));
    EXPECT_FALSE(box->OverlapLocalPoint({-21, 0}));
    // Local x runs up in the world: (1, 2) + 0.01 * (0, 39).
    EXPECT_TRUE(box->OverlapPoint({1, 2.39f}));
    EXPECT_FALSE(box->OverlapPoint({1.15f, 2}));
    EXPECT_TRUE(circle->OverlapPoint({0.75f, 2}));
    EXPECT_TRUE(poly->OverlapLocalPoint({5, 30}));
    EXPECT_FALSE(poly->OverlapLocalPoint({20, 30})) << "inside the notch";
    Vec2 mn, mx;
    box->GetLocalBounds(mn, mx);
    EXPECT_EQ(mn, (Vec2{-20, -10}));
    EXPECT_EQ(mx, (Vec2{40, 10}));
    EXPECT_EQ(Physics2D::OverlapPoint({1, 2}), nullptr);
    EXPECT_EQ(box->GetAttachedRigidbody(), nullptr);
}

TEST_F(BodiesTest, ConcavePolygonsAndBadShapesDoNotBreakTheWorld) {
    // A U-shaped cup made of one concave polygon holds a ball.
    SceneObject* cup = Make("cup", {0, 0});
    cup->AddComponent<PolygonCollider2D>()->points = {{-2, 0},      {2, 0},        {2, 2},     {1.6f, 2},
                                                      {1.6f, 0.4f}, {-1.6f, 0.4f}, {-1.6f, 2}, {-2, 2}};
    Rigidbody2D* ball = Wheel({0.5f, 3}, 0.3f);
    // Shapes Box2D cannot take are left out with a warning.
    SceneObject* bad = Make("bad", {10, 0});
    bad->AddComponent<PolygonCollider2D>()->points = {{0, 0}, {1, 1}, {2, 2}};
    bad->AddComponent<CircleCollider2D>()->radius = 0;
    bad->AddComponent<EdgeCollider2D>()->points = {{0, 0}};
    bad->AddComponent<BoxCollider2D>()->size = {1e-4f, 1e-4f};
    h.RunFor(3);
    EXPECT_NEAR(ball->GetPosition().y, 0.7f, 0.03f);
    EXPECT_LT(std::fabs(ball->GetPosition().x), 1.3f);
    EXPECT_GE(h.CountLog("left out"), 3);
    EXPECT_GE(h.CountLog("fewer than"), 1);
}

}  // namespace
}  // namespace wr
