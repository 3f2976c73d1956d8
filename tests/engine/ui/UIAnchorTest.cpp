/*
 * Anchors one object under the UI root for each side in the table and compares its local position
 * with the expected corner, first at 1024 x 768 and then at twice the width. A single harness and
 * UI scene serve all the cases, so each pass has to set the first screen size again and destroy
 * its object before the next one starts.
 */
#include "engine/ui/UIAnchor.h"

#include "engine/scene/World.h"
#include "tests/support/Harness.h"
#include "tests/support/UiScene.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

using test::Harness;
using test::HarnessConfig;
using test::UiScene;

TEST(UIAnchor, FollowsItsSideOfTheScreenWhateverTheScreensWidth) {
    struct Case {
        AnchorSide side;
        Vec2 atFourByThree;  // design units under the root, at 1024 x 768
    };
    const Case cases[] = {{AnchorSide::TopRight, {512, 384}},
                          {AnchorSide::TopLeft, {-512, 384}},
                          {AnchorSide::Top, {0, 384}},
                          {AnchorSide::BottomRight, {512, -384}},
                          {AnchorSide::Center, {0, 0}}};
    Harness h;
    UiScene ui = UiScene::Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.side));
        h.SetScreenSize(1024, 768);
        SceneObject* o = World::Get().CreateObject("Anchor", &ui.root->GetTransform());
        o->AddComponent<UIAnchor>()->side = c.side;
        h.RunFrames(1);
        EXPECT_NEAR(o->GetTransform().GetLocalPosition().x, c.atFourByThree.x, 0.5f);
        EXPECT_NEAR(o->GetTransform().GetLocalPosition().y, c.atFourByThree.y, 0.5f);
        // Twice as wide: the sides move out with the edge, the height stays 768 units.
        h.SetScreenSize(2048, 768);
        h.RunFrames(2);
        // TopRight goes from x 512 to 1024 and TopLeft from -512 to -1024, while Top and Center
        // stay at 0.
        EXPECT_NEAR(o->GetTransform().GetLocalPosition().x, c.atFourByThree.x * 2, 0.5f);
        EXPECT_NEAR(o->GetTransform().GetLocalPosition().y, c.atFourByThree.y, 0.5f);
        World::Get().DestroyImmediate(o);
    }
}

}  // namespace
}  // namespace wr
