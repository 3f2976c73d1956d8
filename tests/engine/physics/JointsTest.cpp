// Joints: a wheeled body built from a template file, hinges with limits and motors.

#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/ObjectLoader.h"
#include "engine/scene/World.h"

#include "tests/support/Harness.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

using nlohmann::json;
using test::Harness;

// The wheeled body of the showcase (docs/physics.md shows the same text).
const char* kBuggy = R"({
  "name": "Buggy", "tag": "Player", "position": [-6, 4.2, 0],
  "components": [
    {"type": "Rigidbody2D", "mass": 20, "collisionDetection": "Continuous"},
    {"type": "BoxCollider2D", "size": [1.6, 0.4], "friction": 0.4},
    {"type": "WheelJoint2D", "connectedBody": {"ref": "Buggy/WheelBack"}, "anchor": [-0.6, -0.35],
     "suspension": {"frequency": 4, "dampingRatio": 0.7, "angle": 90}},
    {"type": "WheelJoint2D", "connectedBody": {"ref": "Buggy/WheelFront"}, "anchor": [0.6, -0.35],
     "suspension": {"frequency": 4, "dampingRatio": 0.7, "angle": 90}}
  ],
  "children": [
    {"name": "WheelBack", "tag": "Player", "position": [-0.6, -0.35, 0],
     "components": [{"type": "Rigidbody2D", "mass": 2}, {"type": "CircleCollider2D", "radius": 0.3, "friction": 1}]},
    {"name": "WheelFront", "tag": "Player", "position": [0.6, -0.35, 0],
     "components": [{"type": "Rigidbody2D", "mass": 2}, {"type": "CircleCollider2D", "radius": 0.3, "friction": 1}]}
  ]
})";

struct JointsTest : ::testing::Test {
    Harness h;
    static SceneObject* Make(const char* name, Vec2 pos, Transform* parent = nullptr) {
        SceneObject* o = World::Get().CreateObject(name, parent);
        o->GetTransform().SetLocalPosition(pos);
        return o;
    }
    static void Hill() {
        // Down a slope of tan 0.5 to a long flat.
        SceneObject* t = Make("hill", {0, 0});
        auto* e = t->AddComponent<EdgeCollider2D>();
        e->points = {{-10, 5}, {0, 0}, {40, 0}};
        e->friction = 1;
    }
    static SceneObject* Buggy() {
        SceneObject* b = ObjectLoader::Instantiate(json::parse(kBuggy), "buggy.json");
        EXPECT_NE(b, nullptr);
        return b;
    }
};

TEST_F(JointsTest, AWheeledBodyRollsDownASlope) {
    Hill();
    SceneObject* buggy = Buggy();
    ASSERT_NE(buggy, nullptr);
    auto joints = buggy->GetComponents<WheelJoint2D>();
    ASSERT_EQ(joints.size(), 2u);
    Rigidbody2D* body = buggy->GetComponent<Rigidbody2D>();
    Rigidbody2D* back = buggy->FindChild("WheelBack")->GetComponent<Rigidbody2D>();
    Rigidbody2D* front = buggy->FindChild("WheelFront")->GetComponent<Rigidbody2D>();
    EXPECT_EQ(joints[0]->connectedBody.Get(), back);

    h.RunFor(4);
    EXPECT_TRUE(joints[0]->InWorld() && joints[1]->InWorld());
    EXPECT_GT(body->GetPosition().x, 2) << "rolled down and out onto the flat";
    EXPECT_GT(body->GetVelocity().x, 1);
    for (Rigidbody2D* w : {back, front}) {
        EXPECT_LT(w->GetAngularVelocity(), -100) << "rolling right turns the wheels clockwise";
        EXPECT_NEAR(w->GetPosition().y, 0.3f, 0.05f) << "on the ground";
    }
    EXPECT_LT(joints[0]->GetJointSpeed(), -100);
    // The axles hold: each wheel stays under its anchor, within the spring's play.
    for (size_t i = 0; i < 2; ++i) {
        const Vec2 anchor = buggy->GetTransform().TransformPoint(joints[i]->anchor);
        const Vec2 wheel = (i == 0 ? back : front)->GetPosition();
        EXPECT_LT(Vec2::Distance(anchor, wheel), 0.15f) << i;
    }
    EXPECT_NEAR(body->GetRotation(), 0, 5) << "level on the flat";
    // The wheels are children of the body in the tree; their objects show their bodies.
    const Vec2 shown = back->GetTransform().GetPosition().GetXY();
    EXPECT_NEAR(shown.x, back->GetPosition().x, 1e-3f);
    EXPECT_NEAR(shown.y, back->GetPosition().y, 1e-3f);
}

TEST_F(JointsTest, LockedWheelsHoldTheBodyOnTheSlope) {
    Hill();
    SceneObject* buggy = Buggy();
    ASSERT_NE(buggy, nullptr);
    for (auto* w : buggy->GetComponentsInChildren<Rigidbody2D>())
        if (w->GetGameObject() != buggy) w->SetFreezeRotation(true);
    h.RunFor(1);
    const float x = buggy->GetComponent<Rigidbody2D>()->GetPosition().x;
    h.RunFor(2);
    // Friction 1 against a slope of tan 0.5: locked wheels do not slide.
    EXPECT_NEAR(buggy->GetComponent<Rigidbody2D>()->GetPosition().x, x, 0.05f);
    EXPECT_LT(buggy->GetComponent<Rigidbody2D>()->GetPosition().x, -3);
}

