// Contact and trigger events: what is told, to whom, in which order, and when.

#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/ObjectLoader.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wr {
namespace {

using test::Harness;

struct Seen {
    std::string what;  // "<receiver>:<event>:<other object>"
    int64_t step;
    Collision2D c;
};
std::vector<Seen>* g_seen = nullptr;

/// Writes down every physics event its object hears.
struct ContactRecorder : Component {
    WR_COMPONENT(ContactRecorder, Component)
public:
    void Note(const char* ev, SceneObject* other, const Collision2D* c = nullptr) {
        if (!g_seen) return;
        g_seen->push_back({GetGameObject()->GetName() + ":" + ev + ":" + (other ? other->GetName() : "null"),
                           Physics2D::GetStepCount(), c ? *c : Collision2D{}});
    }
    void OnCollisionEnter2D(const Collision2D& c) override { Note("Enter", c.gameObject, &c); }
    void OnCollisionStay2D(const Collision2D& c) override { Note("Stay", c.gameObject, &c); }
    void OnCollisionExit2D(const Collision2D& c) override { Note("Exit", c.gameObject, &c); }
    void OnTriggerEnter2D(Collider2D* o) override { Note("TEnter", o ? o->GetGameObject() : nullptr); }
    void OnTriggerStay2D(Collider2D* o) override { Note("TStay", o ? o->GetGameObject() : nullptr); }
    void OnTriggerExit2D(Collider2D* o) override { Note("TExit", o ? o->GetGameObject() : nullptr); }
};
WR_REGISTER_COMPONENT(ContactRecorder) {}

struct ContactsTest : ::testing::Test {
    Harness h;
    std::vector<Seen> seen;
    void SetUp() override { g_seen = &seen; }
    void TearDown() override { g_seen = nullptr; }

