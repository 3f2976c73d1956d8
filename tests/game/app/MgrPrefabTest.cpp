/*
 * Opens views through App::Prefab() and checks where they land in the scene tree, which layer they
 * take and when they are destroyed. A view needs a UIRoot in the scene; the number gate also
 * insists on the name "UI Root" and otherwise returns null with a log line. The last tests follow
 * an opened view into its first frame, when ViewBase takes the current language and shows the
 * matching parts.
 */
#include "game/app/MgrPrefab.h"

#include "engine/scene/World.h"
#include "engine/ui/UIRoot.h"
#include "game/app/App.h"
#include "game/app/MgrLanguage.h"
#include "game/app/ViewBase.h"
#include "game/parent/NumLockView.h"
#include "tests/support/Harness.h"
#include "tests/support/TempResources.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace wr {
namespace {

using test::Harness;
using test::HarnessConfig;
using test::TempResources;

// Both texts must match the manager's log letter for letter, odd spelling included; otherwise the
// checks for a count of 0 would pass without testing anything.
constexpr const char* kNoRoot = "scenes is no UI Root !";
constexpr const char* kWrongName = "sences is UIRoot name is not UI Root !";

// Debug model (logging on, the language is the player's), every language supported.
HarnessConfig WithFixtures(const TempResources& res) {
    HarnessConfig cfg;
    cfg.resourcesDir = res.dir;
    // (1 << 26) - 1 sets bits 0 to 25, one for each language, so SetLanguage() below is never
    // overruled by the English fallback.
    cfg.sets = {{"_ExportModel", "Debug"}, {"MgrLanguage.selectLanguage", std::to_string((1 << 26) - 1)}};
    return cfg;
}

SceneObject* MakeUIRoot(const char* name, int layer) {
    SceneObject* o = World::Get().CreateObject(name);
    o->SetLayer(layer);
    o->AddComponent<UIRoot>();
    return o;
}

TEST(MgrPrefabNumberGate, OpensUnderTheRootNamedUIRootWithItsTransformReset) {
    TempResources res;
    Harness h(WithFixtures(res));
    MakeUIRoot("UIRoot", 2);  // the wrong name comes first and is passed over
    SceneObject* root = MakeUIRoot("UI Root", 5);
    int passed = 0;
    SceneObject* view = App::Prefab()->OpenNumberGate([&] { ++passed; });
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTransform().GetParent(), &root->GetTransform());
    EXPECT_EQ(view->GetTransform().GetLocalPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(view->GetTransform().GetLocalRotationDeg(), 0);
    EXPECT_EQ(view->GetTransform().GetLocalScale(), Vec3(1, 1, 1));
    // Layer 5 belongs to the root named "UI Root"; a 2 here would mean that the view had taken it
    // from the root that was passed over.
    EXPECT_EQ(view->GetLayer(), 5);
    auto* gate = view->GetComponent<NumLockView>();
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(gate->GetSuccessAction());
    EXPECT_FALSE(gate->GetCancelAction());
    gate->GetSuccessAction()();
    EXPECT_EQ(passed, 1);
    EXPECT_EQ(h.CountLog(kWrongName), 0);
    EXPECT_EQ(h.CountLog(kNoRoot), 0);
}

// A level: the promotion button's root, kept from the title, is older than the level's own; the
// leave confirmation must open under the level's root and be drawn whole by its UI camera.
TEST(MgrPrefabOpenView, GoesUnderTheScenesRootNotOneKeptAcrossScenesAndTakesItsLayerThroughout) {
    Harness h;
    // Created first and on layer 0, so taking the first root found would give both a wrong parent
    // and a wrong layer.
    World::Get().DontDestroyOnLoad(MakeUIRoot("AdManager", 0));
    SceneObject* root = MakeUIRoot("UI Root", 5);
    SceneObject* view = App::Prefab()->OpenView("Confirm/ConfirmView");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTransform().GetParent(), &root->GetTransform());
    std::vector<const SceneObject*> all = {view};
    // Walks the tree by index because push_back may reallocate the vector during the loop, which
    // would invalidate iterators.
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i]->GetLayer(), 5) << all[i]->Path();
        for (const Transform* c : all[i]->GetTransform().GetChildren()) all.push_back(c->GetGameObject());
    }
    EXPECT_GT(all.size(), 3u) << "the view's buttons are checked too";
}

TEST(MgrPrefabNumberGate, WrongRootNameOrNoRootOpensNothing) {
    TempResources res;
    Harness h(WithFixtures(res));
    EXPECT_EQ(App::Prefab()->OpenNumberGate([] { FAIL() << "never runs"; }), nullptr);
    EXPECT_EQ(h.CountLog(kNoRoot), 1);
    MakeUIRoot("Canvas", 5);
    // Counted after "Canvas" exists, so any surplus later comes from the refused view. The two
    // frames below let destruction that waits for the end of a frame take place first.
    const size_t objects = World::Get().ObjectCount();
    EXPECT_EQ(App::Prefab()->OpenNumberGate([] { FAIL() << "never runs"; }), nullptr);
    EXPECT_EQ(h.CountLog(kWrongName), 1);
    h.RunFrames(2);
    EXPECT_EQ(World::Get().ObjectCount(), objects) << "nothing was left behind";
}

