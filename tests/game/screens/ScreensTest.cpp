// The first screens from launch, headless: the splash's brand sequence, the logo, the title and
// their sounds, taps on the logo and on the play button.

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/UISprite.h"
#include "game/app/App.h"
#include "game/app/FadeScene.h"
#include "game/app/GameMain.h"
#include "game/app/MgrLevel.h"
#include "game/audio/MgrAudio.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/Logo.h"
#include "game/screens/TitleView.h"
#include "game/util/MgrTool.h"
#include "tests/support/Harness.h"
#include "tests/support/InputDriver.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

using test::Harness;
using test::HarnessConfig;
using test::InputDriver;

// The name is copied when the loaded callback runs, so an entry stays valid after its scene is
// gone.
struct SceneLoad {
    std::string name;
    double time;
};

/// Scene loads with their real time, while it lives.
class SceneLog {
public:
    SceneLog() {
        // The callback holds this, so the log must stay at one address until the destructor
        // unregisters it; that is why copying is deleted. The times are unscaled because the tests
        // subtract them from sound start times.
        m_id = SceneManager::AddSceneLoaded([this](const std::string& n) { loads.push_back({n, Time::GetUnscaledTime()}); });
    }
    ~SceneLog() { SceneManager::RemoveSceneLoaded(m_id); }
    SceneLog(const SceneLog&) = delete;
    SceneLog& operator=(const SceneLog&) = delete;
    std::vector<SceneLoad> loads;
    std::vector<std::string> Names() const {
        std::vector<std::string> v;
        for (auto& l : loads) v.push_back(l.name);
        return v;
    }
    // Gives the first load of the name, or -1 if it was never loaded. The launch test relies on
    // the negative value to tell that the logo has not been reached yet.
    double TimeOf(const std::string& n) const {
        for (auto& l : loads)
            if (l.name == n) return l.time;
        return -1;
    }

private:
    int m_id = 0;
};

/// Start times of the clips, in the order they started.
std::vector<std::pair<std::string, double>> SoundStarts() {
    std::vector<std::pair<std::string, double>> v;
    // Keeps only what follows the last slash of the clip path. With no slash rfind gives npos, and
    // npos + 1 wraps to 0, so the whole name is kept.
    for (const SoundEvent& e : AudioSystem::Instance().Events())
        if (e.kind == SoundEventKind::Start) v.emplace_back(e.clip.substr(e.clip.rfind('/') + 1), e.time);
    return v;
}

int Starts(const std::string& clip) { return AudioSystem::Instance().CountEvents(SoundEventKind::Start, clip); }

// Maps the object's local origin to the world and then to the screen, so the tap lands on its
// pivot. Work it out again for each tap, since the object may have moved.
Vec2 ScreenOf(SceneObject* o) { return InputDriver::ScreenOf(o->GetTransform().TransformPoint({0, 0})); }

// One frame at 60 frames a second, the unit for the time tolerances below.
constexpr double kFrame = 1.0 / 60;

