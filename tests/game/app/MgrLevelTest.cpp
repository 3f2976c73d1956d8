/*
 * Runs scene changes through MgrLevel::LoadScene frame by frame and checks what is on screen along
 * the way. LevelRun prepares the scenes, a test makes a request, and Settle() advances frames
 * until the manager is idle again. A FrameRecorder notes the active scene and the overlay's
 * opacity for each frame, so passing states such as the loading screen can be checked afterwards.
 * Marker objects tell which copy of a scene was loaded, the one in the build or the one in the
 * scene bundle. The later tests damage or omit scenes and check the way back to a usable scene.
 */
#include "game/app/MgrLevel.h"

#include "engine/assets/Bundle.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "game/app/App.h"
#include "game/app/FadeScene.h"
#include "game/app/MgrBundle.h"
#include "game/util/MgrTool.h"
#include "tests/support/Harness.h"
#include "tests/support/SceneFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace wr {
namespace {

using test::FrameRecorder;
using test::Harness;
using test::HarnessConfig;
using test::MarkerScene;

/// A run that starts on the scene "lvA" with "lvB" ready in the build and, as a scene bundle
/// with a different marker, in its own streaming folder.
class LevelRun {
public:
    // The order matters: the folder must exist before the config names it, the Harness must run
    // before App::Level() is asked for, and the scenes must be registered before "lvA" is loaded.
    // The log is cleared last, so tests count just the lines of their own requests.
    explicit LevelRun(AssetType source) : m_streaming(test::MakeTempDir("wr-stream")) {
        HarnessConfig cfg;
        cfg.sets = {{"_ExportModel", "Debug"}, {"_AssetType", EnumName(source)}};
        cfg.streamingDir = m_streaming;
        h = std::make_unique<Harness>(cfg);
        scenes = std::make_unique<test::SceneFixtures>(
            std::map<std::string, nlohmann::json>{{"lvA", MarkerScene("InA")}, {"lvB", MarkerScene("InB")}});
        test::WriteSceneBundle(m_streaming, "lvB", MarkerScene("InBFromBundle"));
        level = App::Level();
        SceneManager::LoadScene("lvA");
        h->RunFrames(1);
        h->RunFor(0.5);  // past the flag clear that follows every scene load
        h->ClearLog();
    }
    // The fixtures go first and the Harness second, the reverse of their creation, and the folder
    // is removed once neither can use it. Left to the implicit member destruction, both would
    // still be alive during remove_all. The error_code overload reports a failed removal in ec
    // instead of throwing filesystem_error out of a destructor.
    ~LevelRun() {
        scenes.reset();
        h.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_streaming, ec);
    }
    const std::string& Streaming() const { return m_streaming; }
    /// Runs until no transition runs and the flag is clear.
    bool Settle(double limitSec = 8) {
        // Waiting for the scene name alone would stop too early: the flag stays set for about 0.3
        // s after a load, and a LoadScene call in that time is refused. The result is false if the
        // limit passes first, so callers wrap it in ASSERT_TRUE.
        return h->RunUntil([this] { return !level->IsLoading() && !level->InTransition(); }, limitSec);
    }

    std::unique_ptr<Harness> h;
    std::unique_ptr<test::SceneFixtures> scenes;
    // Borrowed from App, not owned; use it only while h is alive.
    MgrLevel* level = nullptr;

private:
    std::string m_streaming;
};

std::string Active() { return SceneManager::ActiveSceneName(); }

