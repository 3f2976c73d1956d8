/*
 * Checks the order in which components get their hooks, and how objects are found, messaged,
 * destroyed and placed. Hooks writes "name.Hook" lines through the global g_log, which the
 * LifecycleTest fixture points at its own vector for one test; tests clear that vector to look at
 * one phase alone. Awake and OnEnable can run inside the call that causes them, while Start and
 * Update wait for a frame run by the Harness. The frame pass test at the end counts calls instead,
 * to check that each type gets the hooks it has.
 */
#include "engine/scene/World.h"

#include "tests/support/Harness.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

using test::Harness;

// Not owned, and null outside a running test of the fixture; Say then drops the line.
std::vector<std::string>* g_log = nullptr;

struct Hooks : Component {
    void Say(const char* what) {
        if (g_log) g_log->push_back(GetGameObject()->GetName() + "." + what);
    }
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void Start() override { Say("Start"); }
    void Update() override { Say("Update"); }
    void OnDisable() override { Say("OnDisable"); }
    void OnDestroy() override { Say("OnDestroy"); }
};

struct LifecycleTest : ::testing::Test {
    Harness h;
    std::vector<std::string> log;
    void SetUp() override { g_log = &log; }
    // Runs before the fixture's members are destroyed. log is declared after h and so goes first;
    // a hook fired while h is torn down would write to a dead vector if the pointer were still
    // set.
    void TearDown() override { g_log = nullptr; }
    // On an active object AddComponent runs Awake and OnEnable before it returns; under an
    // inactive parent neither runs yet.
    Hooks* Make(const char* name, SceneObject* parent = nullptr) {
        return World::Get().CreateObject(name, parent ? &parent->GetTransform() : nullptr)->AddComponent<Hooks>();
    }
};

TEST_F(LifecycleTest, HooksRunInOrderAcrossALife) {
    Hooks* a = Make("a");
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    h.RunFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
    log.clear();
    World::Get().Destroy(a->GetGameObject());
    EXPECT_TRUE(log.empty());  // deferred to the end of the frame
    h.RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectsWaitForAwakeAndChildrenFollowTheirParent) {
    SceneObject* parent = World::Get().CreateObject("p");
    parent->SetActive(false);
    Make("c", parent);
    EXPECT_TRUE(log.empty());
    h.RunFrames(1);
    EXPECT_TRUE(log.empty());
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    log.clear();
    parent->SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable"}));
    // The child keeps its own active flag and just the combined state follows the parent, which is
    // why turning the parent back on is enough to revive it.
    EXPECT_FALSE(parent->GetTransform().GetChild(0)->GetGameObject()->IsActiveInHierarchy());
    EXPECT_TRUE(parent->GetTransform().GetChild(0)->GetGameObject()->IsActiveSelf());
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdateAndStartsWhenEnabled) {
    Hooks* a = Make("a");
    a->SetEnabled(false);
    // Drops Awake, OnEnable and OnDisable, so the log can show that Start, not yet reached, is put
    // off until the component is enabled.
    log.clear();
    h.RunFrames(2);
    EXPECT_TRUE(log.empty());
    a->SetEnabled(true);
    h.RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(LifecycleTest, DestroyImmediateTakesChildrenAndNullsReferences) {
    Hooks* p = Make("p");
    Hooks* c = Make("c", p->GetGameObject());
    Ref<SceneObject> child(c->GetGameObject());
    Ref<Hooks> comp(c);
    log.clear();
    World::Get().DestroyImmediate(p->GetGameObject());
    EXPECT_FALSE(child);
    EXPECT_FALSE(comp);
    // A child finishes both end hooks before its parent starts its own. The raw pointers p and c
    // must not be used from here on, while the Refs have turned false.
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"}));
    EXPECT_EQ(World::Get().Find("p"), nullptr);
}

TEST_F(LifecycleTest, ObjectsMadeDuringUpdateStartNextFrame) {
    struct Spawner : Component {
        // Limits the spawning to one object; without it each frame would add another "late" and
        // more log lines.
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            World::Get().CreateObject("late")->AddComponent<Hooks>();
        }
    };
    World::Get().CreateObject("s")->AddComponent<Spawner>();
    h.RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    h.RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start", "late.Update"}));
}

