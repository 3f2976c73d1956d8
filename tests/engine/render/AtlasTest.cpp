// Atlases read from the resources folder: a broken picture is read once and reported once, however
// many sprites use it, and whatever is wrong with it is an error.

#include "engine/scene/SceneManager.h"
#include "tests/support/Harness.h"
#include "tests/support/TempResources.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace wr::test {
namespace {

/// A scene with a camera, a UI root and `count` sprites of the atlas "broken".
std::string SpritesOfBrokenAtlas(int count) {
    nlohmann::json sprites = nlohmann::json::array();
    for (int i = 0; i < count; ++i)
        sprites.push_back({{"name", "S" + std::to_string(i)},
                           {"components", {{{"type", "UISprite"}, {"atlas", "broken"}, {"spriteName", "a"}, {"width", 10}}}}});
    nlohmann::json scene = {{"objects",
                             {{{"name", "Camera"}, {"components", {{{"type", "Camera"}, {"orthographicSize", 1}}}}},
                              {{"name", "UI Root"}, {"components", {{{"type", "UIRoot"}}}}, {"children", sprites}}}}};
    return scene.dump();
}

TEST(Atlas, ABrokenPictureIsReadOnceAndReportedOnceAsAnError) {
    struct Case {
        const char* name;
        bool exists;
        std::string bytes;
        const char* said;
    };
    const Case cases[] = {
        {"empty", true, "", "is empty"},
        {"missing", false, "", "is missing"},
        {"not a picture", true, "these bytes are no PNG", "not a picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempResources res;
        res.Write("Atlases/broken.atlas.json",
                  R"({"image": "broken.png", "size": [64, 64], "sprites": {"a": {"rect": [0, 0, 8, 8]}}})");
        if (c.exists) res.Write("Atlases/broken.png", c.bytes);
        res.Write("Scenes/many.scene.json", SpritesOfBrokenAtlas(24));
        HarnessConfig cfg;
        cfg.resourcesDir = res.dir;
        Harness h(cfg);
        for (int load = 0; load < 2; ++load) {  // a second scene load does not read it again either
            SceneManager::LoadScene("many");
            h.RunFrames(2);
        }
        int lines = 0;
        for (const LogEntry& e : h.Logs())
            if (e.text.find("broken.png") != std::string::npos) {
                ++lines;
                EXPECT_EQ(e.level, LogLevel::Error) << e.text;
                EXPECT_NE(e.text.find(c.said), std::string::npos) << e.text;
            }
        EXPECT_EQ(lines, 1);
        EXPECT_EQ(h.CountLog("atlas \"Atlases/broken\" not found"), 0) << "it is there, only broken";
    }
}

}  // namespace
}  // namespace wr::test