// Plays the whole launch once for each asset source and expects the same scenes, sounds and times
// from both.
TEST(Screens, FromLaunchTheBrandTheLogoAndTheTitlePlayInOrderWithTheirSounds) {
    for (const char* source : {"Resource", "Bundle"}) {
        SCOPED_TRACE(source);
        HarnessConfig cfg;
        cfg.sets = {{"_AssetType", source}};
        Harness h(cfg);
        // Must exist before StartGame, or the splash would be missing from the list. Declared
        // after the harness, it also unregisters before the harness is torn down.
        SceneLog scenes;
        float maxOpacityOnSplash = 0;
        // Samples the fade at the end of every frame until the logo's load is logged. Keeping the
        // maximum means that a fade lasting a single frame would still show up.
        Engine::Get().onEndFrame = [&] {
            if (SceneManager::ActiveSceneName() != "title" && scenes.TimeOf("logo") < 0)
                maxOpacityOnSplash = std::max(maxOpacityOnSplash, FadeScene::Opacity());
        };
        ASSERT_TRUE(StartGame());
        // The waits checked below add up to 3.8 s of brand steps, 0.9 s to the logo and 3.7 s to
        // the title, about 8.4 s in all, so 15 s leaves room for loading.
        const bool reached = h.RunUntil([] { return SceneManager::ActiveSceneName() == "title"; }, 15);
        // The music starts around the title's load, so a little more time lets its start event
        // arrive before the sounds are read.
        h.RunFor(0.5);
        // The callback refers to locals of this loop pass, so it is removed before the ASSERT
        // below can leave the function.
        Engine::Get().onEndFrame = nullptr;
        ASSERT_TRUE(reached);
        EXPECT_EQ(scenes.Names(), (std::vector<std::string>{"splash", "logo", "title"}));
        EXPECT_EQ(maxOpacityOnSplash, 0) << "the splash hands over to the logo without a fade";

        const auto sounds = SoundStarts();
        std::vector<std::string> names;
        for (auto& [n, t] : sounds) names.push_back(n);
        EXPECT_EQ(names, (std::vector<std::string>{"quorvale_idea", "quorvale_aha", "quorvale_water", "quorvale_new_brand",
                                                   "quorvale_end", "truck_come", "114_loop1"}));
        // Stops here on a wrong count, because the checks below index sounds up to 6.
        ASSERT_EQ(sounds.size(), 7u);
        // The brand steps: 0.5 s after the splash starts, then 0.7, 0.6, 0.5 and 1.5 s apart (each
        // wait ends on the first frame past its time, never before).
        const double splash = scenes.TimeOf("splash");
        const double gaps[] = {0.5, 0.7, 0.6, 0.5, 1.5};
        double previous = splash;
        for (int i = 0; i < 5; ++i) {
            // Each gap is measured from the actual start of the previous sound, so frame rounding
            // does not add up over the steps. The second one, for example, may last from 0.7 to
            // 0.725 s.
            const double gap = sounds[i].second - previous;
            EXPECT_GE(gap, gaps[i] - 1e-4) << names[i];
            EXPECT_LE(gap, gaps[i] + 1.5 * kFrame) << names[i];
            previous = sounds[i].second;
        }
        // 0.3 s after the last step the mark moves down for 0.5 s, then "logo" is asked for with 0.1 s.
        EXPECT_GE(scenes.TimeOf("logo") - sounds[4].second, 0.3 + 0.5 + 0.1);
        // The waits make 0.9 s; the extra 0.15 s allows for frame rounding and the load itself, so
        // the logo must arrive within 1.05 s.
        EXPECT_LE(scenes.TimeOf("logo") - sounds[4].second, 0.3 + 0.5 + 0.1 + 0.15);
        // The truck sets off as the logo starts; the music starts with the title.
        EXPECT_NEAR(sounds[5].second - scenes.TimeOf("logo"), 0.0, 3 * kFrame);
        EXPECT_NEAR(sounds[6].second - scenes.TimeOf("title"), 0.0, 2 * kFrame);
        // The title is asked for by the end of the logo's animation.
        EXPECT_GE(scenes.TimeOf("title") - scenes.TimeOf("logo"), 3.4 + 0.3);
        EXPECT_TRUE(App::Audio() && App::Audio()->Find("114_loop1") && App::Audio()->Find("114_loop1")->loop);
    }
}