TEST_F(JointsTest, SuspensionGivesAndDisablingAJointLetsGo) {
    SceneObject* ground = Make("ground", {0, -0.5f});
    ground->AddComponent<BoxCollider2D>()->size = {40, 1};
    SceneObject* buggy = Buggy();
    ASSERT_NE(buggy, nullptr);
    buggy->GetTransform().SetLocalPosition({0, 0.66f, 0});
    h.RunFor(2);
    auto joints = buggy->GetComponents<WheelJoint2D>();
    // 20 kg on two springs of 4 Hz: it sits a little lower than built.
    const float sag = joints[0]->GetJointTranslation();
    EXPECT_GT(sag, 0.005f);
    EXPECT_LT(sag, 0.1f);
    // A stiffer spring gives less; a change of field is picked up before the next step.
    for (auto* j : joints) j->suspension.frequency = 10;
    h.RunFor(2);
    EXPECT_LT(joints[0]->GetJointTranslation(), sag * 0.5f);
    // Without its joints a hop lifts the body alone; with them the wheels come along.
    Rigidbody2D* body = buggy->GetComponent<Rigidbody2D>();
    Rigidbody2D* wheel = buggy->FindChild("WheelBack")->GetComponent<Rigidbody2D>();
    body->AddForce({0, 20 * 4.0f}, ForceMode2D::Impulse);
    h.RunFor(0.2);
    EXPECT_GT(wheel->GetPosition().y, 0.4f);
    h.RunFor(2);
    for (auto* j : joints) j->SetEnabled(false);
    EXPECT_FALSE(joints[0]->InWorld());
    body->AddForce({0, 20 * 4.0f}, ForceMode2D::Impulse);
    h.RunFor(0.2);
    EXPECT_GT(body->GetPosition().y, 1.0f);
    EXPECT_NEAR(wheel->GetPosition().y, 0.3f, 0.02f);
}

TEST_F(JointsTest, HingeLimitsAndMotor) {
    Physics2D::SetGravity({0, -9.81f});
    // A pendulum on the world, held within 30 degrees either side.
    SceneObject* arm = Make("arm", {1, 0});
    auto* rb = arm->AddComponent<Rigidbody2D>();
    arm->AddComponent<BoxCollider2D>()->size = {2, 0.1f};
    auto* hinge = arm->AddComponent<HingeJoint2D>();
    hinge->anchor = {-1, 0};  // the arm's left end, at the world origin
    hinge->useLimits = true;
    hinge->limits = {-30, 30};
    float lowest = 0;
    for (int i = 0; i < 120; ++i) {
        h.RunFrames(1);
        lowest = std::min(lowest, rb->GetRotation());
    }
    EXPECT_NEAR(lowest, -30, 2);
    EXPECT_NEAR(rb->GetPosition().x, std::cos(-30 * kDeg2Rad), 0.05f) << "turns about the anchor";

    // A wheel driven by a hinge motor turns at the motor's speed.
    Physics2D::SetGravity({0, 0});
    SceneObject* hub = Make("hub", {5, 5});
    hub->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
    SceneObject* wheel = Make("wheel", {5, 5});
    auto* wrb = wheel->AddComponent<Rigidbody2D>();
    wheel->AddComponent<CircleCollider2D>()->radius = 0.5f;
    auto* motor = wheel->AddComponent<HingeJoint2D>();
    motor->connectedBody = hub->GetComponent<Rigidbody2D>();
    motor->useMotor = true;
    motor->motor = {180, 1000};
    h.RunFor(1);
    EXPECT_NEAR(wrb->GetAngularVelocity(), 180, 1);
    EXPECT_NEAR(motor->GetJointSpeed(), 180, 1);
    motor->SetMotorSpeed(-90);
    h.RunFor(0.5);
    EXPECT_NEAR(wrb->GetAngularVelocity(), -90, 1);
}

TEST_F(JointsTest, BadJointsAreReportedNotFatal) {
    SceneObject* lone = Make("lone", {0, 0});
    auto* j = lone->AddComponent<WheelJoint2D>();  // no body on its object
    EXPECT_TRUE(h.LogContains("no Rigidbody2D"));
    auto* self = lone->AddComponent<Rigidbody2D>();
    j->connectedBody = self;
    h.RunFor(0.2);
    EXPECT_FALSE(j->InWorld());
    EXPECT_TRUE(h.LogContains("connected to its own body"));
    // Bad field values in a file are logged and the defaults kept.
    ObjectLoader::Instantiate(json::parse(R"({"name": "x", "components": [
        {"type": "Rigidbody2D"},
        {"type": "WheelJoint2D", "suspension": {"frequency": "high"}, "motor": 5}]})"),
                              "bad.json");
    EXPECT_TRUE(h.LogContains("suspension"));
    EXPECT_TRUE(h.LogContains("motor"));
    h.RunFor(0.2);
}

}  // namespace
}  // namespace wr
