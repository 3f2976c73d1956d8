#pragma once
// A small screen for the parent-facing views: a headless harness, a UI root named "UI Root"
// with its camera, and fingers that press the views' buttons where they are drawn.

#include "engine/physics/Collider2D.h"
#include "engine/scene/World.h"
#include "game/app/App.h"
#include "game/parent/NumLockView.h"
#include "game/screens/QuitApp.h"
#include "tests/support/Harness.h"
#include "tests/support/InputDriver.h"
#include "tests/support/UiScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace wr::test {

struct ParentScene {
    /// sets: --set overrides of the App asset on top of the Debug model (so the log is on).
    explicit ParentScene(std::vector<std::pair<std::string, std::string>> sets = {}, std::string language = "en_US") {
        HarnessConfig cfg;
        cfg.systemLanguage = std::move(language);
        cfg.sets = {{"_ExportModel", "Debug"}};
        for (auto& s : sets) cfg.sets.push_back(std::move(s));
        h = std::make_unique<Harness>(cfg);
        ui = UiScene::Make();
        input = std::make_unique<InputDriver>(*h);
        h->RunFrames(1);
    }

    /// Gives the screen a back key that acts as `type` when no view is open.
    QuitApp* AddBackKey(QuitType type, std::string levelName = "title") {
        SceneObject* o = World::Get().CreateObject("BackKey");
        auto* q = o->AddComponent<QuitApp>();
        q->_BackType = type;
        q->LevelName = std::move(levelName);
        return q;
    }

    /// The screen point of the centre of an object's tap area.
    static Vec2 At(SceneObject* o) {
        Vec2 local{};
        if (auto* c = o->GetComponent<Collider2D>()) local = c->offset;
        return InputDriver::ScreenOf(o->GetTransform().TransformPoint(local));
    }
    void Tap(SceneObject* o) { input->Tap(At(o)); }
    void Down(SceneObject* o) { input->Down(At(o)); }
    void Up(SceneObject* o) { input->Up(At(o)); }
    void Back() { input->Back(); }

    /// The number gate that is open now, or null.
    static NumLockView* OpenGate() { return World::Get().FindObjectOfType<NumLockView>(); }
    /// Answers the open gate right (or closes it) and waits until it has gone.
    void AnswerGate(bool right) {
        NumLockView* gate = OpenGate();
        ASSERT_NE(gate, nullptr) << "no gate is open";
        Tap(right ? gate->_Anses[static_cast<size_t>(gate->CorrectIndex())].Get() : gate->_Close.Get());
        h->RunFor(0.7);
    }
    /// How many addresses were opened (headless runs log them instead of opening a browser).
    int UrlsOpened() const { return h->CountLog("open url:"); }

    std::unique_ptr<Harness> h;
    UiScene ui;
    std::unique_ptr<InputDriver> input;
};

}  // namespace wr::test
