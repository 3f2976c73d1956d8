// Fingers on widgets: taps, drags, click-by-delta, two fingers at once, listeners, the back key.

#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/ObjectLoader.h"
#include "engine/scene/World.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIDragObject.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "tests/support/Harness.h"
#include "tests/support/InputDriver.h"
#include "tests/support/UiScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wr::test {

/// Writes every UI event it gets, with the touch id and camera of the moment.
class EventRecorder : public Component {
    WR_COMPONENT(EventRecorder, Component)

public:
    std::vector<std::string> log;
    Vec2 dragSum;
    // Stays -1 until the first event, so a test can tell "no touch yet" from finger 0.
    int lastTouch = -1;
    Camera* lastCamera = nullptr;
    void OnPress(bool down) override { Note(down ? "down" : "up"); }
    void OnClick() override { Note("click"); }
    void OnDrag(Vec2 d) override {
        dragSum += d;
        // Drags that follow each other share one "drag" entry, so a log compares the same however
        // many frames the move took. The distance is not lost: dragSum takes every delta.
        if (log.empty() || log.back() != "drag") Note("drag");
    }
    void Note(const char* what) {
        log.emplace_back(what);
        lastTouch = UICamera::GetCurrentTouchID();
        lastCamera = UICamera::GetCurrentCamera();
    }
    // Writes the log directly instead of through Note, so a message leaves lastTouch and
    // lastCamera as the last UI event set them.
    void Answer() { log.emplace_back("answered"); }
};

// Binds the name "Answer", which the scene files below use as "method", to the member function.
WR_REGISTER_COMPONENT(EventRecorder) { t.Message("Answer", &EventRecorder::Answer); }

/// A second type that answers the same message.
class EchoRecorder : public EventRecorder {
    WR_COMPONENT(EchoRecorder, EventRecorder)
public:
    void Echo() { log.emplace_back("echo"); }
};
// The same message name leads to another function here, so the log shows which type answered:
// "echo" for this one, "answered" for the base.
WR_REGISTER_COMPONENT(EchoRecorder) { t.Message("Answer", &EchoRecorder::Echo); }