TEST(MgrLevel, TwoRequestsInOneFrameStartOneTransitionAndTheFlagClearsAfterTheLoad) {
    LevelRun run(AssetType::Resource);
    FrameRecorder rec;
    // Stores the loading flag with each recorded frame. The recorder is declared after run and
    // therefore destroyed before it, which keeps this reference valid.
    rec.probe = [&] { return run.level->IsLoading(); };
    EXPECT_TRUE(run.level->LoadScene("lvB", 0, SceneLoadType::FadeAsync));
    // No frame has run since the first request, so the refusal shows that LoadScene sets the flag
    // itself and not in a later step.
    EXPECT_FALSE(run.level->LoadScene("lvA", 0, SceneLoadType::Default));
    EXPECT_TRUE(run.level->IsLoading());
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(Active(), "lvB");
    EXPECT_NE(World::Get().Find("InB"), nullptr);

    // Clear 0.3 s after the scene load, not before.
    const test::FrameRecord* loaded = rec.FirstOf("lvB");
    ASSERT_NE(loaded, nullptr);
    // Stays at -1 if no frame with a clear flag is found; the difference below is then negative
    // and the lower bound fails.
    double clearedAt = -1;
    for (auto& f : rec.frames)
        if (f.scene == "lvB" && !f.probe) {
            clearedAt = f.time;
            break;
        }
    EXPECT_GE(clearedAt - loaded->time, 0.3 - 1e-3);
    // At 60 frames a second the slack is 2.5 frames, about 0.042 s, so the flag has to clear
    // between 0.299 s and 0.342 s after the first "lvB" frame.
    EXPECT_LE(clearedAt - loaded->time, 0.3 + 2.5 / 60);
    // The request that was refused never ran.
    run.h->RunFor(1);
    EXPECT_EQ(Active(), "lvB");
    EXPECT_TRUE(run.level->LoadScene("lvA", 0, SceneLoadType::Default));
}

TEST(MgrLevel, AResetOfMgrToolJustAfterALoadDoesNotKeepTheFlagSet) {
    LevelRun run(AssetType::Resource);
    ASSERT_TRUE(run.level->LoadScene("lvB", 0, SceneLoadType::Default));
    ASSERT_TRUE(run.h->RunUntil([] { return Active() == "lvB"; }, 2));
    // A screen that resets the delayed calls in its first moments (0.1 s after the load).
    run.h->RunFor(0.1);
    // At 0.1 s the clear is still pending, so Reset() strikes inside the 0.3 s window. If the
    // clear were one of MgrTool's delayed calls, Reset() would drop it and later requests would be
    // refused for good.
    ASSERT_TRUE(run.level->IsLoading());
    App::Tool()->Reset();
    ASSERT_TRUE(run.Settle(2)) << "the flag cleared on its own";
    EXPECT_TRUE(run.level->LoadScene("lvA", 0, SceneLoadType::Default));
}

TEST(MgrLevel, ZeroDelayStartsOnTheNextFrame) {
    for (SceneLoadType type : {SceneLoadType::Default, SceneLoadType::FadeAsync}) {
        SCOPED_TRACE(EnumName(type));
        LevelRun run(AssetType::Resource);
        // A Ref turns false once its target is destroyed, which makes this sprite a probe for the
        // teardown of the old scene.
        Ref<UISprite> sprite = World::Get().Find("InA")->GetComponent<UISprite>();
        ASSERT_TRUE(run.level->LoadScene("lvB", 0, type));
        // Nothing has happened yet: no teardown, no fade.
        EXPECT_TRUE(sprite);
        EXPECT_EQ(FadeScene::Opacity(), 0);
        run.h->RunFrames(1);
        if (type == SceneLoadType::Default) {
            EXPECT_EQ(Active(), "lvB");
        } else {
            // The first frame sets the direction of the fade; the opacity is checked one frame
            // later, when it has had time to rise.
            EXPECT_EQ(FadeScene::Instance()->direction, 1) << "the fade to white has begun";
            run.h->RunFrames(1);
            EXPECT_GT(FadeScene::Opacity(), 0);
            EXPECT_TRUE(sprite);  // the teardown waits for the screen to be white
        }
    }
}

