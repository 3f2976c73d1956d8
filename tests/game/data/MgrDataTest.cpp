/*
 * Checks that level progress lives in PrefStore while the state of a run lives only in memory.
 * Reading or writing IsLevelPassed by index goes straight to the store under the key that PrefKeys
 * gives, so it outlasts a restart that puts CurrentCar and EP_EndFlag back to their defaults. The
 * last test pins the cache paths and the vehicle table.
 */
#include "game/data/MgrData.h"

#include "engine/platform/Platform.h"
#include "game/app/App.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

using test::Harness;

TEST(MgrData, ProgressKeysAndValues) {
    Harness h;
    MgrData* d = App::Data();
    EXPECT_EQ(PrefKeys::LevelPassedKey(3), "LevelPassed3");
    EXPECT_EQ(PrefKeys::LevelPassedKey(10), "LevelPassed10");
    EXPECT_FALSE(d->IsLevelPassed[3]);
    d->IsLevelPassed[10] = true;
    EXPECT_EQ(PrefStore::GetInt("LevelPassed10", 0), 1);
    EXPECT_FALSE(PrefStore::HasKey("LevelPassed1"));
    EXPECT_FALSE(PrefStore::HasKey("LevelPassed010"));
    EXPECT_TRUE(d->IsLevelPassed[10]);
    d->IsLevelPassed[10] = true;  // writing the same value again is harmless
    EXPECT_TRUE(d->IsLevelPassed[10]);
    d->IsLevelPassed[10] = false;
    // The fallback of 9 proves that false is stored as a real 0: had the key been removed, 9 would
    // come back.
    EXPECT_EQ(PrefStore::GetInt("LevelPassed10", 9), 0);
    EXPECT_FALSE(d->IsLevelPassed[10]);
    // Any stored value but exactly 1 reads as not passed; the store is read at every access.
    for (int32_t v : {2, -1, 0, 100}) {
        PrefStore::SetInt("LevelPassed3", v);
        EXPECT_FALSE(d->IsLevelPassed[3]) << v;
    }
    PrefStore::SetInt("LevelPassed3", 1);
    EXPECT_TRUE(d->IsLevelPassed[3]);
}

TEST(MgrData, ProgressSurvivesARestartButRunStateDoesNot) {
    Harness h;
    App::Data()->IsLevelPassed[5] = true;
    App::Data()->CurrentCar = 5;
    App::Data()->EP_EndFlag = true;
    h.Restart();
    // Fetched again, because the restart replaces the state that an earlier pointer led to.
    MgrData* d = App::Data();
    EXPECT_TRUE(d->IsLevelPassed[5]);
    EXPECT_FALSE(d->IsLevelPassed[4]);
    EXPECT_EQ(d->CurrentCar, 0);
    EXPECT_FALSE(d->EP_EndFlag);
}

TEST(MgrData, CacheLocationsAndVehicleTable) {
    Harness h;
    MgrData* d = App::Data();
    EXPECT_EQ(d->LocalCachaUrl, h.DataDir() + "/");
    EXPECT_EQ(d->LocalDownloadUrl, "file://" + h.DataDir() + "/");
    EXPECT_EQ(MgrData::separator, '|');
    ASSERT_EQ(d->CarNames.size(), 18u);
    ASSERT_EQ(d->SceneID.size(), 18u);
    EXPECT_EQ(d->SceneNames, (std::vector<std::string>{"e_city", "e_dongxue", "e_hill", "e_road"}));
    for (size_t i = 0; i < 18; ++i) {
        EXPECT_GE(d->SceneID[i], 1);
        EXPECT_LE(d->SceneID[i], 4);
        EXPECT_FALSE(d->LevelSceneOf(static_cast<int>(i)).empty());
    }
    // 18 is the first index past the table and -1 lies before it; both give an empty name instead
    // of reading outside the list.
    EXPECT_EQ(d->LevelSceneOf(18), "");
    EXPECT_EQ(d->LevelSceneOf(-1), "");
    EXPECT_TRUE(d->isCachaAD);
}

}  // namespace
}  // namespace wr