namespace {

using Log = std::vector<std::string>;

// Members are initialised in the order they are declared, and later ones use earlier ones: the
// driver takes the harness, the buttons come from ui, and the recorders sit on the buttons. Keep
// that order when adding a member.
struct Scene {
    Harness h;
    UiScene ui = UiScene::Make();
    InputDriver in{h};
    // Two overlapping buttons: "front" draws over "back" (higher depth) on their overlap.
    UISprite* back = ui.Button("back", {-50, 0}, 200, 200, {0, 0, 1, 1}, 1);
    // Spans x -50 to 150, while the back button spans -150 to 50, so they share x -50 to 50.
    UISprite* front = ui.Button("front", {50, 0}, 200, 200, {1, 0, 0, 1}, 2);
    EventRecorder* backRec = back->GetGameObject()->AddComponent<EventRecorder>();
    EventRecorder* frontRec = front->GetGameObject()->AddComponent<EventRecorder>();
    Vec2 overlap = ui.Screen({0, 0});
    // x -120 is inside the back button and left of the front one's edge at -50.
    Vec2 backOnly = ui.Screen({-120, 0});
    Vec2 nowhere = ui.Screen({400, 300});
};

TEST(UIEvents, TapGoesToTheTopmostWidgetOnly) {
    Scene s;
    s.in.Tap(s.overlap);
    EXPECT_EQ(s.frontRec->log, (Log{"down", "up", "click"}));
    EXPECT_TRUE(s.backRec->log.empty());
    EXPECT_EQ(s.frontRec->lastCamera, s.ui.camera);
    s.in.Tap(s.backOnly);
    EXPECT_EQ(s.backRec->log, (Log{"down", "up", "click"}));
    s.in.Tap(s.nowhere);
    EXPECT_EQ(s.frontRec->log.size(), 3u);
    // Still three entries each: a tap that hits nothing reaches neither button, not even the one
    // tapped last.
    EXPECT_EQ(s.backRec->log.size(), 3u);

    // Depth changes swap who is on top.
    s.back->depth = 5;
    s.in.Tap(s.overlap);
    // Three entries from the tap on backOnly and three from this one; the back button's 5 now
    // beats the front one's 2.
    EXPECT_EQ(s.backRec->log.size(), 6u);
    EXPECT_EQ(s.frontRec->log.size(), 3u);
}

TEST(UIEvents, PanelDepthAndClippingDecideHits) {
    Scene s;
    // The back button moves into a panel above: it is now on top on the overlap...
    UIPanel* top = s.ui.Panel("Top", 5);
    s.back->GetTransform().SetParent(&top->GetTransform(), true);
    s.in.Tap(s.overlap);
    // The back button's own depth is still 1 against the front one's 2, so the panel's depth is
    // what decides, ahead of the widget's.
    EXPECT_EQ(s.backRec->log, (Log{"down", "up", "click"}));
    // ...until the panel clips it away there: a clipped part catches nothing.
    top->clipping = UIClipping::Clip;
    top->SetRect(-125, 0, 50, 300);  // only x -150..-100 of the back button shows
    s.in.Tap(s.overlap);
    EXPECT_EQ(s.frontRec->log, (Log{"down", "up", "click"}));
    // x -120 lies in the strip that still shows, so clipping takes away only the hidden part and
    // the button itself keeps working.
    s.in.Tap(s.ui.Screen({-120, 0}));
    EXPECT_EQ(s.backRec->log.size(), 6u);
}

struct DeltaCase {
    const char* name;
    Vec2 move;  // screen pixels between down and up
    bool mouse;
    bool click;
    bool drag;
};

// Clicking and dragging have separate limits, which also differ by device. With a finger the rows
// place both between 30 and 60 px. With the mouse a drag starts between 3 and 8 px and the click
// is lost between 8 and 15 px, so the 8 px row expects both.
TEST(UIEvents, ClickByDeltaAndDragThresholds) {
    const DeltaCase cases[] = {
        {"finger still", {0, 0}, false, true, false},
        {"finger wobbles 30 px: still a click, no drag yet", {30, 0}, false, true, false},
        {"finger moves 60 px: a drag, no click", {0, 60}, false, false, true},
        {"mouse moves 3 px: a click", {3, 0}, true, true, false},
        {"mouse moves 8 px: a drag and still a click", {8, 0}, true, true, true},
        {"mouse moves 15 px: a drag, no click", {-15, 0}, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each row, so the log and dragSum hold this move alone.
        Scene s;
        const Vec2 from = s.overlap;
        if (c.mouse) {
            Input::InjectMouseMove(from);
            Input::InjectMouseDown(from);
            s.h.RunFrames(1);
            // The move is split over four frames: 8 px becomes steps of 2 px, so the limit has to
            // be measured from the press and not from one frame to the next.
            for (int i = 1; i <= 4; ++i) {
                Input::InjectMouseMove(from + c.move * (static_cast<float>(i) / 4));
                s.h.RunFrames(1);
            }
            Input::InjectMouseUp(from + c.move);
            s.h.RunFrames(1);
        } else {
            s.in.Drag(from, from + c.move, 4);
        }
        const Log& log = s.frontRec->log;
        EXPECT_EQ(std::count(log.begin(), log.end(), "click"), c.click ? 1 : 0);
        // One entry can stand for several drag events, because the recorder joins those that
        // follow each other.
        EXPECT_EQ(std::count(log.begin(), log.end(), "drag"), c.drag ? 1 : 0);
        // Must be an ASSERT: front() on an empty log is undefined, and the counts above would not
        // stop the test.
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log.front(), "down");
        if (c.drag) {
            // No movement is lost before the drag starts: the deltas add up to the whole move.
            EXPECT_NEAR(s.frontRec->dragSum.x, c.move.x, 1.01f);
            EXPECT_NEAR(s.frontRec->dragSum.y, c.move.y, 1.01f);
        }
    }
}

TEST(UIEvents, DragObjectFollowsTheFingerAndReleaseGoesToThePressedObject) {
    Scene s;
    auto* drag = s.front->GetGameObject()->AddComponent<UIDragObject>();
    (void)drag;
    const Vec3 before = s.front->GetTransform().GetLocalPosition();
    // Drag 100 px right and 50 px up, then lift the finger far from the widget.
    s.in.Drag(s.overlap, s.overlap + Vec2{100, 50}, 10);
    const Vec3 after = s.front->GetTransform().GetLocalPosition();
    EXPECT_NEAR(after.x - before.x, 100, 0.5f) << "1024 x 768: one pixel is one design unit";
    EXPECT_NEAR(after.y - before.y, 50, 0.5f);
    EXPECT_EQ(s.frontRec->log.back(), "up");
    EXPECT_EQ(s.front->depth, 2) << "the raised depth comes back on release";
    // The back button lies under the finger at the press, yet hears nothing of the press, the drag
    // or the release.
    EXPECT_TRUE(s.backRec->log.empty());
}

TEST(UIEvents, TwoFingersAtOnce) {
    Scene s;
    // Finger A rests on the back button; finger B taps the front one meanwhile, twice.
    s.in.Down(s.backOnly, 0);
    // Finger 0 stays down through both taps. Each finger needs its own pressed object, or these
    // taps would end or replace the press on the back button.
    s.in.Tap(s.overlap, 1);
    s.in.Tap(s.overlap, 1);
    // No "up" yet, since finger 0 has not lifted; the other finger's releases must not show up
    // here.
    EXPECT_EQ(s.backRec->log, (Log{"down"}));
    EXPECT_EQ(s.frontRec->log, (Log{"down", "up", "click", "down", "up", "click"}));
    EXPECT_EQ(s.frontRec->lastTouch, 1);
    ASSERT_NE(Input::FindTouch(1), nullptr);
    EXPECT_EQ(Input::FindTouch(1)->phase, TouchPhase::Ended) << "a finger lifted this frame is still listed";
    // One more frame drops the ended touch from the list and leaves finger 0, which has not moved.
    s.h.RunFrames(1);
    EXPECT_EQ(Input::GetTouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // Both fingers move in the same frame: each drags its own object.
    s.in.Down(s.overlap + Vec2{0, 10}, 1);
    // Both moves are injected before a single RunFrames, so one frame has to handle the two
    // together.
    Input::InjectFingerMove(0, s.backOnly + Vec2{0, 80});
    Input::InjectFingerMove(1, s.overlap + Vec2{0, -70});
    s.h.RunFrames(1);
    EXPECT_EQ(Input::GetTouchCount(), 2);
    EXPECT_NEAR(s.backRec->dragSum.y, 80, 1.01f);
    // Finger 1 went down 10 px above the overlap point and ends 70 px below it: -70 - 10 = -80.
    // The taps before added nothing, as they logged no drag.
    EXPECT_NEAR(s.frontRec->dragSum.y, -80, 1.01f);
    s.in.Up(s.backOnly + Vec2{0, 80}, 0);
    EXPECT_EQ(s.backRec->log, (Log{"down", "drag", "up"}));
    EXPECT_EQ(s.backRec->lastTouch, 0);
    s.in.Up(s.overlap + Vec2{0, -70}, 1);
    EXPECT_EQ(s.frontRec->log.back(), "up");
    s.h.RunFrames(1);
    // A finger lifted in the previous frame is still listed there, so the count reaches 0 only
    // after this extra frame.
    EXPECT_EQ(Input::GetTouchCount(), 0);
}

TEST(UIEvents, ListenersFromCodeAndFromSceneFiles) {
    Scene s;
    int clicks = 0;
    bool lastPress = false;
    UIEventListener::Get(s.front->GetGameObject()).onClick = [&](SceneObject* go) {
        EXPECT_EQ(go, s.front->GetGameObject());
        ++clicks;
    };
    UIEventListener::Get(s.front->GetGameObject()).onPress = [&](SceneObject*, bool down) { lastPress = down; };
    s.in.Down(s.overlap);
    EXPECT_TRUE(lastPress);
    s.in.Up(s.overlap);
    EXPECT_FALSE(lastPress);
    EXPECT_EQ(clicks, 1);
    // The onPress call above came after onClick was set. Had Get added a second listener, the two
    // handlers would sit on different components.
    EXPECT_EQ(s.front->GetGameObject()->GetComponents<UIEventListener>().size(), 1u) << "Get reuses the listener";

    // A scene file binds a click to a message of another object of the file.
    const auto doc = nlohmann::json::parse(R"({
      "name": "Menu", "layer": 0, "children": [
        {"name": "Button", "components": [
          {"type": "UISprite", "atlas": "common", "spriteName": "white", "width": 100, "height": 100, "depth": 50},
          {"type": "BoxCollider2D", "size": [100, 100], "usedByPhysics": false},
          {"type": "UIEventListener", "onClick": [{"target": "Menu/Receiver", "method": "Answer"}]}]},
        {"name": "Receiver", "components": [{"type": "EventRecorder"}]}]})");
    SceneObject* menu = ObjectLoader::Instantiate(doc, "menu.json", &s.ui.root->GetTransform());
    ASSERT_NE(menu, nullptr);
    // Moves the menu clear of the two buttons of the scene, which reach no further than x 150 and
    // y -100; its own button covers x 250 to 350 and y -250 to -150.
    menu->GetTransform().SetLocalPosition({300, -200, 0});
    auto* rec = menu->FindChild("Receiver")->GetComponent<EventRecorder>();
    ASSERT_NE(rec, nullptr);
    s.in.Tap(s.ui.Screen({300, -200}));
    // Exactly one entry: the receiver has no widget or collider, so it gets the bound message and
    // none of the tap's own events.
    EXPECT_EQ(rec->log, (Log{"answered"}));
    // Without an object there is nothing to listen to: a log line, no crash.
    UIEventListener::Get(nullptr).onClick = [](SceneObject*) {};
    EXPECT_GE(s.h.CountLog("no object"), 1);
}

TEST(UIEvents, ClickActionsNameTheComponentAndTheMethod) {
    Scene s;
    // "Both" has an EventRecorder and an EchoRecorder, which answer "Answer" each their own way.
    const auto doc = nlohmann::json::parse(R"({
      "name": "Menu", "layer": 0, "children": [
        {"name": "Button", "components": [
          {"type": "UISprite", "atlas": "common", "spriteName": "white", "width": 100, "height": 100, "depth": 50},
          {"type": "BoxCollider2D", "size": [100, 100], "usedByPhysics": false},
          {"type": "EventRecorder"},
          {"type": "UIEventListener", "onClick": [
            {"target": "Menu/Both", "component": "EchoRecorder", "method": "Answer"},
            {"target": "Menu/Both", "method": "Answer"},
            {"component": "EventRecorder", "method": "Answer"}]}]},
        {"name": "Both", "components": [{"type": "EventRecorder"}, {"type": "EchoRecorder"}]}]})");
    SceneObject* menu = ObjectLoader::Instantiate(doc, "menu.json", &s.ui.root->GetTransform());
    ASSERT_NE(menu, nullptr);
    menu->GetTransform().SetLocalPosition({300, -200, 0});
    SceneObject* both = menu->FindChild("Both");
    s.in.Tap(s.ui.Screen({300, -200}));
    // The first action names EchoRecorder and gives one "echo". The second names no component, so
    // both recorders on the object answer, which gives another "echo" here and "answered" on the
    // other.
    EXPECT_EQ(both->GetComponent<EchoRecorder>()->log, (Log{"echo", "echo"})) << "named, then by message to all";
    // Index 0 is the plain EventRecorder, which the file lists first.
    EXPECT_EQ(both->GetComponents<EventRecorder>()[0]->log, (Log{"answered"})) << "only the message to all";
    // The button records its own tap too, and the comparison fixes the order: the action's
    // "answered" comes after "click".
    EXPECT_EQ(menu->FindChild("Button")->GetComponent<EventRecorder>()->log, (Log{"down", "up", "click", "answered"}))
        << "without a target the action runs on its own object";
    // Checked before the bad actions are tried: valid ones, even without a component or a target,
    // must log no line that names the file.
    EXPECT_EQ(s.h.CountLog("menu.json"), 0);