TEST(Screens, ATapOnTheLogoInItsFirstHalfSecondDoesNothingAndLaterLeadsToTheTitle) {
    Harness h;
    InputDriver input(h);
    SceneLog scenes;
    SceneManager::LoadScene("logo");
    // The load was only asked for; after one frame the scene's objects can be found.
    h.RunFrames(1);
    Logo* logo = World::Get().FindObjectOfType<Logo>();
    ASSERT_NE(logo, nullptr);
    const Vec2 centre{static_cast<float>(Engine::Get().ScreenWidth()) / 2, static_cast<float>(Engine::Get().ScreenHeight()) / 2};

    h.RunFor(0.2);
    input.Tap(centre);
    EXPECT_TRUE(logo->IsLocked());
    // Brings the logo to at least 0.7 s, past its locked half second, so the next tap counts. The
    // check after it also shows that the early tap was not kept and carried out late.
    h.RunFor(0.5);
    EXPECT_FALSE(App::Level()->IsLoading()) << "the early tap asked for a scene";

    input.Tap(centre);
    // The transition counts as loading from the tap on, although the fade has not begun.
    EXPECT_TRUE(App::Level()->IsLoading());
    EXPECT_EQ(App::Level()->TargetScene(), "title");
    const double tapped = Time::GetUnscaledTime();
    // The fade begins half a second after the tap.
    h.RunFor(0.45);
    EXPECT_EQ(FadeScene::Opacity(), 0);
    // About 0.65 s after the tap, so the half-second delay is over and the fade must be visible.
    h.RunFor(0.2);
    EXPECT_GT(FadeScene::Opacity(), 0);
    ASSERT_TRUE(h.RunUntil([] { return SceneManager::ActiveSceneName() == "title"; }, 3));
    // Half a second of delay and at least 0.3 s of fade must pass before the switch.
    EXPECT_GE(scenes.TimeOf("title") - tapped, 0.5 + 0.3);
    // The logo's own "Load" never ran a second transition.
    h.RunFor(3);
    EXPECT_EQ(scenes.Names(), (std::vector<std::string>{"logo", "title"}));
}

TEST(Screens, TwoQuickTapsOnPlayStartOneTransitionAndOnePress) {
    Harness h;
    InputDriver input(h);
    SceneLog scenes;
    SceneManager::LoadScene("title");
    h.RunFor(0.5);
    TitleView* view = World::Get().FindObjectOfType<TitleView>();
    ASSERT_NE(view, nullptr);
    SceneObject* play = view->Play.Get();
    ASSERT_NE(play, nullptr);
    ASSERT_NE(play->GetComponent<TweenScale>(), nullptr) << "the play button pulses";

    input.Tap(ScreenOf(play));
    // No frame is run explicitly between the taps, so the second arrives while the first press is
    // still being handled.
    input.Tap(ScreenOf(play));
    EXPECT_TRUE(view->IsPressed());
    EXPECT_EQ(Starts("play_press"), 1);
    EXPECT_EQ(App::Level()->TargetScene(), "select");
    EXPECT_TRUE(App::Tool()->IsShaking(play)) << "the press bounce runs on the play button";
    h.RunFrames(2);
    // Looked up again, because the press replaces the tween that pulsed before it.
    TweenScale* left = play->GetComponent<TweenScale>();
    ASSERT_NE(left, nullptr) << "the press bounce's scale tween";
    EXPECT_EQ(left->style, TweenStyle::Once) << "the pulse is gone; only the press bounce is left";
    h.RunFor(0.1);
    // 1.15 lies between the pulse's peak of 1.08 and the bounce's peak of 1.3, so only the bounce
    // can pass it.
    EXPECT_GT(play->GetTransform().GetLocalScale().x, 1.15f) << "the bounce grows the button past the pulse's 1.08";

    // Through the loading screen once, on to the selection screen.
    h.RunFor(6);
    int loadingVisits = 0;
    // The comparison adds 1 or 0; a second transition would show as a second visit.
    for (auto& l : scenes.loads) loadingVisits += l.name == MgrLevel::kLoadingScene;
    EXPECT_EQ(loadingVisits, 1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "select");
    EXPECT_EQ(Starts("play_press"), 1);
}