TEST(MgrPrefabNumberGate, MissingTemplateOpensNothingAndSaysNothing) {
    TempResources res;
    // Removed from the temporary copy before the Harness starts, and a valid root is added below,
    // so the missing template is the one reason left for a null result.
    std::filesystem::remove(res.dir + "/" + MgrPrefab::kNumberGatePath + ".prefab.json");
    HarnessConfig cfg = WithFixtures(res);
    Harness h(cfg);
    MakeUIRoot("UI Root", 5);
    h.ClearLog();
    EXPECT_EQ(App::Prefab()->OpenNumberGate(nullptr), nullptr);
    EXPECT_EQ(h.CountLog(kNoRoot) + h.CountLog(kWrongName), 0);
}

TEST(MgrPrefabDestroyView, GoesAtTheEndOfTheFrameOrAfterTheDelayInGameTime) {
    Harness h;
    Ref<SceneObject> now = World::Get().CreateObject("now");
    Ref<SceneObject> later = World::Get().CreateObject("later");
    App::Prefab()->DestroyView(now.Get(), 0);
    App::Prefab()->DestroyView(later.Get(), 1);
    EXPECT_TRUE(now) << "still there for the rest of this frame";
    h.RunFrames(1);
    EXPECT_FALSE(now);
    // With the frame above about 0.92 s have passed, short of the delay of 1 s; the next 0.2 s
    // bring it to about 1.12 s.
    h.RunFor(0.9);
    EXPECT_TRUE(later);
    h.RunFor(0.2);
    EXPECT_FALSE(later);
    // A null view must be accepted, and the frames after it would bring out a failure that is
    // deferred.
    App::Prefab()->DestroyView(nullptr, 0);
    h.RunFrames(2);
}

TEST(ViewBase, ShowsOnlyTheCurrentLanguagesPartsAndNamesItsCode) {
    struct Case {
        LanguageType language;
        const char* code;
    };
    const Case cases[] = {
        {LanguageType::Japanese, "JA"}, {LanguageType::Ukrainian, "UK"}, {LanguageType::Arabic, "SA"},
        {LanguageType::Chinese, "CN"},  {LanguageType::English, "EN"},   {LanguageType::Persian, "FA"},
        {LanguageType::Hindi, "HI"},    {LanguageType::Malay, "MY"},
    };
    const char* codes[] = {"CN", "JA", "UK", "SA", "EN", "FA", "HI", "MY"};
    TempResources res;
    for (const Case& c : cases) {
        Harness h(WithFixtures(res));
        App::Language()->SetLanguage(c.language);
        SceneObject* root = MakeUIRoot("UI Root", 5);
        SceneObject* view = App::Prefab()->OpenNumberGate(nullptr);
        ASSERT_NE(view, nullptr);
        auto* base = view->GetComponent<ViewBase>();
        // The code is a preset at this point; the player's language is taken over during the first
        // frame.
        EXPECT_EQ(base->language, "CN") << "until the view starts";
        h.RunFrames(1);
        EXPECT_EQ(base->language, c.code) << EnumName(c.language);
        // Checks the parts of all eight codes, so a part of another language left visible fails as
        // well as a missing one.
        for (const char* code : codes) {
            const bool want = std::string(code) == c.code;
            EXPECT_EQ(view->FindChild(std::string("Texts/Title_") + code)->IsActiveSelf(), want) << c.code << " " << code;
            EXPECT_EQ(view->FindChild(std::string("Art_") + code)->IsActiveSelf(), want) << c.code << " " << code;
        }
        (void)root;
    }
}

TEST(ViewBase, LanguagesOutsideTheViewsListsShowNothingButStillNameTheirCode) {
    TempResources res;
    Harness h(WithFixtures(res));
    App::Language()->SetLanguage(LanguageType::Korean);
    MakeUIRoot("UI Root", 0);
    SceneObject* view = App::Prefab()->OpenNumberGate(nullptr);
    ASSERT_NE(view, nullptr);
    h.RunFrames(1);
    EXPECT_EQ(view->GetComponent<ViewBase>()->language, "KO");
    // The view has no Korean parts, and it must not show the English ones in their place.
    EXPECT_FALSE(view->FindChild("Art_EN")->IsActiveSelf());
    // Valid values run from 0 to 25, so -1 and 26 lie just outside at either end and both give
    // "EN".
    EXPECT_EQ(ViewBase::CodeFor(-1), "EN");
    EXPECT_EQ(ViewBase::CodeFor(26), "EN");
    EXPECT_EQ(ViewBase::CodeFor(static_cast<int>(LanguageType::ChineseTraditional)), "HK");
}

}  // namespace
}  // namespace wr