// One expected outcome. The type and source drive the run, while the flags are compared with what
// the recorder, the log and the world show afterwards.
struct StyleCase {
    SceneLoadType type;
    AssetType source;
    bool loading;           // passes through "Loading"
    bool fadesOut;          // the old scene goes white before it is left
    bool switchUnderWhite;  // the new scene appears behind a fully white screen
    bool endsCovered;       // the new scene has to fade itself in
    bool fromBundle;        // the new scene is the copy in the scene bundle
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StyleCase. Without it a failing row is printed as raw bytes.
void PrintTo(const StyleCase& c, std::ostream* os) { *os << EnumName(c.type) << "/" << EnumName(c.source); }

class TransitionStyles : public ::testing::TestWithParam<StyleCase> {};

TEST_P(TransitionStyles, RunToTheTargetAsTheStyleSays) {
    const StyleCase c = GetParam();
    LevelRun run(c.source);
    FrameRecorder rec;
    ASSERT_TRUE(run.level->LoadScene("lvB", 0.2f, c.type));
    ASSERT_TRUE(run.Settle());

    EXPECT_EQ(Active(), "lvB");
    // Exactly one of the two markers may exist. Checking the absent one as well catches a load
    // that brought in both copies.
    EXPECT_NE(World::Get().Find(c.fromBundle ? "InBFromBundle" : "InB"), nullptr);
    EXPECT_EQ(World::Get().Find(c.fromBundle ? "InB" : "InBFromBundle"), nullptr);
    EXPECT_EQ(rec.Visited(MgrLevel::kLoadingScene), c.loading);
    const bool cached =
        c.type == SceneLoadType::LoadingCacheStreamFadeAsync || c.type == SceneLoadType::LoadingCacheStreamFadeInAsync;
    if (c.loading && (c.fromBundle || cached)) {
        // A local scene bundle reads in a frame or two, and a cached load of a small scene is
        // ready as soon: nothing holds the loading screen, so it only begins to show before the
        // fade to the target.
        EXPECT_LT(rec.MinOpacityWhile(MgrLevel::kLoadingScene), 1) << "the loading screen was never shown";
    } else if (c.loading) {
        EXPECT_EQ(rec.MinOpacityWhile(MgrLevel::kLoadingScene), 0) << "the loading screen was never uncovered";
    }
    // For a fading style the white must be complete while "lvA" is still active. For the others
    // the maximum is taken over the whole run, so a flash on any scene fails.
    if (c.fadesOut) {
        EXPECT_EQ(rec.MaxOpacityWhile("lvA"), 1);
    } else {
        EXPECT_EQ(rec.MaxOpacity(), 0) << "a style without fades showed white";
    }
    const test::FrameRecord* first = rec.FirstOf("lvB");
    ASSERT_NE(first, nullptr);
    // The first recorded frame of "lvB" is the one that counts, since a fade-in lowers the opacity
    // soon after. A row with false here makes no claim about that frame.
    if (c.switchUnderWhite) {
        EXPECT_EQ(first->opacity, 1);
    }

    const bool streamed = c.fromBundle;
    EXPECT_EQ(run.h->CountLog("lvB load over !"), streamed ? 1 : 0);
    // The progress lines are expected from the two streaming styles that go straight to the
    // target. Those that pass through the loading screen log just the final line.
    const bool progressLines = streamed && (c.type == SceneLoadType::StreamAsync || c.type == SceneLoadType::StreamFadeAsync);
    EXPECT_EQ(run.h->CountLog("lvB load progress : ") > 0, progressLines);
    // The scene bundle is closed and its scene lives on without it.
    EXPECT_TRUE(AssetBundle::AllOpen().empty());

    // A whole second gives any fade-in time to finish, so an opacity of 1 after it means that the
    // screen really stays covered. The test then calls FadeIn() in place of the new scene.
    run.h->RunFor(1);
    if (c.endsCovered) {
        EXPECT_EQ(FadeScene::Opacity(), 1) << "the new scene must uncover itself";
        FadeScene::FadeIn();
        run.h->RunFor(0.3);
    }
    EXPECT_EQ(FadeScene::Opacity(), 0);
}

using T = SceneLoadType;
constexpr AssetType R = AssetType::Resource, B = AssetType::Bundle;
// Eight styles, each with both sources, give 16 runs. With the Bundle source, Default, FadeAsync
// and LoadingFadeAsync still take the scene from the build, so their last column is false. With
// the Resource source, that column is false throughout.
INSTANTIATE_TEST_SUITE_P(MgrLevel, TransitionStyles,
                         ::testing::Values(
                             // type                            source  load   fade   white  cover  bundle
                             StyleCase{T::Default, R, false, false, false, false, false},
                             StyleCase{T::FadeAsync, R, false, true, true, false, false},
                             StyleCase{T::StreamAsync, R, false, false, false, false, false},
                             StyleCase{T::StreamFadeAsync, R, false, true, true, false, false},
                             StyleCase{T::LoadingFadeAsync, R, true, true, true, false, false},
                             StyleCase{T::LoadingStreamFadeAsync, R, true, true, true, false, false},
                             StyleCase{T::LoadingCacheStreamFadeAsync, R, true, true, true, false, false},
                             StyleCase{T::LoadingCacheStreamFadeInAsync, R, true, true, true, true, false},
                             StyleCase{T::Default, B, false, false, false, false, false},
                             StyleCase{T::FadeAsync, B, false, true, true, false, false},
                             StyleCase{T::StreamAsync, B, false, false, false, false, true},
                             StyleCase{T::StreamFadeAsync, B, false, true, true, false, true},
                             StyleCase{T::LoadingFadeAsync, B, true, true, true, false, false},
                             // The target loads right after the FadeOut, without the pause.
                             StyleCase{T::LoadingStreamFadeAsync, B, true, true, false, false, true},
                             StyleCase{T::LoadingCacheStreamFadeAsync, B, true, true, true, false, true},
                             StyleCase{T::LoadingCacheStreamFadeInAsync, B, true, true, true, true, true}));

// Covers three of the four flag pairs. The fourth, both true, is what the LoadingFadeAsync rows of
// the table above show for the default arguments.
TEST(MgrLevel, LoadingFadeAsyncHonoursEachFlag) {
    struct Case {
        bool fadeOutFirst, fadeInLast;
    };
    for (AssetType source : {AssetType::Resource, AssetType::Bundle})
        for (Case c : {Case{false, true}, Case{true, false}, Case{false, false}}) {
            SCOPED_TRACE(EnumName(source) + (c.fadeOutFirst ? " fadeOutFirst" : " no fadeOutFirst") +
                         (c.fadeInLast ? " fadeInLast" : " no fadeInLast"));
            LevelRun run(source);
            FrameRecorder rec;
            ASSERT_TRUE(run.level->LoadScene("lvB", 0, SceneLoadType::LoadingFadeAsync, 0, c.fadeOutFirst, c.fadeInLast));
            ASSERT_TRUE(run.Settle());
            EXPECT_TRUE(rec.Visited(MgrLevel::kLoadingScene));
            // Without fadeOutFirst the old scene must be left with no trace of white, not merely
            // with a shorter fade.
            EXPECT_EQ(rec.MaxOpacityWhile("lvA"), c.fadeOutFirst ? 1.0f : 0.0f);
            EXPECT_EQ(Active(), "lvB");
            run.h->RunFor(1);
            // Without fadeInLast the target stays fully white even a second after the transition
            // has ended.
            EXPECT_EQ(FadeScene::Opacity(), c.fadeInLast ? 0.0f : 1.0f);
        }
}

TEST(MgrLevel, TeardownClearsTheOldSceneBeforeItIsReplaced) {
    LevelRun run(AssetType::Resource);
    // Sets up three things for the teardown to drop: an open bundle, a delayed call and a running
    // tween. The tween lasts 10 s, so it cannot have ended by itself when the count is checked.
    test::WriteZip(run.Streaming() + "/extra.bundle", {{"Texts/hello.txt", "hello"}});
    MgrBundle* bundles = App::Bundle();
    bundles->StartRoutine(bundles->LoadBundle("extra"));
    ASSERT_TRUE(run.h->RunUntil([&] { return bundles->IsOpen("extra"); }, 2));
    bool delayedCallRan = false;
    App::Tool()->DelayInvoke(3, [&] { delayedCallRan = true; });
    Tweens::Value(0, 1, 10, [](float) {});
    ASSERT_EQ(Tweens::Count(), 1);
    // Object and widget are tracked apart because they are expected to go at different times.
    Ref<SceneObject> object = World::Get().Find("InA");
    Ref<UISprite> sprite = object->GetComponent<UISprite>();
    FadeScene* overlay = FadeScene::Instance();
    // An object kept across scene changes (a floating button) keeps its widgets and listener.
    SceneObject* kept = World::Get().CreateObject("Kept");
    // The texture and the listener sit on a child, so the test also covers descendants of a kept
    // object and not just the object passed to DontDestroyOnLoad.
    SceneObject* keptChild = World::Get().CreateObject("Picture", &kept->GetTransform());
    Ref<UISprite> keptSprite = kept->AddComponent<UISprite>();
    Ref<UITexture> keptTexture = keptChild->AddComponent<UITexture>();
    int keptClicks = 0;
    UIEventListener::Get(keptChild).onClick = [&](SceneObject*) { ++keptClicks; };
    Ref<UIEventListener> keptListener = keptChild->GetComponent<UIEventListener>();
    World::Get().DontDestroyOnLoad(kept);

    ASSERT_TRUE(run.level->LoadScene("lvB", 0, SceneLoadType::FadeAsync));
    // Stops on the first frame without the sprite, which is the short stretch between teardown and
    // scene switch. The checks below hold there: "lvA" is still active behind a fully white
    // screen.
    ASSERT_TRUE(run.h->RunUntil([&] { return !sprite; }, 2));
    // The widget went at once; its object waits for the scene switch.
    EXPECT_TRUE(object);
    EXPECT_TRUE(keptSprite && keptTexture && keptListener) << "the teardown touches the old scene only";
    EXPECT_EQ(Active(), "lvA");
    EXPECT_EQ(FadeScene::Opacity(), 1);
    EXPECT_FALSE(bundles->IsOpen("extra"));
    EXPECT_EQ(Tweens::Count(), 0);

    ASSERT_TRUE(run.Settle());
    // The delayed call was due after 3 s, so together with the transition this runs past its time.
    run.h->RunFor(3);
    EXPECT_FALSE(delayedCallRan) << "a delayed call pending at the scene change must never run";
    EXPECT_EQ(FadeScene::Instance(), overlay) << "the overlay lives on";
    ASSERT_TRUE(keptSprite && keptTexture && keptListener);
    // Fires the listener directly, which shows that its callback was kept along with the
    // component.
    keptListener->OnClick();
    EXPECT_EQ(keptClicks, 1) << "the kept listener still answers";
    EXPECT_EQ(overlay->GetGameObject()->GetName(), "Fade Scene");
}

TEST(MgrLevel, RequestsOnTheLoadingScreenWaitForTheTransitionToEnd) {
    LevelRun run(AssetType::Resource);
    ASSERT_TRUE(run.level->LoadScene("lvB", 0, SceneLoadType::LoadingFadeAsync));
    ASSERT_TRUE(run.h->RunUntil([] { return Active() == MgrLevel::kLoadingScene; }, 2));
    // If the load of the loading scene cleared the flag as a direct load does, it would be clear
    // by now and the request below would cut into the running transition.
    run.h->RunFor(0.5);  // past the 0.3 s that follow the loading scene's load
    EXPECT_TRUE(run.level->IsLoading());
    EXPECT_FALSE(run.level->LoadScene("lvA", 0, SceneLoadType::Default));
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(Active(), "lvB");
    EXPECT_TRUE(run.level->LoadScene("lvA", 0, SceneLoadType::Default));
}

TEST(MgrLevel, CachedLoadHoldsAtEightyFivePercentBehindTheLoadingScreen) {
    // From a scene bundle, and from the build as the game ships.
    for (AssetType source : {AssetType::Bundle, AssetType::Resource}) {
        SCOPED_TRACE(EnumName(source));
        LevelRun run(source);
        SceneManager::backgroundFrames = 12;
        FrameRecorder rec;
        std::vector<float> progress;
        float heldSceneProgress = 0;
        int framesHeld = 0;
        // Used here to collect samples, not to record a flag, so the returned value has no
        // meaning.
        rec.probe = [&] {
            if (Active() == MgrLevel::kLoadingScene) {
                progress.push_back(run.level->Progress());
                // 0.85 / 0.9 is about 0.944; frames on the loading screen with a scene progress at
                // or above that count as held.
                if (run.level->SceneProgress() >= 0.85f / 0.9f) ++framesHeld;
                heldSceneProgress = std::max(heldSceneProgress, run.level->SceneProgress());
            }
            return false;
        };
        // The hold of 1.0 s is 60 frames at 60 frames a second, the minimum expected below.
        ASSERT_TRUE(run.level->LoadScene("lvB", 0, SceneLoadType::LoadingCacheStreamFadeAsync, 1.0f));
        const bool settled = run.Settle();
        // Set back before the ASSERT below, because ASSERT_TRUE leaves the test at once and a
        // timeout would otherwise pass the value 12 on to the tests that follow.
        SceneManager::backgroundFrames = 3;
        ASSERT_TRUE(settled);
        EXPECT_EQ(Active(), "lvB");
        // Held, not switched: the loading screen stayed at least for the hold (60 frames).
        EXPECT_GE(framesHeld, 60);
        EXPECT_FLOAT_EQ(heldSceneProgress, 1.0f);
        // An empty list must stop the test here, since back() on an empty vector is undefined.
        ASSERT_FALSE(progress.empty());
        // Equal neighbours are fine, as during the hold; a step backwards is not.
        for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]) << "frame " << i;
        EXPECT_FLOAT_EQ(progress.back(), 1.0f);
        EXPECT_EQ(rec.FirstOf("lvB")->opacity, 1);
    }
}

