// The number gate: the rules of its question over many seeds, what a wrong and a right answer
// do, the close button, and all of it while the game clock stands still.

#include "game/parent/NumLockView.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/time/Time.h"
#include "engine/ui/UILabel.h"
#include "game/app/MgrPrefab.h"
#include "tests/game/parent/ParentScene.h"

#include <gtest/gtest.h>

#include <set>

namespace wr {
namespace {

using test::ParentScene;

// Opens the number gate in a small headless scene and presses its buttons as a finger would, while
// the counters passed and cancelled record which action ran. The tests read the question from the
// labels, as a player sees it, and ask CorrectIndex() for the button to press. The scene comes
// first, because the Gate opens its view in it. Time moves through the harness, so the checks can
// stop at chosen moments between a press and its action. The Ref in view turns false once the gate
// has closed.
struct Gate {
    Ref<SceneObject> view;
    NumLockView* lock = nullptr;
    int passed = 0, cancelled = 0;

    // Both callbacks capture this, so a Gate must stay at its address while the view lives. If the
    // view does not open, lock stays null, which the tests assert before using it.
    explicit Gate(ParentScene& s) {
        view = App::Prefab()->OpenNumberGate([this] { ++passed; });
        lock = view ? view->GetComponent<NumLockView>() : nullptr;
        if (lock) lock->SetActions([this] { ++passed; }, [this] { ++cancelled; });
        s.h->RunFrames(1);
    }
    // std::stoi throws on text that does not start with a number, so a blank label cannot pass as
    // 0.
    int Number(const Ref<UILabel>& l) const { return std::stoi(l->text); }
    SceneObject* Answer(int i) const { return lock->_Anses[static_cast<size_t>(i)].Get(); }
    // The next button, wrapped round: with three buttons and the right answer at 2, (2 + 1) % 3
    // gives 0.
    int Wrong() const { return (lock->CorrectIndex() + 1) % NumLockView::kAnswerCount; }
};

TEST(NumLockView, EveryQuestionIsASmallSumWithTwoDifferentWrongAnswersOnThreeButtons) {
    ParentScene s;
    Gate g(s);
    ASSERT_NE(g.lock, nullptr);
    std::set<int> firsts, seconds, places;
    // Fixed seeds make a failure repeatable, and the message names the seed.
    for (uint32_t seed = 1; seed <= 3000; ++seed) {
        Random::Seed(seed);
        g.lock->NewQuestion();
        const int a = g.Number(g.lock->_AddNum1), b = g.Number(g.lock->_AddNum2);
        ASSERT_GE(a, 1);
        ASSERT_LE(a, 5);
        ASSERT_GE(b, 1);
        ASSERT_LE(b, 4);
        std::set<int> shown;
        for (int i = 0; i < NumLockView::kAnswerCount; ++i) {
            const int n = g.Number(g.lock->_AnsNums[static_cast<size_t>(i)]);
            ASSERT_GE(n, 1) << "seed " << seed;
            ASSERT_LE(n, 9) << "seed " << seed;
            shown.insert(n);
        }
        // The set drops duplicates, so a size of 3 means the wrong answers differ from each other
        // and from the sum.
        ASSERT_EQ(shown.size(), 3u) << "three different numbers, seed " << seed;
        ASSERT_EQ(g.Number(g.lock->_AnsNums[static_cast<size_t>(g.lock->CorrectIndex())]), a + b) << "seed " << seed;
        firsts.insert(a);
        seconds.insert(b);
        places.insert(g.lock->CorrectIndex());
    }
    // The range checks above set the limits; these counts show that the whole range is used, as
    // five different values within 1 to 5 must be all of them.
    EXPECT_EQ(firsts.size(), 5u);
    EXPECT_EQ(seconds.size(), 4u);
    EXPECT_EQ(places.size(), 3u) << "the right answer turns up on every button";
}

TEST(NumLockView, AWrongAnswerShakesAndBouncesButTheQuestionStaysAndTheRightOnePasses) {
    ParentScene s;
    Gate g(s);
    ASSERT_NE(g.lock, nullptr);
    const std::string question = g.lock->_AddNum1->text + "+" + g.lock->_AddNum2->text;
    SceneObject* wrong = g.Answer(g.Wrong());
    const float scale = wrong->GetTransform().GetLocalScale().x;

    s.Down(wrong);
    // Checked before the finger lifts: the shake answers the press, not the release.
    EXPECT_TRUE(g.view->GetComponent<Animator>()->IsInState("Shake"));
    s.h->RunFor(0.05);
    EXPECT_GT(wrong->GetTransform().GetLocalScale().x, scale * 1.05f) << "the button grows";
    s.Up(wrong);
    s.h->RunFor(1);
    EXPECT_NEAR(wrong->GetTransform().GetLocalScale().x, scale, 1e-3) << "and comes back";
    EXPECT_TRUE(g.view);
    EXPECT_EQ(g.passed, 0);
    EXPECT_EQ(g.lock->_AddNum1->text + "+" + g.lock->_AddNum2->text, question) << "no new question after a mistake";

    SceneObject* right = g.Answer(g.lock->CorrectIndex());
    s.Down(right);
    // The state may still be Shake as long as it has stopped playing.
    EXPECT_FALSE(g.view->GetComponent<Animator>()->IsInState("Shake") && g.view->GetComponent<Animator>()->IsPlaying());
    s.Up(right);
    s.Down(right);  // pressing again while it flies changes nothing
    s.Up(right);
    // The two waits bracket the half second: nothing has run after 0.4 s, and the action has run
    // by 0.7 s.
    s.h->RunFor(0.4);
    EXPECT_EQ(g.passed, 0) << "the action waits half a second";
    EXPECT_EQ(right->GetTransform().GetLocalPosition(), g.lock->_QuePos->GetTransform().GetLocalPosition())
        << "the answer flew to the question";
    s.h->RunFor(0.3);
    EXPECT_EQ(g.passed, 1);
    EXPECT_FALSE(g.view);
    EXPECT_EQ(g.cancelled, 0);
}

TEST(NumLockView, APressMadeWithAnotherFingerDownDoesNotCount) {
    ParentScene s;
    Gate g(s);
    ASSERT_NE(g.lock, nullptr);
    SceneObject* right = g.Answer(g.lock->CorrectIndex());
    // Finger 0 holds a wrong button while finger 1 presses and releases the right one.
    s.input->Down(ParentScene::At(g.Answer(g.Wrong())), 0);
    s.input->Down(ParentScene::At(right), 1);
    s.input->Up(ParentScene::At(right), 1);
    s.input->Up(ParentScene::At(g.Answer(g.Wrong())), 0);
    s.h->RunFor(1);
    EXPECT_EQ(g.passed, 0) << "a hand on the buttons is not an answer";
    EXPECT_TRUE(g.view);
    s.Tap(right);
    s.h->RunFor(0.7);
    EXPECT_EQ(g.passed, 1) << "one finger on the right answer still passes";
}

TEST(NumLockView, WorksWhileTheGameClockStandsStill) {
    for (bool close : {false, true}) {
        SCOPED_TRACE(close ? "closed" : "solved");
        ParentScene s;
        Gate g(s);
        ASSERT_NE(g.lock, nullptr);
        // With the scale at 0 game time does not advance, so the flight, the delay and the closing
        // must run on real time.
        Time::SetTimeScale(0);
        SceneObject* button = close ? g.lock->_Close.Get() : g.Answer(g.lock->CorrectIndex());
        s.Tap(button);
        s.Tap(g.Answer(g.lock->CorrectIndex()));  // after close: nothing answers any more
        s.h->RunFor(1);
        EXPECT_FALSE(g.view);
        EXPECT_EQ(g.passed, close ? 0 : 1);
        EXPECT_EQ(g.cancelled, close ? 1 : 0);
        // The ASSERT comes before the clock stops and EXPECT does not return early, so this reset
        // is reached.
        Time::SetTimeScale(1);
    }
}

}  // namespace
}  // namespace wr
