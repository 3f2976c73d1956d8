/*
 * Builds a UI root, its camera and widgets in the one global World and keeps plain pointers to
 * what it made. Make comes first, since the widget builders fall back to root as the parent and
 * Screen goes through both root and camera. Each builder creates an object, adds its component and
 * returns that component for the test to adjust.
 */
#include "tests/support/UiScene.h"

#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"

namespace wr::test {

UiScene UiScene::Make() {
    UiScene s;
    World& w = World::Get();
    s.root = w.CreateObject("UI Root");
    s.root->AddComponent<UIRoot>();
    s.cameraObject = w.CreateObject("Camera", &s.root->GetTransform());
    s.camera = s.cameraObject->AddComponent<Camera>();
    s.camera->depth = 10;
    s.camera->backgroundColor = Color::Black();
    s.cameraObject->AddComponent<UICamera>();
    s.atlas = Atlas::Load("common");
    return s;
}

UIPanel* UiScene::Panel(const std::string& name, int depth, SceneObject* parent) {
    SceneObject* o = World::Get().CreateObject(name, &(parent ? parent : root)->GetTransform());
    auto* p = o->AddComponent<UIPanel>();
    p->depth = depth;
    return p;
}

UISprite* UiScene::Sprite(const std::string& name, Vec2 pos, int w, int h, Color tint, int depth, SceneObject* parent) {
    SceneObject* o = World::Get().CreateObject(name, &(parent ? parent : root)->GetTransform());
    o->GetTransform().SetLocalPosition(Vec3(pos));
    auto* sp = o->AddComponent<UISprite>();
    // Each sprite shares the atlas loaded by Make and shows its "white" picture, so the tint
    // decides the colour.
    sp->atlas = AtlasRef(atlas);
    sp->spriteName = "white";
    sp->type = UISpriteType::Sliced;
    sp->width = w;
    sp->height = h;
    sp->color = tint;
    sp->depth = depth;
    return sp;
}

UISprite* UiScene::Button(const std::string& name, Vec2 pos, int w, int h, Color tint, int depth, SceneObject* parent) {
    UISprite* sp = Sprite(name, pos, w, h, tint, depth, parent);
    auto* box = sp->GetGameObject()->AddComponent<BoxCollider2D>();
    box->usedByPhysics = false;
    // The box is sized once, from the same w and h as the sprite.
    box->size = {static_cast<float>(w), static_cast<float>(h)};
    return sp;
}

Vec2 UiScene::Screen(Vec2 design) const {
    // Two steps: the root's transform takes design units to world space, then the camera takes
    // world space to pixels.
    return camera->WorldToScreenPoint(Vec3(root->GetTransform().TransformPoint(design))).GetXY();
}

}  // namespace wr::test
