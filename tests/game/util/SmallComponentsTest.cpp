/*
 * Tests small scene components by building their objects in code, stepping a harness and reading
 * back transforms, names, events, materials or log lines. Several objects are kept inactive while
 * they are put together, so that a component first runs with its siblings and settings in place.
 * The sprites come from MakeSprite, and the visibility tests also create a main camera, since
 * being seen depends on it. The Harness comes before the objects, because they are created in the
 * world it runs.
 */
#include "engine/assets/Resources.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Atlas.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/UISprite.h"
#include "game/debug/MyWdsCompoment.h"
#include "game/util/ApplyCustomShader.h"
#include "game/util/CloudMove.h"
#include "game/util/Collider2DEvent.h"
#include "game/util/Detection.h"
#include "game/util/ParticleDepth.h"
#include "game/util/VisibleEvent.h"
#include "game/util/VisibleRange.h"
#include "tests/support/Harness.h"
#include "tests/support/TempResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace wr {
namespace {

using test::Harness;
using test::HarnessConfig;

TEST(Detection, OnlyScreensWiderThanTwoToOneMoveTheButton) {
    // The button starts at x = 7, so an expected 7 means it was not moved. 1537 by 768 is about
    // 2.001 and just counts as wide, while None stays put even on a wide screen.
    struct Case {
        int w, h;
        bool camera;
        DetectionType type;
        float expectX;
    };
    const Case cases[] = {
        {1536, 768, false, DetectionType::Home, 7},  // exactly 2:1 is not wide
        {1536, 768, true, DetectionType::Home, 7},      {1537, 768, false, DetectionType::Home, 50},
        {2400, 1080, true, DetectionType::Ad, -170},    {2400, 1080, true, DetectionType::AdClose, -432.3f},
        {2400, 1080, true, DetectionType::Rate, -3.5f}, {2400, 1080, true, DetectionType::None, 7},
        {1024, 768, true, DetectionType::Rate, 7},
    };
    for (const Case& c : cases) {
        HarnessConfig cfg;
        cfg.width = c.w;
        cfg.height = c.h;
        Harness h(cfg);
        if (c.camera) World::Get().CreateObject("Main Camera")->AddComponent<Camera>();
        SceneObject* button = World::Get().CreateObject("button");
        button->GetTransform().SetLocalPosition({7, -20, 3});
        Detection::AdjustForWideScreen(button, c.type);
        const Vec3 p = button->GetTransform().GetLocalPosition();
        EXPECT_FLOAT_EQ(p.x, c.expectX) << c.w << "x" << c.h << " " << EnumName(c.type);
        // Only x may change; y and z keep the values set above.
        EXPECT_FLOAT_EQ(p.y, -20);
        EXPECT_FLOAT_EQ(p.z, 3);
        int runs = 0;
        Detection::IfWideScreen([&] { ++runs; });
        // The division is done in double on purpose: in whole numbers 1537 / 768 would give 2 and
        // the screen would not count as wide.
        EXPECT_EQ(runs, static_cast<double>(c.w) / c.h > 2 ? 1 : 0) << c.w << "x" << c.h;
    }
    Harness h;
    Detection::AdjustForWideScreen(nullptr, DetectionType::Home);
    Detection::IfWideScreen(nullptr);
}

TEST(CloudMove, DriftsAlongItsRightAxisAndWrapsToTheOtherSideWithANewSpeed) {
    Harness h;
    SceneObject* cloud = World::Get().CreateObject("cloud");
    // Starts close to the right edge. At 60 to 120 units a second it moves 1 to 2 units a frame,
    // so the wrap comes well within the second allowed below.
    cloud->GetTransform().SetLocalPosition({2040, 55, 4});
    auto* move = cloud->AddComponent<CloudMove>();
    move->MinSpeed = 60;  // units per second: about one unit per frame
    move->MaxSpeed = 120;
    h.RunFrames(1);
    const float speed = move->GetSpeed();
    EXPECT_GE(speed, 60);
    EXPECT_LE(speed, 120);
    EXPECT_GT(cloud->GetTransform().GetLocalPosition().x, 2040);
    EXPECT_FLOAT_EQ(cloud->GetTransform().GetLocalPosition().y, 55);
    ASSERT_TRUE(h.RunUntil([&] { return cloud->GetTransform().GetLocalPosition().x < 0; }, 1));
    // RunUntil stops on the frame of the wrap, before any new drift is added, so x is exactly
    // -2048. The y is kept, while z goes from 4 to 0.
    const Vec3 p = cloud->GetTransform().GetLocalPosition();
    EXPECT_FLOAT_EQ(p.x, -2048);
    EXPECT_FLOAT_EQ(p.y, 55);
    EXPECT_FLOAT_EQ(p.z, 0);
    EXPECT_NE(move->GetSpeed(), speed) << "a new speed is drawn at the wrap";

    // Turned a quarter, its right axis points up: it climbs and x stays.
    SceneObject* up = World::Get().CreateObject("up");
    up->GetTransform().SetLocalRotationDeg(90);
    auto* m2 = up->AddComponent<CloudMove>();
    // Equal limits fix the speed, so one second gives 30 units; the tolerance of 1 is two frames
    // of travel.
    m2->MinSpeed = m2->MaxSpeed = 30;
    h.RunFor(1);
    EXPECT_NEAR(up->GetTransform().GetLocalPosition().x, 0, 1e-3);
    EXPECT_NEAR(up->GetTransform().GetLocalPosition().y, 30, 1);
}

// A sprite the camera sees at the origin and not 50 units away.
SpriteRenderer* MakeSprite(SceneObject* o) {
    auto* r = o->AddComponent<SpriteRenderer>();
    // The common atlas has to be among the harness's resources, so a test that uses its own
    // resource folder must supply it, as the ApplyCustomShader test does.
    r->atlas = AtlasRef(Atlas::Load("common"));
    r->spriteName = "white";
    return r;
}

TEST(VisibleRange, SwitchesItsTargetWithTheRendererAndNamesTheState) {
    Harness h;
    World::Get().CreateObject("Main Camera")->AddComponent<Camera>();
    SceneObject* target = World::Get().CreateObject("fx");
    target->GetTransform().SetPosition({51, 1, 0});
    SceneObject* o = World::Get().CreateObject("Crate");
    o->GetTransform().SetPosition({50, 0, 0});
    // Inactive until the renderer, the target and the follow flag are set, so the range does not
    // start half configured.
    o->SetActive(false);
    MakeSprite(o);
    auto* range = o->AddComponent<VisibleRange>();
    range->_Target = target;
    // While following, the range keeps its starting offset from the target. The target stands at
    // (51, 1) and the object at (50, 0), so moving the target to (1, 1) brings the object to (0,
    // 0).
    range->isFollow = true;
    o->SetActive(true);
    h.RunFrames(2);
    // Out of view, the target is switched off and the name shows dashes in place of a position.
    EXPECT_FALSE(target->IsActiveSelf());
    EXPECT_EQ(o->GetName(), "( -  - )   Crate");

    // Switched on by hand first, because the range turned it off while out of view.
    target->SetActive(true);  // the target leads; the range follows it into view
    target->GetTransform().SetPosition({1, 1, 0});
    h.RunFrames(2);
    EXPECT_NEAR(o->GetTransform().GetPosition().x, 0, 1e-4);
    EXPECT_NEAR(o->GetTransform().GetPosition().y, 0, 1e-4);
    EXPECT_TRUE(target->IsActiveSelf());
    EXPECT_EQ(o->GetName(), "( 0 0 )   Crate");

    // With the same offset the object goes to (80, 0) and out of view again.
    target->GetTransform().SetPosition({81, 1, 0});
    h.RunFrames(2);
    EXPECT_FALSE(target->IsActiveSelf());
    EXPECT_EQ(o->GetName(), "( -  - )   Crate") << "the original name, not the renamed one";
}

TEST(VisibleRange, WithoutATargetWarnsAndOnlyRenames) {
    Harness h;
    World::Get().CreateObject("Main Camera")->AddComponent<Camera>();
    SceneObject* o = World::Get().CreateObject("Lonely");
    MakeSprite(o);
    o->AddComponent<VisibleRange>();
    h.RunFrames(3);
    // One warning in three frames: the missing target is reported once and not on every frame.
    EXPECT_EQ(h.CountLog("target is null "), 1);
    EXPECT_EQ(o->GetName(), "( 0 0 )   Lonely");
}

TEST(VisibleEvent, RelaysVisibilityChangesAndGetAddsOnlyOnce) {
    Harness h;
    World::Get().CreateObject("Main Camera")->AddComponent<Camera>();
    SceneObject* o = World::Get().CreateObject("thing");
    MakeSprite(o);
    VisibleEvent* e = VisibleEvent::Get(o);
    // The first Get adds the component and later ones return the same one, so handlers set through
    // one pointer are seen through the other.
    EXPECT_EQ(VisibleEvent::Get(o), e);
    EXPECT_EQ(VisibleEvent::Get(nullptr), nullptr);
    int seen = 0, unseen = 0;
    // Set before the first frame runs, or the first change to visible would be missed.
    e->Event_BecameVisible = [&] { ++seen; };
    e->Event_BecameInvisible = [&] { ++unseen; };
    h.RunFrames(2);
    EXPECT_EQ(seen, 1);
    o->GetTransform().SetPosition({40, 0, 0});
    h.RunFrames(2);
    EXPECT_EQ(unseen, 1);
}

TEST(Collider2DEvent, RelaysContactsAndTriggersWithItsOwnObject) {
    Harness h;
    SceneObject* ground = World::Get().CreateObject("ground");
    ground->AddComponent<BoxCollider2D>()->size = {10, 1};
    SceneObject* gate = World::Get().CreateObject("gate");
    // The gate spans y from 2.5 to 3.5 and the ground's top is at 0.5. The box, 1 high, falls from
    // 5 and leaves the gate with its centre at 2, before it lands with its centre at 1, which
    // gives the order checked below.
    gate->GetTransform().SetLocalPosition({0, 3, 0});
    auto* zone = gate->AddComponent<BoxCollider2D>();
    zone->size = {4, 1};
    zone->isTrigger = true;
    SceneObject* box = World::Get().CreateObject("box");
    box->GetTransform().SetLocalPosition({0, 5, 0});
    box->AddComponent<Rigidbody2D>();
    box->AddComponent<BoxCollider2D>()->size = {1, 1};

    std::vector<std::string> seen;
    Collider2DEvent* e = Collider2DEvent::Get(box);
    EXPECT_EQ(Collider2DEvent::Get(box), e);
    auto note = [&](const char* what) {
        // The returned handler runs after note has returned, so it copies the text pointer and
        // refers only to seen, which lives to the end of the test.
        return [&seen, what](SceneObject* self, const Collision2D& c) {
            seen.push_back(std::string(what) + ":" + self->GetName() + ":" + (c.gameObject ? c.gameObject->GetName() : "?"));
        };
    };
    auto noteTrigger = [&](const char* what) {
        return [&seen, what](SceneObject* self, Collider2D* other) {
            seen.push_back(std::string(what) + ":" + self->GetName() + ":" + (other ? other->GetGameObject()->GetName() : "?"));
        };
    };
    e->Event_ColliderEnter2D = note("enter");
    e->Event_ColliderStay2D = note("stay");
    e->Event_TriggerEnter2D = noteTrigger("tenter");
    e->Event_TriggerExit2D = noteTrigger("texit");
    // The stay event comes last in the expected order, so once it is there the others can be
    // judged.
    ASSERT_TRUE(h.RunUntil([&] { return std::find(seen.begin(), seen.end(), "stay:box:ground") != seen.end(); }, 3));
    // A missing entry gives the size of the list, greater than every index. Each event but the
    // last stands on the left of a comparison, so a missing one fails there.
    const auto at = [&](const std::string& s) { return std::find(seen.begin(), seen.end(), s) - seen.begin(); };
    EXPECT_LT(at("tenter:box:gate"), at("texit:box:gate"));
    EXPECT_LT(at("texit:box:gate"), at("enter:box:ground"));
    EXPECT_LT(at("enter:box:ground"), at("stay:box:ground"));
}

TEST(ParticleDepth, GivesTheParticlesTheSpritesLayerAndOrder) {
    Harness h;
    SceneObject* o = World::Get().CreateObject("smoke");
    // Activated only once the sprite's layer and order are set, so the values taken over are the
    // final ones.
    o->SetActive(false);
    auto* sprite = MakeSprite(o);
    sprite->sortingLayerName = "Foreground";
    sprite->sortingOrder = 7;
    auto* ps = o->AddComponent<ParticleSystem>();
    o->AddComponent<ParticleDepth>();
    o->SetActive(true);
    h.RunFrames(1);
    EXPECT_EQ(ps->sortingLayerName, "Foreground");
    EXPECT_EQ(ps->sortingOrder, 7);
}

TEST(ApplyCustomShader, SwapsAMaterialForTheApplicationsOwnOfTheSameName) {
    // Holds what the harness and MakeSprite load, together with the application's own material.
    // Declared before the harness, the folder outlives it.
    test::TempResources res({"App.prefab.json", "Atlases/common.atlas.json", "Atlases/common.png"});
    HarnessConfig cfg;
    cfg.resourcesDir = res.dir;
    Harness h(cfg);
    SceneObject* o = World::Get().CreateObject("bundled");
    o->SetActive(false);
    auto* sprite = MakeSprite(o);
    auto own = Resources::Load<Material>("Materials/Glow");
    ASSERT_NE(own, nullptr);
    auto foreign = std::make_shared<Material>();  // as a bundle would bring it
    // The path is the name by which the application's own material is looked up.
    foreign->path = "Materials/Glow";
    // Differs from the 3090 of the application's material, so the queue checked below tells which
    // of the two is in use.
    foreign->renderQueue = 1234;
    sprite->material.material = foreign;
    o->AddComponent<ApplyCustomShader>();
    o->SetActive(true);
    h.RunFrames(1);
    // Compares addresses: the sprite must hold the very material that Resources returned, and not
    // a copy.
    EXPECT_EQ(sprite->material.Get(), own.get());
    EXPECT_EQ(sprite->material.GetRenderQueue(), 3090);
    // An inline material has no name to look up.
    SceneObject* inlineObj = World::Get().CreateObject("inline");
    auto* s2 = MakeSprite(inlineObj);
    auto mine = std::make_shared<Material>();
    // Its path is left empty, so there is nothing to look up and the sprite must keep this same
    // material.
    s2->material.material = mine;
    inlineObj->AddComponent<ApplyCustomShader>();
    h.RunFrames(1);
    EXPECT_EQ(s2->material.Get(), mine.get());
    // A name this application does not have: the material stays.
    SceneObject* odd = World::Get().CreateObject("odd");
    auto* s3 = MakeSprite(odd);
    auto unknown = std::make_shared<Material>();
    unknown->path = "Materials/NotShipped";
    s3->material.material = unknown;
    odd->AddComponent<ApplyCustomShader>();
    h.RunFrames(1);
    EXPECT_EQ(s3->material.Get(), unknown.get());
}

TEST(MyWdsCompoment, LogsTheFirstSevenLayerBits) {
    Harness h;
    SceneObject* o = World::Get().CreateObject("wds");
    o->SetActive(false);
    auto* w = o->AddComponent<MyWdsCompoment>();
    // Layer n is bit n - 1, so bits 0, 2 and 6 are set here.
    w->layer.bits = 0b1000101;  // Layer1, Layer3, Layer7
    o->SetActive(true);
    h.RunFrames(1);
    const char* expect[] = {"Layer1True", "Layer2False", "Layer3True", "Layer4False", "Layer5False", "Layer6False", "Layer7True"};
    // A count of 1 for each line also shows that the layers that are not set are logged, with
    // False.
    for (const char* line : expect) EXPECT_EQ(h.CountLog(line), 1) << line;
    // HasLayer takes the bit index from 0, so 6 asks for Layer7. An index below 0 is answered with
    // false.
    EXPECT_TRUE(w->HasLayer(6));
    EXPECT_FALSE(w->HasLayer(9));
    EXPECT_FALSE(w->HasLayer(-1));

    // Scene files may name the layers instead of giving the number.
    WdsLayerMask mask;
    LoadContext ctx;
    std::string err;
    // Layer2 sets bit 1 and Layer10 bit 9, so the mask becomes 2 + 512 = 514.
    ASSERT_TRUE(WdsLayerMask::FromJson(nlohmann::json::array({"Layer2", "Layer10"}), mask, ctx, err)) << err;
    EXPECT_EQ(mask.bits, (1 << 1) | (1 << 9));
    // Layer11 is not an accepted name, and the whole list is refused with false.
    EXPECT_FALSE(WdsLayerMask::FromJson(nlohmann::json::array({"Layer11"}), mask, ctx, err));
}

}  // namespace
}  // namespace wr