    struct Case {
        const char* action;
        const char* logged;
    };
    // Each action breaks one link: a method the type lacks, a type that does not exist, and a
    // known type that is missing on the target.
    const Case bad[] = {
        {R"({"target": "Menu/Both", "component": "EchoRecorder", "method": "Shout"})", "EchoRecorder has no method \"Shout\""},
        {R"({"target": "Menu/Both", "component": "Nonsense", "method": "Answer"})", "unknown component type \"Nonsense\""},
        {R"({"target": "Menu/Button", "component": "EchoRecorder", "method": "Answer"})", "has no component EchoRecorder"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.action);
        // Without this, a line left by an earlier case could match.
        s.h.ClearLog();
        auto d = doc;
        // Works on a copy, so doc stays whole for the next case. Index 0 is "Button" and index 3
        // its UIEventListener, after the sprite, the collider and the recorder; a component added
        // before it in the JSON shifts that index.
        d["children"][0]["components"][3]["onClick"] = nlohmann::json::array({nlohmann::json::parse(c.action)});
        // A bad action costs a log line, not the load: the object must still be created.
        ASSERT_NE(ObjectLoader::Instantiate(d, "bad.json", &s.ui.root->GetTransform()), nullptr);
        bool found = false;
        // Both texts must be in the same line, so that the message can be traced to the file and
        // object that caused it.
        for (const auto& line : s.h.LogTexts())
            found |= line.find("bad.json: Menu/Button") != std::string::npos && line.find(c.logged) != std::string::npos;
        EXPECT_TRUE(found) << "no line with the file, the object path and: " << c.logged;
    }
}