// The failure traces print the number of the value, so "breakage 1" means TruncatedZip.
enum class Breakage { MissingFile, TruncatedZip, SceneNotInBundle };

// Call it after LevelRun has written the bundle and before the scene is requested.
void Break(const std::string& streaming, Breakage how, const std::string& scene = "lvB") {
    const std::string path = streaming + "/" + scene + ".bundle";
    switch (how) {
        case Breakage::MissingFile:
            std::filesystem::remove(path);
            break;
        case Breakage::TruncatedZip: {
            std::ifstream in(path, std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            const std::string bytes = ss.str();
            // A zip keeps its central directory at the end, so the first half alone has lost the
            // index of its entries.
            test::WriteFile(path, bytes.substr(0, bytes.size() / 2));
            break;
        }
        case Breakage::SceneNotInBundle:  // readable, but it holds some other scene
            test::WriteZip(path, {{"Scenes/other.scene.json", MarkerScene("Other").dump()}});
            break;
    }
}

// These are the five styles that the table above expects to read the scene bundle when the source
// is Bundle. The other three take the build's copy, so a damaged bundle would not test them.
const SceneLoadType kStreamTypes[] = {SceneLoadType::StreamAsync, SceneLoadType::StreamFadeAsync,
                                      SceneLoadType::LoadingStreamFadeAsync, SceneLoadType::LoadingCacheStreamFadeAsync,
                                      SceneLoadType::LoadingCacheStreamFadeInAsync};
const Breakage kBreakages[] = {Breakage::MissingFile, Breakage::TruncatedZip, Breakage::SceneNotInBundle};

TEST(MgrLevel, AFailedSceneBundleLoadsTheBuildsCopyOfTheScene) {
    for (SceneLoadType type : kStreamTypes)
        for (Breakage how : kBreakages) {
            SCOPED_TRACE(EnumName(type) + " breakage " + std::to_string(static_cast<int>(how)));
            LevelRun run(AssetType::Bundle);
            Break(run.Streaming(), how);
            FrameRecorder rec;
            ASSERT_TRUE(run.level->LoadScene("lvB", 0, type));
            ASSERT_TRUE(run.Settle());
            EXPECT_GE(run.h->CountLog("lvB.bundle"), 1) << "the error names the bundle";
            // Several lines may name the bundle, but the switch to the build's copy must be logged
            // exactly once.
            EXPECT_EQ(run.h->CountLog("from the build instead"), 1);
            EXPECT_EQ(Active(), "lvB");
            EXPECT_EQ(rec.frames.back().scene, "lvB");
            EXPECT_NE(World::Get().Find("InB"), nullptr) << "the build's copy";
            EXPECT_EQ(World::Get().Find("InA"), nullptr);
            run.h->RunFor(0.5);
            // This holds for LoadingCacheStreamFadeInAsync too, which normally ends covered: after
            // a failure the copy from the build has to be uncovered.
            EXPECT_EQ(FadeScene::Opacity(), 0);
            EXPECT_TRUE(AssetBundle::AllOpen().empty());
        }
}

// "lvC" exists only as a scene bundle. Its start scene comes back once and stays: a start scene
// that asks for the broken scene again (as the logo screen does) is refused, not sent round again.
TEST(MgrLevel, AFailedSceneWithoutACopyBringsBackTheStartSceneAndIsNotTriedAgain) {
    for (SceneLoadType type : kStreamTypes)
        for (Breakage how : kBreakages) {
            SCOPED_TRACE(EnumName(type) + " breakage " + std::to_string(static_cast<int>(how)));
            LevelRun run(AssetType::Bundle);
            test::WriteSceneBundle(run.Streaming(), "lvC", MarkerScene("InCFromBundle"));
            // Damages the bundle of "lvC" alone. The one for "lvB" stays intact, because the end
            // of the test loads it.
            Break(run.Streaming(), how, "lvC");
            FrameRecorder rec;
            ASSERT_TRUE(run.level->LoadScene("lvC", 0, type));
            ASSERT_TRUE(run.Settle());
            EXPECT_GE(run.h->CountLog("lvC.bundle"), 1) << "the error names the bundle";
            EXPECT_EQ(Active(), "lvA");
            // The recorder covers each frame of the run, so even a brief visit to the failed scene
            // would show.
            EXPECT_FALSE(rec.Visited("lvC"));
            // A fresh copy of the start scene, widgets and all, uncovered.
            SceneObject* marker = World::Get().Find("InA");
            ASSERT_NE(marker, nullptr);
            EXPECT_NE(marker->GetComponent<UISprite>(), nullptr);
            run.h->RunFor(0.5);
            EXPECT_EQ(FadeScene::Opacity(), 0);
            EXPECT_TRUE(AssetBundle::AllOpen().empty());

            // Comparing the total number of lines catches a repeated message whatever its wording.
            // The second after the refusal leaves time for a late attempt to log something.
            const size_t logged = run.h->Logs().size();
            EXPECT_FALSE(run.level->LoadScene("lvC", 0, type)) << "not tried again";
            run.h->RunFor(1.0);
            EXPECT_EQ(run.h->Logs().size(), logged) << "and not logged again";
            EXPECT_EQ(Active(), "lvA");
            // The game goes on.
            EXPECT_TRUE(run.level->LoadScene("lvB", 0, SceneLoadType::StreamFadeAsync));
            ASSERT_TRUE(run.Settle());
            EXPECT_EQ(Active(), "lvB");
            // The bundle's marker proves that streaming still works after the failure and that the
            // refusal applies to the failed scene, not to bundles in general.
            EXPECT_NE(World::Get().Find("InBFromBundle"), nullptr);
        }
}

TEST(MgrLevel, AMissingSceneIsLoggedAndTheStartSceneComesBack) {
    for (SceneLoadType type : {SceneLoadType::Default, SceneLoadType::FadeAsync, SceneLoadType::LoadingCacheStreamFadeAsync}) {
        SCOPED_TRACE(EnumName(type));
        LevelRun run(AssetType::Resource);
        // The request is accepted although no such scene exists; the failure comes up once the
        // transition runs. The three styles reach that point directly, behind a fade and by way of
        // the loading screen.
        ASSERT_TRUE(run.level->LoadScene("nowhere", 0, type));
        ASSERT_TRUE(run.Settle());
        EXPECT_GE(run.h->CountLog("nowhere"), 1);
        EXPECT_EQ(Active(), "lvA");
        run.h->RunFor(0.5);
        EXPECT_EQ(FadeScene::Opacity(), 0);
    }
}

}  // namespace
}  // namespace wr