    static SceneObject* Make(const char* name, Vec2 pos, Transform* parent = nullptr) {
        SceneObject* o = World::Get().CreateObject(name, parent);
        o->GetTransform().SetLocalPosition(pos);
        return o;
    }
    static SceneObject* Ground(Vec2 pos = {0, 0}, Vec2 size = {10, 1}) {
        SceneObject* g = Make("ground", pos);
        g->AddComponent<BoxCollider2D>()->size = size;
        g->AddComponent<ContactRecorder>();
        return g;
    }
    static Rigidbody2D* Box(const char* name, Vec2 pos, Vec2 size = {1, 1}) {
        SceneObject* o = Make(name, pos);
        auto* rb = o->AddComponent<Rigidbody2D>();
        o->AddComponent<BoxCollider2D>()->size = size;
        o->AddComponent<ContactRecorder>();
        return rb;
    }
    /// The events heard by one receiver, without step numbers.
    std::vector<std::string> Of(const std::string& receiver) const {
        std::vector<std::string> out;
        for (auto& s : seen)
            if (s.what.rfind(receiver + ":", 0) == 0) out.push_back(s.what);
        return out;
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (auto& s : seen) n += s.what == what;
        return n;
    }
};

TEST_F(ContactsTest, CollisionEnterStayExitReachBothSidesInOrder) {
    Ground();
    Rigidbody2D* box = Box("box", {0, 3});
    ASSERT_TRUE(h.RunUntil([&] { return Count("box:Enter:ground") > 0; }, 3));
    h.RunFor(0.5);
    const int64_t before = Physics2D::GetStepCount();
    // Lift it clear of the ground by code: the contact ends at the next step.
    box->GetTransform().SetLocalPosition({0, 5, 0});
    h.RunFrames(2);

    for (const char* side : {"box", "ground"}) {
        const std::string other = std::string(side) == "box" ? "ground" : "box";
        std::vector<std::string> ev = Of(side);
        ASSERT_GE(ev.size(), 3u) << side;
        EXPECT_EQ(ev.front(), std::string(side) + ":Enter:" + other);
        EXPECT_EQ(ev.back(), std::string(side) + ":Exit:" + other);
        for (size_t i = 1; i + 1 < ev.size(); ++i) EXPECT_EQ(ev[i], std::string(side) + ":Stay:" + other) << i;
    }
    // The two sides are told in one stable order: the collider made first hears first.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0].what, "ground:Enter:box");
    EXPECT_EQ(seen[1].what, "box:Enter:ground");

    // Stay comes once per step while touching and awake, from the step after the enter.
    int64_t enterStep = -1, lastStay = -1;
    for (auto& s : seen) {
        if (s.what == "box:Enter:ground") enterStep = s.step;
        if (s.what == "box:Stay:ground") {
            EXPECT_EQ(s.step, lastStay < 0 ? enterStep + 1 : lastStay + 1) << "a step without a stay";
            lastStay = s.step;
        }
    }
    EXPECT_GT(lastStay, enterStep);
    // The exit is heard after the first step that ran once the box was lifted.
    for (auto& s : seen)
        if (s.what == "box:Exit:ground") {
            EXPECT_EQ(s.step, before + 1);
        }
}

TEST_F(ContactsTest, CollisionCarriesImpactVelocityNormalAndPoints) {
    Ground();
    Rigidbody2D* box = Box("box", {0, 3});
    h.RunUntil([&] { return Count("box:Enter:ground") > 0; }, 3);
    const Seen* enterBox = nullptr;
    const Seen* enterGround = nullptr;
    for (auto& s : seen) {
        if (s.what == "box:Enter:ground") enterBox = &s;
        if (s.what == "ground:Enter:box") enterGround = &s;
    }
    ASSERT_TRUE(enterBox && enterGround);
    // A fall of about 2 units hits at about sqrt(2 g h) = 6.3 units per second.
    const Collision2D& c = enterBox->c;
    EXPECT_NEAR(c.relativeVelocity.y, 6.3f, 0.5f);  // the ground, seen from the falling box, comes up
    EXPECT_NEAR(enterGround->c.relativeVelocity.y, -c.relativeVelocity.y, 1e-4f);
    EXPECT_EQ(c.rigidbody, nullptr);  // the ground is static
    EXPECT_EQ(c.otherRigidbody, box);
    EXPECT_EQ(enterGround->c.rigidbody, box);
    ASSERT_GE(c.contactCount, 1);
    EXPECT_NEAR(c.GetNormal().y, 1, 1e-3f);  // away from the ground, towards the box
    EXPECT_NEAR(enterGround->c.GetNormal().y, -1, 1e-3f);
    for (int i = 0; i < c.contactCount; ++i) EXPECT_NEAR(c.contacts[static_cast<size_t>(i)].point.y, 0.5f, 0.05f);
}

TEST_F(ContactsTest, TriggerEnterStayExitWithTheOtherCollider) {
    Physics2D::SetGravity({0, 0});
    SceneObject* area = Make("area", {0, 0});
    auto* trig = area->AddComponent<BoxCollider2D>();
    trig->size = {2, 2};
    trig->isTrigger = true;
    area->AddComponent<ContactRecorder>();
    SceneObject* car = Make("car", {-3, 0});
    car->SetTag("Player");
    auto* rb = car->AddComponent<Rigidbody2D>();
    car->AddComponent<CircleCollider2D>()->radius = 0.25f;
    car->AddComponent<ContactRecorder>();
    rb->SetVelocity({5, 0});  // crosses 2.5 units of overlap in 0.5 s: about 25 steps inside

    Collider2D* heardOther = nullptr;
    struct Tagger : Component {
        Collider2D** out;
        void OnTriggerEnter2D(Collider2D* o) override {
            if (o->GetGameObject()->CompareTag("Player")) *out = o;
        }
    };
    area->AddComponent<Tagger>()->out = &heardOther;
    h.RunFor(1.5);

    EXPECT_EQ(heardOther, car->GetComponent<CircleCollider2D>());
    std::vector<std::string> ev = Of("area");
    ASSERT_GE(ev.size(), 3u);
    EXPECT_EQ(ev.front(), "area:TEnter:car");
    EXPECT_EQ(ev.back(), "area:TExit:car");
    const int stays = Count("area:TStay:car");
    EXPECT_NEAR(stays, 25, 2);
    EXPECT_EQ(Count("car:TStay:area"), stays);
    EXPECT_EQ(Count("car:TEnter:area"), 1);
    EXPECT_EQ(Count("car:TExit:area"), 1);
    // Triggers push nothing.
    EXPECT_NEAR(rb->GetVelocity().x, 5, 1e-4f);
    EXPECT_EQ(Count("area:Enter:car"), 0);
}

TEST_F(ContactsTest, EventsReachTheObjectCarryingTheBody) {
    Ground();
    SceneObject* car = Make("car", {0, 2});
    car->AddComponent<Rigidbody2D>();
    car->AddComponent<ContactRecorder>();
    SceneObject* bumper = Make("bumper", {0, -0.5f}, &car->GetTransform());
    bumper->AddComponent<BoxCollider2D>()->size = {1, 0.2f};
    bumper->AddComponent<ContactRecorder>();
    h.RunUntil([&] { return Count("bumper:Enter:ground") > 0; }, 3);
    EXPECT_EQ(Count("bumper:Enter:ground"), 1);
    EXPECT_EQ(Count("car:Enter:ground"), 1);
    // The ground hears of the car (the body's object), not of its bumper.
    EXPECT_EQ(Count("ground:Enter:car"), 1);
    EXPECT_EQ(bumper->GetComponent<BoxCollider2D>()->GetAttachedRigidbody(), car->GetComponent<Rigidbody2D>());
}

TEST_F(ContactsTest, DisablingOrDestroyingEndsContactsAtOnce) {
    Ground();
    Rigidbody2D* a = Box("a", {-2, 0.9f});
    Rigidbody2D* b = Box("b", {2, 0.9f});
    h.RunFor(0.5);
    ASSERT_EQ(Count("a:Enter:ground"), 1);
    ASSERT_EQ(Count("b:Enter:ground"), 1);
    const size_t bodies = PhysicsSystem::Instance().BodyCount();

    seen.clear();
    a->GetGameObject()->GetComponent<BoxCollider2D>()->SetEnabled(false);
    // Told at once, both sides, with the collider still readable.
    EXPECT_EQ(Of("a"), std::vector<std::string>{"a:Exit:ground"});
    EXPECT_EQ(Count("ground:Exit:a"), 1);
    h.RunFor(1);
    EXPECT_LT(a->GetPosition().y, -2) << "a collider that is off holds nothing up";

    seen.clear();
    World::Get().Destroy(b->GetGameObject());
    h.RunFrames(1);
    EXPECT_EQ(Count("ground:Exit:b"), 1);
    EXPECT_EQ(PhysicsSystem::Instance().BodyCount(), bodies - 1);
    h.RunFrames(3);
    EXPECT_EQ(Count("ground:Stay:b"), 0);
}

TEST_F(ContactsTest, ObjectsMadeAtRunTimeCollideAtOnce) {
    Ground();
    h.RunFrames(5);
    // Built in code, already overlapping the ground: the next step pushes it out and tells.
    Rigidbody2D* box = Box("late", {0, 0.6f});
    const int64_t made = Physics2D::GetStepCount();
    h.RunFrames(2);
    ASSERT_EQ(Count("late:Enter:ground"), 1);
    for (auto& s : seen)
        if (s.what == "late:Enter:ground") {
            EXPECT_EQ(s.step, made + 1);
        }
    h.RunFor(0.5);
    EXPECT_NEAR(box->GetPosition().y, 1.0f, 0.05f);

    // A copy of an object loaded from a file joins as well, fields and all.
    const nlohmann::json tpl = {{"name", "crate"},
                                {"position", {3, 1.2, 0}},
                                {"components",
                                 {{{"type", "Rigidbody2D"}, {"mass", 2}},
                                  {{"type", "BoxCollider2D"}, {"size", {0.5, 0.5}}},
                                  {{"type", "ContactRecorder"}}}}};
    SceneObject* original = ObjectLoader::Instantiate(tpl, "crate.json");
    ASSERT_NE(original, nullptr);
    SceneObject* copy = ObjectLoader::Clone(original);
    ASSERT_NE(copy, nullptr);
    copy->GetTransform().SetLocalPosition({-3, 1.2f, 0});
    h.RunFor(1);
    EXPECT_EQ(Count("crate:Enter:ground"), 1);
    EXPECT_EQ(Count("crate(Clone):Enter:ground"), 1);
    EXPECT_NEAR(copy->GetComponent<Rigidbody2D>()->GetPosition().y, 0.75f, 0.05f);
    EXPECT_NEAR(copy->GetComponent<Rigidbody2D>()->GetPosition().x, -3, 0.05f);
    EXPECT_FLOAT_EQ(copy->GetComponent<Rigidbody2D>()->mass, 2);
}

TEST_F(ContactsTest, InactiveObjectsLeaveAndRejoin) {
    Ground();
    Rigidbody2D* box = Box("box", {0, 1.0f});
    h.RunFor(0.5);
    box->GetGameObject()->SetActive(false);
    // Both sides hear the end at once, the one that goes as well.
    EXPECT_EQ(Count("box:Exit:ground"), 1);
    EXPECT_EQ(Count("ground:Exit:box"), 1);
    EXPECT_FALSE(box->InWorld());
    h.RunFor(0.5);
    EXPECT_NEAR(box->GetTransform().GetPosition().y, 1.0f, 0.02f) << "an inactive body does not fall";
    box->GetGameObject()->SetActive(true);
    h.RunFrames(3);
    EXPECT_EQ(Count("box:Enter:ground"), 2);
}

TEST_F(ContactsTest, CallbacksMayTurnOffOrDestroyWhatTheyHear) {
    // A finish line that switches its own collider off when the car comes (it fires once).
    struct OneShot : Component {
        int fired = 0;
        void OnTriggerEnter2D(Collider2D*) override {
            ++fired;
            GetComponent<BoxCollider2D>()->SetEnabled(false);
        }
    };
    // A crate that goes at once when hit.
    struct Fragile : Component {
        void OnCollisionEnter2D(const Collision2D&) override { World::Get().DestroyImmediate(GetGameObject()); }
    };
    Physics2D::SetGravity({0, 0});
    SceneObject* line = Make("line", {0, 0});
    auto* trig = line->AddComponent<BoxCollider2D>();
    trig->isTrigger = true;
    line->AddComponent<ContactRecorder>();
    auto* shot = line->AddComponent<OneShot>();
    SceneObject* car = Make("car", {-2, 0});
    auto* rb = car->AddComponent<Rigidbody2D>();
    car->AddComponent<CircleCollider2D>()->radius = 0.2f;
    car->AddComponent<ContactRecorder>();
    rb->SetVelocity({4, 0});
    SceneObject* crate = Make("crate", {3, 0});
    crate->AddComponent<Rigidbody2D>();
    crate->AddComponent<BoxCollider2D>()->size = {0.5f, 0.5f};
    crate->AddComponent<ContactRecorder>();
    crate->AddComponent<Fragile>();
    Ref<SceneObject> crateRef(crate);
    h.RunFor(2);

    EXPECT_EQ(shot->fired, 1);
    EXPECT_EQ(Of("line"), (std::vector<std::string>{"line:TEnter:car", "line:TExit:car"}));
    EXPECT_EQ(Count("car:TEnter:line"), 1);
    EXPECT_EQ(Count("car:TExit:line"), 1);
    EXPECT_FALSE(crateRef) << "gone";
    EXPECT_EQ(Count("car:Enter:crate"), 1);
    EXPECT_EQ(Count("car:Exit:null"), 1) << "the exit of a destroyed collider names no object";
    EXPECT_GT(rb->GetPosition().x, 3.5f) << "drove on";
}

TEST_F(ContactsTest, TheWorldIsLockedWhileItStepsAndChangesFromCallbacksWaitForTheEnd) {
    // A gate that, when the car drives in, does everything a callback may want at once.
    struct Gate : Component {
        SceneObject* crate = nullptr;
        HingeJoint2D* hitch = nullptr;
        Rigidbody2D* carBody = nullptr;
        Ref<Rigidbody2D> spawned;
        bool fired = false, lockedInside = false, spawnHadBody = true, crateStillThere = false, hitchStillThere = false;
        int64_t stepsInside = -1;
        void OnTriggerEnter2D(Collider2D*) override {
            if (fired) return;
            fired = true;
            lockedInside = Physics2D::IsLocked();
            SceneObject* o = World::Get().CreateObject("spawn");
            o->GetTransform().SetLocalPosition({0, 5});
            spawned = o->AddComponent<Rigidbody2D>();
            o->AddComponent<BoxCollider2D>();
            spawnHadBody = spawned->GetBody() != nullptr;
            World::Get().DestroyImmediate(crate);
            crateStillThere = crate->InWorld();
            hitch->SetEnabled(false);
            hitchStillThere = hitch->GetJoint() != nullptr;
            carBody->SetEnabled(false);
            const int64_t before = Physics2D::GetStepCount();
            PhysicsSystem::Instance().Step(Time::fixedDeltaTime);  // refused
            stepsInside = Physics2D::GetStepCount() - before;
        }
    };
    Physics2D::SetGravity({0, 0});
    SceneObject* gate = Make("gate", {0, 0});
    gate->AddComponent<BoxCollider2D>()->isTrigger = true;
    auto* g = gate->AddComponent<Gate>();
    Rigidbody2D* car = Box("car", {-2, 0}, {0.4f, 0.4f});
    Rigidbody2D* trailer = Box("trailer", {-3, 0}, {0.4f, 0.4f});
    auto* hitch = car->GetGameObject()->AddComponent<HingeJoint2D>();
    hitch->connectedBody = trailer;
    g->hitch = hitch;
    g->carBody = car;
    g->crate = Box("crate", {0, -4})->GetGameObject();
    Ref<SceneObject> crateRef(g->crate);
    car->SetVelocity({4, 0});
    const size_t bodies = PhysicsSystem::Instance().BodyCount();

    for (int i = 0; i < 100 && !g->fired; ++i) {
        EXPECT_FALSE(Physics2D::IsLocked());
        PhysicsSystem::Instance().Step(Time::fixedDeltaTime);
    }
    // Right after the step that heard the car: everything asked for inside has happened.
    ASSERT_TRUE(g->fired);
    EXPECT_TRUE(g->lockedInside);
    EXPECT_FALSE(Physics2D::IsLocked());
    EXPECT_FALSE(g->spawnHadBody) << "the new body joins once the events are out";
    ASSERT_TRUE(g->spawned);
    EXPECT_NE(g->spawned->GetBody(), nullptr);
    EXPECT_TRUE(g->crateStillThere) << "DestroyImmediate waits for the end of the step";
    EXPECT_FALSE(crateRef);
    EXPECT_TRUE(g->hitchStillThere);
    EXPECT_EQ(hitch->GetJoint(), nullptr);
    EXPECT_EQ(car->GetBody(), nullptr);
    // spawn joined; crate and car left.
    EXPECT_EQ(PhysicsSystem::Instance().BodyCount(), bodies + 1 - 2);
    EXPECT_EQ(g->stepsInside, 0);
    EXPECT_EQ(h.CountLog("step from Update or FixedUpdate instead"), 1);

    // The world goes on: the spawned box and the trailer keep stepping.
    h.RunFor(0.5);
    EXPECT_NE(g->spawned->GetBody(), nullptr);
}

TEST_F(ContactsTest, ABodyMadeAndPushedInsideACallbackIsPushedWhenItJoins) {
    // Confetti made by a finish line: each piece pushed, spun and set going as it is made.
    struct Spawner : Component {
        Ref<Rigidbody2D> force, impulse, relative, velocity;
        bool fired = false;
        Rigidbody2D* Piece(const char* name, float x) {
            SceneObject* o = World::Get().CreateObject(name);
            o->GetTransform().SetLocalPosition({x, 5});
            o->GetTransform().SetLocalRotationDeg(90);
            auto* rb = o->AddComponent<Rigidbody2D>();
            rb->SetMass(2);
            return rb;
        }
        void OnTriggerEnter2D(Collider2D*) override {
            if (fired) return;
            fired = true;
            force = Piece("force", 0);
            force->AddForce({100, 0});
            impulse = Piece("impulse", 2);
            impulse->AddForce({4, 0}, ForceMode2D::Impulse);
            impulse->AddTorque(1, ForceMode2D::Impulse);
            relative = Piece("relative", 4);
            relative->AddRelativeForce({4, 0}, ForceMode2D::Impulse);  // turned a quarter: up
            velocity = Piece("velocity", 6);
            velocity->SetVelocity({0, 3});
            velocity->SetAngularVelocity(90);
        }
    };
    Physics2D::SetGravity({0, 0});
    SceneObject* gate = Make("gate", {0, 0});
    gate->AddComponent<BoxCollider2D>()->isTrigger = true;
    auto* s = gate->AddComponent<Spawner>();
    Box("car", {-2, 0}, {0.4f, 0.4f})->SetVelocity({4, 0});
    for (int i = 0; i < 100 && !s->fired; ++i) PhysicsSystem::Instance().Step(Time::fixedDeltaTime);
    ASSERT_TRUE(s->fired);
    PhysicsSystem::Instance().Step(Time::fixedDeltaTime);
    EXPECT_NEAR(s->force->GetVelocity().x, 100.0f / 2 * Time::fixedDeltaTime, 1e-4f) << "a force acts during the next step";
    EXPECT_NEAR(s->impulse->GetVelocity().x, 2, 1e-4f);
    EXPECT_NE(s->impulse->GetAngularVelocity(), 0);
    EXPECT_NEAR(s->relative->GetVelocity().y, 2, 1e-4f);
    EXPECT_NEAR(s->relative->GetVelocity().x, 0, 1e-4f);
    EXPECT_NEAR(s->velocity->GetVelocity().y, 3, 1e-4f);
    EXPECT_NEAR(s->velocity->GetAngularVelocity(), 90, 0.2f) << "less a step of angular drag";
    // Once joined, nothing of it is applied again.
    PhysicsSystem::Instance().Step(Time::fixedDeltaTime);
    EXPECT_NEAR(s->force->GetVelocity().x, 100.0f / 2 * Time::fixedDeltaTime, 1e-4f);
}

TEST_F(ContactsTest, IgnoredLayerPairsNeverTouch) {
    Ground();
    Rigidbody2D* ghost = Box("ghost", {0, 2});
    ghost->GetGameObject()->SetLayer(8);
    Physics2D::IgnoreLayerCollision(0, 8);
    h.RunFor(1);
    EXPECT_EQ(Count("ghost:Enter:ground"), 0);
    EXPECT_LT(ghost->GetPosition().y, -1);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(8, 0));
}

}  // namespace
}  // namespace wr