TEST(Screens, TheLoadingBarFollowsTheTransition) {
    for (const char* source : {"Resource", "Bundle"}) {
        SCOPED_TRACE(source);
        HarnessConfig cfg;
        cfg.sets = {{"_AssetType", source}};
        Harness h(cfg);
        SceneManager::LoadScene("logo");
        h.RunFrames(1);
        // A slow background load, so the bar has something to show in both sources.
        SceneManager::backgroundFrames = 40;
        ASSERT_TRUE(App::Level()->LoadScene("title", 0, SceneLoadType::LoadingCacheStreamFadeAsync));
        std::vector<float> shown;
        std::vector<int> widths;
        // Takes one sample per frame while a loading screen exists, so front() is its first frame
        // and back() its last before the switch.
        Engine::Get().onEndFrame = [&] {
            if (auto* screen = World::Get().FindObjectOfType<LoadingScreen>()) {
                shown.push_back(screen->Shown());
                widths.push_back(screen->_Bar->width);
                // Only with the variable set, and once per source, since the size passes 45 a
                // single time.
                if (const char* dir = std::getenv("WR_SCREENSHOT_DIR"); dir && shown.size() == 45)
                    Engine::Get().CaptureScreenshot(std::string(dir) + "/loading-" + source + ".png");
            }
        };
        const bool reached = h.RunUntil([] { return SceneManager::ActiveSceneName() == "title"; }, 8);
        Engine::Get().onEndFrame = nullptr;
        // A static setting that would outlive this harness, so it is put back before the checks
        // below can return.
        SceneManager::backgroundFrames = 3;
        ASSERT_TRUE(reached);
        ASSERT_GT(shown.size(), 20u);
        EXPECT_LT(shown.front(), 0.1f);
        EXPECT_GT(shown.back(), 0.9f) << "the bar was full before the switch";
        for (size_t i = 1; i < shown.size(); ++i) {
            // Equal neighbours are fine, as the bar may rest; it must never step back.
            EXPECT_GE(shown[i], shown[i - 1]);
            EXPECT_GE(widths[i], widths[i - 1]);
        }
        // The loop showed that the widths never shrink, so checking the first and the last keeps
        // them all within 40 to 412.
        EXPECT_EQ(widths.front() >= 40 && widths.back() <= 412, true);
    }
}

TEST(Screens, TheTitleShowsItsLanguage) {
    struct Case {
        const char* language;
        bool chinese;
    };
    for (Case c : {Case{"en_US", false}, Case{"de_DE", false}, Case{"zh_CN", true}}) {
        SCOPED_TRACE(c.language);
        HarnessConfig cfg;
        cfg.systemLanguage = c.language;
        Harness h(cfg);
        SceneManager::LoadScene("title");
        h.RunFrames(1);
        TitleView* view = World::Get().FindObjectOfType<TitleView>();
        ASSERT_NE(view, nullptr);
        const double start = Time::GetTime();
        std::map<std::string, double> appeared;
        Engine::Get().onEndFrame = [&] {
            for (auto* part : {&view->_TitlePartA, &view->_TitlePartB, &view->_TitlePartC, &view->_Wheel}) {
                SceneObject* o = part->Get();
                Animator* a = o ? o->GetComponent<Animator>() : nullptr;
                // Only the first frame in the state is recorded; later frames must not overwrite
                // that time.
                if (a && a->IsInState("Appear") && !appeared.count(o->GetName()))
                    appeared[o->GetName()] = Time::GetTime() - start;
            }
        };
        // Runs past the last expected appearance at 0.9 s, so a part that wrongly appears in
        // another language would be caught too.
        h.RunFor(1.5);
        Engine::Get().onEndFrame = nullptr;
        EXPECT_EQ(view->_TitleCn->IsActiveSelf(), c.chinese);
        EXPECT_EQ(view->_TitleEn->IsActiveSelf(), !c.chinese);
        if (!c.chinese) {
            EXPECT_TRUE(appeared.empty());
            continue;
        }
        // The map is keyed by object name, so the four parts need different names. Stopping here
        // matters because operator[] below would insert 0 for a missing one.
        ASSERT_EQ(appeared.size(), 4u);
        EXPECT_NEAR(appeared[view->_TitlePartA->GetName()], 0.3, 2 * kFrame);
        EXPECT_NEAR(appeared[view->_TitlePartB->GetName()], 0.3, 2 * kFrame);
        EXPECT_NEAR(appeared[view->_TitlePartC->GetName()], 0.6, 2 * kFrame);
        EXPECT_NEAR(appeared[view->_Wheel->GetName()], 0.9, 2 * kFrame);
    }
}

}  // namespace
}  // namespace wr