TEST_F(LifecycleTest, PersistentObjectsSurviveASceneUnload) {
    World& w = World::Get();
    const int scene = w.CreateScene("one");
    w.SetActiveScene(scene);
    SceneObject* keep = w.CreateObject("keep");
    w.DontDestroyOnLoad(keep);
    // Made after the DontDestroyOnLoad call and while the scene is still the active one, so it
    // survives through its parent.
    SceneObject* child = w.CreateObject("kid", &keep->GetTransform());
    Ref<SceneObject> lose(w.CreateObject("lose"));
    w.UnloadScene(scene);
    EXPECT_FALSE(lose);
    EXPECT_EQ(w.Find("keep"), keep);
    EXPECT_EQ(w.Find("keep/kid"), child);
}

TEST_F(LifecycleTest, LookupByNamePathTypeChildrenAndParents) {
    World& w = World::Get();
    SceneObject* root = w.CreateObject("Root");
    SceneObject* mid = w.CreateObject("Mid", &root->GetTransform());
    SceneObject* leaf = w.CreateObject("Leaf", &mid->GetTransform());
    Hooks* hk = leaf->AddComponent<Hooks>();
    // A bare name matches at any depth and a full path starts at the root, while FindChild's path
    // starts below the object it is called on.
    EXPECT_EQ(w.Find("Leaf"), leaf);
    EXPECT_EQ(w.Find("Root/Mid/Leaf"), leaf);
    EXPECT_EQ(root->FindChild("Mid/Leaf"), leaf);
    EXPECT_EQ(root->GetComponentInChildren<Hooks>(), hk);
    // The search upwards begins with the object itself: the Hooks found here sits on leaf.
    EXPECT_EQ(leaf->GetComponentInParent<Hooks>(), hk);
    EXPECT_EQ(w.FindObjectOfType<Hooks>(), hk);
    EXPECT_EQ(leaf->Path(), "Root/Mid/Leaf");
    mid->SetActive(false);
    EXPECT_EQ(w.Find("Leaf"), nullptr);  // only active objects are found by name
    EXPECT_EQ(root->GetComponentInChildren<Hooks>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Hooks>(true), hk);
}

struct Listener : Component {
    WR_COMPONENT(Listener, Component)
public:
    std::vector<std::string> got;
    void Plain() { got.push_back("plain"); }
    void WithText(const std::string& s) { got.push_back("text:" + s); }
    // The sender passes the int 7, which arrives as a float; the cast makes it log as "num:7" and
    // not "num:7.000000".
    void WithNumber(float f) { got.push_back("num:" + std::to_string(static_cast<int>(f))); }
};
WR_REGISTER_COMPONENT(Listener) {
    t.Message("Plain", &Listener::Plain).Message("WithText", &Listener::WithText).Message("WithNumber", &Listener::WithNumber);
}

TEST_F(LifecycleTest, MessagesReachTheObjectOrItsActiveSubtree) {
    World& w = World::Get();
    SceneObject* root = w.CreateObject("r");
    SceneObject* kid = w.CreateObject("k", &root->GetTransform());
    SceneObject* off = w.CreateObject("off", &root->GetTransform());
    auto* lr = root->AddComponent<Listener>();
    auto* lk = kid->AddComponent<Listener>();
    auto* lo = off->AddComponent<Listener>();
    off->SetActive(false);
    root->SendMessage("Plain");
    EXPECT_EQ(lr->got, std::vector<std::string>{"plain"});
    EXPECT_TRUE(lk->got.empty());
    root->BroadcastMessage("WithText", "hi");
    root->BroadcastMessage("WithNumber", 7);
    root->BroadcastMessage("NoSuchMessage");
    EXPECT_EQ(lk->got, (std::vector<std::string>{"text:hi", "num:7"}));
    EXPECT_TRUE(lo->got.empty());
}