TEST(UIEvents, BodiesWithoutAHandlerLetTapsThroughAndDropTargetsComeTopmostFirst) {
    Scene s;
    // A physics body drawn over both buttons, with nothing on it that takes UI events.
    UISprite* body = s.ui.Sprite("body", {0, 0}, 400, 200, {0, 1, 0, 1}, 5);
    auto* box = body->GetGameObject()->AddComponent<BoxCollider2D>();
    box->size = {400, 200};
    // The case depends on this default: the buttons in the scene files above switch it off, and
    // this box has to count as a physics body.
    ASSERT_TRUE(box->usedByPhysics);
    s.in.Tap(s.overlap);
    EXPECT_EQ(s.frontRec->log, (Log{"down", "up", "click"})) << "the tap goes through the body to the button";
    EXPECT_TRUE(s.backRec->log.empty());

    // A body that handles taps takes them.
    auto* bodyRec = body->GetGameObject()->AddComponent<EventRecorder>();
    // The recorder is the only change since the last tap, so having a handler is what makes the
    // body catch it.
    s.in.Tap(s.overlap);
    EXPECT_EQ(bodyRec->log, (Log{"down", "up", "click"}));
    EXPECT_EQ(s.frontRec->log.size(), 3u);

    // FindWidgetsAt takes a world position, while the points of the scene are in screen pixels, so
    // the camera converts them first.
    const Vec2 world = s.ui.camera->ScreenToWorldPoint({s.overlap.x, s.overlap.y, 0}).GetXY();
    // Topmost first by depth: the body has 5, the front button 2 and the back button 1.
    EXPECT_EQ(UICamera::FindWidgetsAt<EventRecorder>(world), (std::vector<EventRecorder*>{bodyRec, s.frontRec, s.backRec}));
    const Vec2 backOnly = s.ui.camera->ScreenToWorldPoint({s.backOnly.x, s.backOnly.y, 0}).GetXY();
    // The front button is absent because it starts at x -50, while the body reaches from -200 to
    // 200 and so covers x -120.
    EXPECT_EQ(UICamera::FindWidgetsAt<UISprite>(backOnly), (std::vector<UISprite*>{body, s.back}));
    const Vec2 nowhere = s.ui.camera->ScreenToWorldPoint({s.nowhere.x, s.nowhere.y, 0}).GetXY();
    EXPECT_TRUE(UICamera::FindWidgetsAt<EventRecorder>(nowhere).empty());
    s.front->GetGameObject()->SetActive(false);
    // An inactive object drops out of the result and the others keep their order.
    EXPECT_EQ(UICamera::FindWidgetsAt<EventRecorder>(world), (std::vector<EventRecorder*>{bodyRec, s.backRec}));
}