TEST_F(LifecycleTest, WorldTransformThroughTheParentChain) {
    World& w = World::Get();
    SceneObject* p = w.CreateObject("p");
    p->GetTransform().SetLocalPosition({10, 0, 0});
    p->GetTransform().SetLocalRotationDeg(90);
    p->GetTransform().SetLocalScale({2, 2, 1});
    SceneObject* c = w.CreateObject("c", &p->GetTransform());
    c->GetTransform().SetLocalPosition({1, 0, 0});
    c->GetTransform().SetLocalRotationDeg(45);
    // The parent scales (1, 0) to (2, 0), turns it 90 degrees to (0, 2) and adds (10, 0), giving
    // (10, 2). The angles add: 90 + 45 = 135.
    EXPECT_NEAR(c->GetTransform().GetPosition().x, 10, 1e-4);
    EXPECT_NEAR(c->GetTransform().GetPosition().y, 2, 1e-4);
    EXPECT_NEAR(c->GetTransform().GetRotationDeg(), 135, 1e-4);
    EXPECT_NEAR(c->GetTransform().GetLossyScale().x, 2, 1e-4);
    // Reparenting with world position kept leaves the world values unchanged.
    c->GetTransform().SetParent(nullptr, true);
    EXPECT_NEAR(c->GetTransform().GetLocalPosition().x, 10, 1e-4);
    EXPECT_NEAR(c->GetTransform().GetLocalPosition().y, 2, 1e-4);
    EXPECT_NEAR(c->GetTransform().GetLocalRotationDeg(), 135, 1e-4);
    c->GetTransform().SetParent(&p->GetTransform(), true);
    // The way back undoes the parent: (10, 2) minus (10, 0) is (0, 2), turned by -90 degrees (2,
    // 0), halved (1, 0). Scale 2 / 2 gives 1.
    EXPECT_NEAR(c->GetTransform().GetLocalPosition().x, 1, 1e-4);
    EXPECT_NEAR(c->GetTransform().GetLocalScale().x, 1, 1e-4);
}

}  // namespace
}  // namespace wr

namespace wr {
namespace {

// The frame passes call only what a type overrides, and a type must never lose a hook it has:
// one inherited from a base, or one of a subclass that does not name itself with WR_COMPONENT.
struct LateOnly : Component {
    WR_COMPONENT(LateOnly, Component)
public:
    int late = 0;
    void LateUpdate() override { ++late; }
};
struct Ticking : Component {
    WR_COMPONENT(Ticking, Component)
public:
    int updates = 0;
    void Update() override { ++updates; }
};
struct InheritsTick : Ticking {
    WR_COMPONENT(InheritsTick, Ticking)
};
struct UnnamedTick : Ticking {
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
};

TEST(FramePasses, EachHookReachesTheTypesThatHaveIt) {
    test::Harness h;
    SceneObject* o = World::Get().CreateObject("o");
    auto* late = o->AddComponent<LateOnly>();
    auto* inherits = o->AddComponent<InheritsTick>();
    auto* unnamed = o->AddComponent<UnnamedTick>();
    h.RunFrames(3);
    EXPECT_EQ(late->late, 3);
    EXPECT_EQ(inherits->updates, 3);
    EXPECT_EQ(unnamed->updates, 3);
    // Three frames of 1/60 s make 0.05 s, enough for a 0.02 s fixed step; the exact number is left
    // open.
    EXPECT_GT(unnamed->fixed, 0);
    // OverriddenHooks is a bit set in which Update is 2 and LateUpdate is 4, so an exact match
    // also rules out other hooks.
    EXPECT_EQ(late->OverriddenHooks(), 4u) << "LateUpdate only";
    EXPECT_EQ(inherits->OverriddenHooks(), 2u) << "Update, from its base";
    // Disabled and enabled again: it leaves its lists and comes back once.
    late->SetEnabled(false);
    h.RunFrames(2);
    late->SetEnabled(true);
    h.RunFrames(2);
    // 3 + 0 + 2 calls; a second entry in the list after enabling would give 7.
    EXPECT_EQ(late->late, 5);
}

}  // namespace
}  // namespace wr