TEST(UIEvents, MouseIsFingerZeroAndLayersMaskEvents) {
    Scene s;
    s.in.Click(s.overlap);
    EXPECT_EQ(s.frontRec->log, (Log{"down", "up", "click"}));
    EXPECT_EQ(s.frontRec->lastTouch, 0);
    // Colliders on a layer the UI camera does not draw get nothing.
    s.front->GetGameObject()->SetLayer(3);
    // Clears bit 3 alone, so the camera still draws the other layers and the back button can take
    // the tap.
    s.ui.camera->cullingMask = ~(1 << 3);
    s.in.Tap(s.overlap);
    EXPECT_EQ(s.backRec->log, (Log{"down", "up", "click"}));
    // The three entries are from the mouse click at the start; the tap added none, though this
    // button has the higher depth.
    EXPECT_EQ(s.frontRec->log.size(), 3u);
}

TEST(UIEvents, BackKeyIsReadForOneFrame) {
    Harness h;
    InputDriver in(h);
    bool seen = false;
    int frames = 0;
    // Injected once, before the first of three frames; the loop then counts in how many of them
    // the key reads as down.
    Input::InjectBackKey();
    for (int i = 0; i < 3; ++i) {
        h.RunFrames(1);
        if (Input::BackKeyDown()) {
            seen = true;
            ++frames;
        }
    }
    EXPECT_TRUE(seen);
    EXPECT_EQ(frames, 1);
    // On Android the back key is the system's back button.
    h.SetPlatform("Android");
    Input::InjectBackKey();
    h.RunFrames(1);
    EXPECT_TRUE(Input::BackKeyDown());
    // The same press is also readable as an ordinary key, under SDL's code for the system back
    // button.
    EXPECT_TRUE(Input::GetKeyDown(SDLK_AC_BACK));
}

}  // namespace
}  // namespace wr::test
