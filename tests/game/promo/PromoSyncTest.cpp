// The promotion sync against the sample promotion server over HTTPS on loopback: first launch,
// versions, missing pictures, and every fault a server or a network can produce.

#include "engine/net/WebRequest.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/PictureProbe.h"
#include "game/app/App.h"
#include "game/data/MgrData.h"
#include "tests/game/promo/PromoFixtures.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace wr {
namespace {

namespace fs = std::filesystem;
using test::PromoRun;
using test::PromoRunConfig;

// Runs the AD and AIAD syncs of the app against a server started with each PromoRun and judges
// them from outside: by log lines, by the requests the server counted, by the files in the data
// folder and by the two lists of missing pictures kept in the prefs. A pass reads the feed,
// compares it with the cached copy, fetches pictures and then replaces the cached feed, so most
// tests run one pass to fill the cache, change one side and run another. Tests that edit the
// server's feeds or pictures work on a copy of the sample and delete it at the end. Runs given the
// same data folder stand for later launches of one installation.
const char* kAdKey = "ADMissingTexturePathCollection";
const char* kAiAdKey = "AIADMissingTexturePathCollection";

// Six apps with three pictures each make the 18 names the tests count on. Only the button name
// carries the language: "en" gives button_bath_en.png, while icon_bath.png and poster_bath.jpg are
// the same for both languages. The list is sorted because it is compared as a whole vector, where
// order matters.
std::vector<std::string> SampleAdPictures(const char* language) {
    std::vector<std::string> out;
    for (const char* app : {"bath", "dino", "garden", "rocket", "sub", "train"}) {
        out.push_back(std::string("button_") + app + "_" + language + ".png");
        out.push_back(std::string("icon_") + app + ".png");
        out.push_back(std::string("poster_") + app + ".jpg");
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Kept in alphabetical order for the same whole-vector comparison with the cached files.
const std::vector<std::string> kSampleTopIcons = {"top_bath.png", "top_dino.png", "top_sub.png", "top_train.png"};

TEST(PromoSync, FirstLaunchCachesEveryFlaggedPictureAndBothFeedsThenALaterLaunchFetchesNone) {
    PromoRunConfig cfg;
    cfg.autoSync = true;  // the root starts both syncs, as on a phone's first launch
    PromoRun run(cfg);
    ASSERT_TRUE(run.server->running());
    // Both syncs are under way at once, so the wait needs both completion lines. Stopping at the
    // first would let the checks below run while the other pass is still writing.
    ASSERT_TRUE(run.RunUntil(
        [&] { return run.h->LogContains("LoadAdTextureComplete耗时") && run.h->LogContains("LoadAiAdTextureComplete耗时"); }));
    // Exactly one start line for each feed shows that the root started each sync once and that
    // neither ran twice.
    EXPECT_EQ(run.h->CountLog("-------------------------------------------LoadAdTextureComplete:开始缓存"), 1);
    EXPECT_EQ(run.h->CountLog("---------------------------------------------------LoadAiAdTextureComplete:开始缓存"), 1);
    EXPECT_TRUE(run.h->LogContains("AD/AdConfig 不存在，需要创建新的文件"));
    EXPECT_TRUE(run.h->LogContains("AD/Texture文件夹不存在，需要创建新的文件夹"));
    // The first pass compares the server copy with itself: every flagged picture is a supplement.
    EXPECT_EQ(run.h->CountLog("[补充下载]"), 18);
    // A forced download needs a server version above the cached one. Here both sides are the same
    // copy, so the versions are equal and only missing files are fetched.
    EXPECT_EQ(run.h->CountLog("[覆盖下载]"), 0);
    EXPECT_TRUE(run.h->LogContains("需要下载的文件数量：18"));
    EXPECT_TRUE(run.h->LogContains("AIAD Download count : 4"));

    // Comparing the full list also catches a file too many, which a check for each expected name
    // would miss.
    EXPECT_EQ(run.Cached("AD/Texture"), SampleAdPictures("en"));
    EXPECT_EQ(run.Cached("AIAD/Texture"), kSampleTopIcons) << "the four apps of this app's fixed list";
    // The cached feed has to equal the served one byte for byte, so it is compared as text and not
    // as parsed JSON.
    EXPECT_EQ(run.CachedFeed("AD/AdConfig.json"), test::ReadFile(std::string(WR_PROMO_SAMPLE_DIR) + "/ad2/AdConfig.json"));
    EXPECT_EQ(run.CachedFeed("AIAD/AdTopConfig.json"),
              test::ReadFile(std::string(WR_PROMO_SAMPLE_DIR) + "/adtop/AdTopConfig.json"));
    // A right name does not prove a right picture, so each cached file is read back and must be
    // recognised as an image.
    for (const auto& name : run.Cached("AD/Texture")) {
        PictureProbe p;
        std::string err;
        EXPECT_TRUE(PictureProbe::Read(test::ReadFile(run.DataDir() + "/AD/Texture/" + name), p, err)) << name << ": " << err;
    }
    EXPECT_TRUE(run.Missing(kAdKey).empty());
    EXPECT_TRUE(run.Missing(kAiAdKey).empty());
    EXPECT_EQ(run.StrayFiles(), std::vector<std::string>{});
    // This app's own record (1001) has no flagged pictures and was never asked for.
    EXPECT_EQ(run.server->CountRequests("/ad2/Texture/.png"), 0);

    // A later launch finds everything current: no picture is fetched again.
    const int pictureRequests = run.server->CountRequests("/Texture/");
    // The request count was taken just before this, and "/Texture/" matches the picture paths of
    // both feeds. Any picture fetched after the relaunch would raise it.
    run.Relaunch();
    // The wait below looks for the same completion lines as the first launch printed. Lines left
    // in the log could end it before the second passes are done.
    run.h->ClearLog();
    run.RunUntil(
        [&] { return run.h->LogContains("LoadAdTextureComplete耗时") && run.h->LogContains("LoadAiAdTextureComplete耗时"); });
    EXPECT_TRUE(run.h->LogContains("需要下载的文件数量：0"));
    EXPECT_TRUE(run.h->LogContains("AIAD Download count : 0"));
    // Seven records compare equal, one more than the six apps with pictures, so a record without
    // pictures is compared too.
    EXPECT_EQ(run.h->CountLog("server/local 1 : 1"), 7);
    EXPECT_EQ(run.server->CountRequests("/Texture/"), pictureRequests);
}

TEST(PromoSync, ChinesePicksTheChineseButtonsAndTheAppleChannelItsCountryHost) {
    PromoRunConfig cfg;
    // The language is set before the run is built. It changes the six button names to the "_cn"
    // ending and leaves the icons and posters as they are.
    cfg.language = "zh_CN";
    PromoRun run(cfg);
    ASSERT_TRUE(run.RunAdSync());
    EXPECT_EQ(run.Cached("AD/Texture"), SampleAdPictures("cn"));

    // Host table: each channel its own setting; the Apple channel by country code.
    MgrData* d = App::Data();
    d->PromoHostUS1 = "us1";
    d->PromoHostUS2 = "us2";
    d->PromoHostUS3 = "us3";
    d->PromoHostCN1 = "cn1";
    d->PromoHostCN2 = "cn2";
    struct Case {
        ExportType channel;
        const char* country;
        const char* host;
    };
    // The country counts for the Apple channel alone: GooglePaid with "CN" still gets us1. The
    // code is matched with its case, so ApplePay with "CN" gets cn1 but with "cn" falls back to
    // us2.
    const Case cases[] = {
        {ExportType::GoogleFree, "", "us1"}, {ExportType::GooglePaid, "CN", "us1"}, {ExportType::AmazonFree, "", "us3"},
        {ExportType::AmazonPaid, "", "us3"}, {ExportType::HuaWeiFree, "", "cn2"},   {ExportType::HuaWeiPaid, "", "cn2"},
        {ExportType::ApplePay, "", "us2"},   {ExportType::ApplePay, "CN", "cn1"},   {ExportType::ApplePay, "cn", "us2"}};
    for (const Case& c : cases) {
        App::Instance()->_ExportType = c.channel;
        App::Instance()->_CountryCode = c.country;
        EXPECT_EQ(d->GetAdServerUrl(), std::string("https://") + c.host + "/ad2/") << EnumName(c.channel) << c.country;
        EXPECT_EQ(d->GetAdTopServerUrl(), std::string("https://") + c.host + "/adtop/") << EnumName(c.channel) << c.country;
    }
    // A value outside the table yields an empty address for both feeds instead of one with an
    // empty host.
    App::Instance()->_ExportType = static_cast<ExportType>(99);
    EXPECT_EQ(d->GetAdServerUrl(), "");
    EXPECT_EQ(d->GetAdTopServerUrl(), "");
}

TEST(PromoSync, VersionsDecideWhatIsFetchedAgain) {
    // The feeds are edited below, so the server reads from a private copy and the shared sample
    // stays unchanged for the other tests.
    const std::string root = test::CopySample();
    PromoRunConfig cfg;
    cfg.server.root = root;
    PromoRun run(cfg);
    // These first passes store the feeds with the old versions. Without a cached copy to compare
    // with, a raised version could not be told from a first download.
    ASSERT_TRUE(run.RunAdSync());
    ASSERT_TRUE(run.RunAiAdSync());
    ASSERT_EQ(run.Cached("AD/Texture").size(), 18u);

    // Raised: every flagged picture of the app again, present or not. Equal: only the missing.
    test::EditJson(root + "/ad2/AdConfig.json", [](nlohmann::json& j) {
        for (auto& r : j["ADItemMessages"])
            if (r["AppID"] == 1003) r["Version"] = 2;
    });
    // In this feed 1005 is the record of top_dino.png, so its icon should come again although the
    // file is still there.
    test::EditJson(root + "/adtop/AdTopConfig.json", [](nlohmann::json& j) {
        for (auto& r : j["ADUnitMessages"])
            if (r["AppID"] == 1005) r["Version"] = 2;
    });
    // The removed files belong to apps whose versions stay equal. Only the check for missing files
    // can bring them back, which keeps the two reasons for a download apart.
    fs::remove(run.DataDir() + "/AD/Texture/icon_dino.png");
    fs::remove(run.DataDir() + "/AIAD/Texture/top_bath.png");
    // The first pass has already asked for this poster, so the later check looks for one request
    // more and not for a total of one.
    const int trainBefore = run.server->CountRequests("/ad2/Texture/poster_train.jpg");
    run.h->ClearLog();
    ASSERT_TRUE(run.RunAdSync());
    ASSERT_TRUE(run.RunAiAdSync());
    // A raised app is logged in one line with all three names, while a missing picture gets a line
    // of its own. That is why each kind is counted once below.
    EXPECT_TRUE(run.h->LogContains("[覆盖下载]button_train_en.png|icon_train.png|poster_train.jpg"));
    EXPECT_EQ(run.h->CountLog("[覆盖下载]"), 1);
    EXPECT_EQ(run.h->CountLog("[补充下载]"), 1);
    EXPECT_TRUE(run.h->LogContains("[补充下载]_iconTexName : " + run.DataDir() + "/AD/Texture/icon_dino.png"));
    // Three pictures of the raised app 1003 and the one missing icon make four.
    EXPECT_TRUE(run.h->LogContains("需要下载的文件数量：4"));
    EXPECT_EQ(run.server->CountRequests("/ad2/Texture/poster_train.jpg"), trainBefore + 1);
    EXPECT_TRUE(run.h->LogContains("AIAD覆盖/新增下载top_dino.png")) << "raised";
    EXPECT_TRUE(run.h->LogContains("AIAD覆盖/新增下载top_bath.png")) << "missing";
    EXPECT_TRUE(run.h->LogContains("AIAD Download count : 2"));
    EXPECT_EQ(run.Cached("AD/Texture").size(), 18u);
    EXPECT_EQ(run.Cached("AIAD/Texture"), kSampleTopIcons);
    // The cached copy is now the raised one, so the next pass fetches nothing.
    run.h->ClearLog();
    ASSERT_TRUE(run.RunAdSync());
    EXPECT_TRUE(run.h->LogContains("需要下载的文件数量：0"));

    // Two cached records with one id: an older one is passed over, a later current one decides.
    test::EditJson(run.DataDir() + "/AD/AdConfig.json", [](nlohmann::json& j) {
        nlohmann::json items = nlohmann::json::array();
        for (auto& r : j["ADItemMessages"]) {
            if (r["AppID"] == 1003) {
                // The copy goes in just before the current record, so the comparison meets version
                // 0 first and version 2 second. A new array is built because adding to the one
                // being looped over would upset the loop.
                nlohmann::json old = r;
                old["Version"] = 0;
                items.push_back(old);
            }
            items.push_back(r);
        }
        j["ADItemMessages"] = items;
    });
    // One missing poster makes the deciding record visible: the current one leads to a single
    // supplement, the old one would lead to all three pictures being fetched again.
    fs::remove(run.DataDir() + "/AD/Texture/poster_train.jpg");
    run.h->ClearLog();
    ASSERT_TRUE(run.RunAdSync());
    // Both comparisons are logged, first against the old record and then against the current one,
    // so the search did not stop at the first matching id.
    EXPECT_TRUE(run.h->LogContains("server/local 2 : 0"));
    EXPECT_TRUE(run.h->LogContains("server/local 2 : 2"));
    EXPECT_EQ(run.h->CountLog("[覆盖下载]"), 0);
    EXPECT_TRUE(run.h->LogContains("[补充下载]_bigAdTexName : " + run.DataDir() + "/AD/Texture/poster_train.jpg"));
    EXPECT_TRUE(run.h->LogContains("需要下载的文件数量：1"));

    // A lower server version than the cached one counts as current.
    test::EditJson(root + "/ad2/AdConfig.json", [](nlohmann::json& j) {
        for (auto& r : j["ADItemMessages"]) r["Version"] = 0;
    });
    // The pass above has stored the server's feed again, with 2 for app 1003 and no duplicate.
    // Every server version is now 0, below its cached one, and all files are present, so nothing
    // is left to fetch.
    run.h->ClearLog();
    ASSERT_TRUE(run.RunAdSync());
    EXPECT_TRUE(run.h->LogContains("需要下载的文件数量：0"));
    fs::remove_all(root);
}

TEST(PromoSync, FailedPicturesAreRememberedAndRetriedAtTheNextSync) {
    const std::string root = test::CopySample();
    // Ask for pictures by names that share endings, and one with a cache-busting query.
    test::EditJson(root + "/ad2/AdConfig.json", [](nlohmann::json& j) {
        for (auto& r : j["ADItemMessages"])
            if (r["AppID"] == 1004) r["BigAdTexName"] = "poster_rocket.jpg?t=17";  // file "poster_rocket.jpg?t=17.jpg"
    });
    // The copied file has a name that ends in "icon_train.png". Its success must not strike the
    // failed icon_train.png off the list, which would happen if entries were matched by their
    // endings.
    fs::copy_file(root + "/ad2/Texture/icon_train.png", root + "/ad2/Texture/xicon_train.png");
    test::EditJson(root + "/ad2/AdConfig.json", [](nlohmann::json& j) {
        for (auto& r : j["ADItemMessages"])
            if (r["AppID"] == 1006) r["IconAdTexName"] = "xicon_train";
    });
    const std::string data = test::MakeTempDir("wr-promo-data");
    PromoRunConfig cfg;
    cfg.server.root = root;
    cfg.dataDir = data;
    // Each entry is a path and the fault served for it. The query is no part of the path, so the
    // poster_rocket.jpg entry also hits the request for "poster_rocket.jpg?t=17.jpg".
    cfg.server.faults = {"ad2/Texture/icon_train.png=404",       "ad2/Texture/poster_dino.jpg=500",
                         "ad2/Texture/poster_bath.jpg=truncate", "ad2/Texture/button_sub_en.png=notimage",
                         "ad2/Texture/poster_rocket.jpg=404",    "adtop/Texture/top_sub.png=stall"};
    // Held by pointer so that the first launch can be ended and a second one started on the same
    // data folder within the test.
    auto run = std::make_unique<PromoRun>(cfg);
    ASSERT_TRUE(run->RunAdSync());
    ASSERT_TRUE(run->RunAiAdSync());
    // The list keeps the name as it was requested, query included, because the retry has to ask
    // for exactly the same thing.
    const std::vector<std::string> missing = {"icon_train.png", "poster_dino.jpg", "poster_bath.jpg", "button_sub_en.png",
                                              "poster_rocket.jpg?t=17.jpg"};
    auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    // Both sides are sorted, as the order in which the pictures fail is not what is tested.
    EXPECT_EQ(sorted(run->Missing(kAdKey)), sorted(missing));
    EXPECT_EQ(run->Missing(kAiAdKey), std::vector<std::string>{"top_sub.png"});
    for (const auto& name : missing) EXPECT_FALSE(fs::exists(run->DataDir() + "/AD/Texture/" + name)) << name;
    EXPECT_FALSE(fs::exists(run->DataDir() + "/AD/Texture/poster_rocket.jpg"));
    EXPECT_TRUE(fs::exists(run->DataDir() + "/AD/Texture/xicon_train.png"));
    // Five of the 18 wanted files failed, which leaves 13. A partly received or unreadable picture
    // must not be among them.
    EXPECT_EQ(run->Cached("AD/Texture").size(), 18u - 5u);
    EXPECT_EQ(run->server->CountRequests("/ad2/Texture/poster_rocket.jpg?t=17.jpg"), 1) << "requested with its query";
    // The pass goes on and replaces the cached feed all the same.
    EXPECT_EQ(run->CachedFeed("AD/AdConfig.json"), test::ReadFile(root + "/ad2/AdConfig.json"));

    // The next launch, with a server that behaves: the missing ones come first and leave the lists.
    cfg.server.faults.clear();
    // The old run must be gone before the new one is built. Assigning straight away would
    // construct the second launch while the first was still alive on the same folder.
    run.reset();
    run = std::make_unique<PromoRun>(cfg);
    ASSERT_TRUE(run->RunAdSync());
    ASSERT_TRUE(run->RunAiAdSync());
    EXPECT_TRUE(run->Missing(kAdKey).empty());
    EXPECT_TRUE(run->Missing(kAiAdKey).empty());
    // The retries run before the comparison and are not part of this number. By then the files are
    // there and the cached feed is equal, so the count is zero.
    EXPECT_TRUE(run->h->LogContains("需要下载的文件数量：0"));
    EXPECT_TRUE(fs::exists(data + "/AD/Texture/icon_train.png"));
    EXPECT_TRUE(fs::exists(data + "/AD/Texture/poster_rocket.jpg")) << "saved under the part before the query";
    EXPECT_EQ(run->Cached("AD/Texture").size(), 18u) << "xicon_train in place of icon_garden";
    EXPECT_EQ(run->Cached("AIAD/Texture"), kSampleTopIcons);
    // The run is ended before the folders it works in are deleted.
    run.reset();
    fs::remove_all(data);
    fs::remove_all(root);
}

TEST(PromoSync, NamesThatCouldLeaveTheCacheAreNeverRequestedWrittenOrRemembered) {
    const std::string root = test::CopySample();
    // The length is passed for the name with an embedded zero, since a plain literal would end at
    // "nul" and become a harmless name.
    const std::vector<std::string> bad = {"../escape",           "/abs", "a\\b",   "C:drive", std::string("nul\0x", 5),
                                          std::string(300, 'n'), "..",   "sub/dir"};
    test::EditJson(root + "/ad2/AdConfig.json", [&](nlohmann::json& j) {
        auto& items = j["ADItemMessages"];
        // Each bad name gets its own record with an id from 5000 to 5007 and stands in all three
        // picture fields, so every field is tested with every name.
        for (size_t i = 0; i < bad.size(); ++i) {
            nlohmann::json r = items[1];
            r["AppID"] = 5000 + static_cast<int>(i);
            r["IconAdTexName"] = bad[i];
            r["BigAdTexName"] = bad[i];
            r["TitleButtonTexNameEn"] = bad[i];
            items.push_back(r);
        }
        // An empty stem is skipped without a word.
        items[2]["IconAdTexName"] = "";
    });
    test::EditJson(root + "/adtop/AdTopConfig.json", [&](nlohmann::json& j) {
        for (auto& u : j["ADUnitMessages"])
            if (u["AppID"] == 1003) u["iconName"] = "../../../../tmp/escape";
    });
    PromoRunConfig cfg;
    cfg.server.root = root;
    PromoRun run(cfg);
    // Stale entries of an older run that would leave the folder are dropped, not retried.
    PrefStore::SetString(kAdKey, "../old.png|/etc/x.png|.png|icon_dino.png|");
    // Of the four stale entries only icon_dino.png can be fetched. The list must be empty after
    // the pass, with that one retried and the others dropped.
    ASSERT_TRUE(run.RunAdSync());
    ASSERT_TRUE(run.RunAiAdSync());
    EXPECT_TRUE(run.Missing(kAdKey).empty());
    EXPECT_TRUE(run.Missing(kAiAdKey).empty());
    EXPECT_EQ(run.StrayFiles(), std::vector<std::string>{});
    // Looking at every path the server saw proves that the names were stopped before the request
    // and not merely before the write.
    for (const auto& path : run.server->RequestedPaths()) {
        EXPECT_EQ(path.find(".."), std::string::npos) << path;
        EXPECT_EQ(path.find("abs"), std::string::npos) << path;
        EXPECT_EQ(path.find("drive"), std::string::npos) << path;
        EXPECT_EQ(path.find("nnnnnnnnnn"), std::string::npos) << path;
        EXPECT_EQ(path.find("/ad2/Texture/.png"), std::string::npos) << path;
    }
    // Six of the eight names have a stem; "../escape" and ".." have none and are skipped silently.
    EXPECT_EQ(run.h->CountLog("promotion picture name refused"), 6 * 3 + 1);
    EXPECT_FALSE(fs::exists("/tmp/escape.png"));
    // The normal 18 less the one icon whose name was emptied. The eight added records bring no
    // file at all.
    EXPECT_EQ(run.Cached("AD/Texture").size(), 17u) << "the emptied icon is simply not there";
    fs::remove_all(root);
}

// A feed that cannot be had or read ends the pass: the cache of an earlier pass stays as it
// was, the lists too, and nothing is written anywhere.
TEST(PromoSync, EveryFeedFaultEndsThePassAndLeavesTheCacheAsItWas) {
    // The faults are served by a running server. The three flags cover what lies outside a reply:
    // no listener on the port, a server that never speaks and a certificate the app does not
    // trust.
    struct Case {
        const char* what;
        std::vector<std::string> faults;
        bool refused = false;
        bool silent = false;
        bool unknownCA = false;
    };
    // The pattern matches the feed files of both syncs but no picture. The pictures therefore stay
    // available, and the absence of requests for them shows that the pass stopped at the feed.
    const Case cases[] = {
        {"connection refused", {}, true},
        {"accepts and never answers", {}, false, true},
        {"answers nothing after the request (stall)", {"*/*Config.json=hang"}},
        {"headers, then silence", {"*/*Config.json=stall"}},
        {"404", {"*/*Config.json=404"}},
        {"500", {"*/*Config.json=500"}},
        {"truncated body", {"*/*Config.json=truncate"}},
        {"invalid JSON", {"*/*Config.json=badjson"}},
        {"a top-level array", {"*/*Config.json=array"}},
        {"a feed of 50 MB", {"*/*Config.json=huge"}},
        {"redirect to file://", {"*/*Config.json=redirect-file"}},
        {"redirect down to http", {"*/*Config.json=redirect-http"}},
        {"certificate from an unknown authority", {}, false, false, true},
    };
    // An earlier pass left a cache.
    const std::string data = test::MakeTempDir("wr-promo-data");
    {
        // This run lives in its own block, so it has ended before the cases open the same data
        // folder.
        PromoRunConfig cfg;
        cfg.dataDir = data;
        PromoRun first(cfg);
        ASSERT_TRUE(first.RunAdSync());
        ASSERT_TRUE(first.RunAiAdSync());
        // Set after the passes, so the entry is still waiting when the cases start. A pass that
        // got as far as its retries would ask for gone.png and show up in the request count.
        PrefStore::SetString(kAdKey, "gone.png|");
    }
    const std::string adFeed = test::ReadFile(data + "/AD/AdConfig.json");
    const std::string topFeed = test::ReadFile(data + "/AIAD/AdTopConfig.json");
    // All cases share one data folder and nothing is restored between them, so damage done by one
    // case is also seen by those after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PromoRunConfig cfg;
        cfg.dataDir = data;
        cfg.server.faults = c.faults;
        cfg.server.silent = c.silent;
        cfg.trustCA = !c.unknownCA;
        if (c.refused) {
            const std::string host = "127.0.0.1:" + std::to_string(test::UnusedPort());
            // All three hosts are pointed at the unused port, so the case holds whichever of them
            // the channel picks.
            for (const char* s : {"MgrData.PromoHostUS1", "MgrData.PromoHostUS2", "MgrData.PromoHostUS3"})
                cfg.sets.emplace_back(s, host);
        }
        PromoRun run(cfg);
        // Started by hand to keep the handles, which lets the test look at the routines while they
        // wait.
        const RoutineHandle ad = App::Data()->StartRoutine(App::Data()->SyncAdCache());
        const RoutineHandle top = App::Data()->StartRoutine(App::Data()->SyncAiAdCache());
        // The frames go on while the requests wait: no frame blocks on the network.
        run.h->RunFrames(20);
        // Only these cases are sure to be pending after 20 frames. The others may already have had
        // their answer by then, so nothing is claimed for them.
        if (c.silent || (!c.faults.empty() && c.faults[0].find("=hang") != std::string::npos)) {
            EXPECT_TRUE(RoutineScheduler::Instance().IsRunning(ad)) << "still waiting, and the frames still run";
        }
        // Even a server that never answers must let both routines end, so this wait also proves
        // that the requests give up by themselves.
        ASSERT_TRUE(run.RunUntil(
            [&] { return !RoutineScheduler::Instance().IsRunning(ad) && !RoutineScheduler::Instance().IsRunning(top); }));
        EXPECT_EQ(test::ReadFile(data + "/AD/AdConfig.json"), adFeed);
        EXPECT_EQ(test::ReadFile(data + "/AIAD/AdTopConfig.json"), topFeed);
        EXPECT_EQ(run.Cached("AD/Texture").size(), 18u);
        EXPECT_EQ(run.Missing(kAdKey), std::vector<std::string>{"gone.png"}) << "not even the retries ran";
        EXPECT_EQ(run.StrayFiles(), std::vector<std::string>{});
        EXPECT_FALSE(run.h->LogContains("需要下载的文件数量"));
        EXPECT_EQ(run.server->CountRequests("/Texture/"), 0);
    }
    fs::remove_all(data);
}

TEST(PromoSync, PictureLimitsAndNoNetworkAtAll) {
    const std::string root = test::CopySample();
    // A picture of 9 MB is over the 8 MB limit; a plain text file is no picture.
    test::WriteFile(root + "/ad2/Texture/poster_sub.jpg", std::string(9 << 20, '\xff'));
    test::WriteFile(root + "/ad2/Texture/icon_sub.png", "not a picture at all");
    PromoRunConfig cfg;
    cfg.server.root = root;
    PromoRun run(cfg);
    ASSERT_TRUE(run.RunAdSync(60));
    // One picture is too large and one has the wrong content, and both end up on the same list as
    // a failed download would.
    auto missing = run.Missing(kAdKey);
    std::sort(missing.begin(), missing.end());
    EXPECT_EQ(missing, (std::vector<std::string>{"icon_sub.png", "poster_sub.jpg"}));
    EXPECT_TRUE(run.h->LogContains("larger than the limit"));
    EXPECT_TRUE(run.h->LogContains("neither a PNG nor a JPEG"));

    // Without a network nothing at all happens: no request, no log, no change.
    Platform::SetInternetReachability(NetworkReachability::NotReachable);
    run.h->ClearLog();
    // Taken after the pass that did have a network, so the later comparison sees only requests
    // made without one.
    const size_t requests = run.server->RequestedPaths().size();
    ASSERT_TRUE(run.RunAdSync());
    ASSERT_TRUE(run.RunAiAdSync());
    EXPECT_EQ(run.server->RequestedPaths().size(), requests);
    EXPECT_FALSE(run.h->LogContains("开始缓存"));
    fs::remove_all(root);
}

TEST(PromoSync, AnUnreadableCachedCopyIsReplacedByThePass) {
    PromoRun run;
    ASSERT_TRUE(Files::CreateDirectories(run.DataDir() + "/AD/Texture"));
    ASSERT_TRUE(Files::CreateDirectories(run.DataDir() + "/AIAD/Texture"));
    // Two different ways to be unusable: this text breaks off and does not parse, while the one
    // below is valid JSON with an array where an object is expected.
    test::WriteFile(run.DataDir() + "/AD/AdConfig.json", "{\"Type\": ");
    test::WriteFile(run.DataDir() + "/AIAD/AdTopConfig.json", "[]");
    // A temporary that a killed write left behind goes too.
    test::WriteFile(run.DataDir() + "/AD/Texture/.icon_dino.png.part-1-0", "half");
    ASSERT_TRUE(run.RunAdSync());
    ASSERT_TRUE(run.RunAiAdSync());
    // The AD pass only retries, then replaces; the AIAD pass takes every wanted unit as new.
    EXPECT_TRUE(run.h->LogContains("需要下载的文件数量：0"));
    EXPECT_TRUE(run.h->LogContains("AIAD Download count : 4"));
    EXPECT_EQ(run.CachedFeed("AD/AdConfig.json"), test::ReadFile(std::string(WR_PROMO_SAMPLE_DIR) + "/ad2/AdConfig.json"));
    EXPECT_EQ(run.CachedFeed("AIAD/AdTopConfig.json"),
              test::ReadFile(std::string(WR_PROMO_SAMPLE_DIR) + "/adtop/AdTopConfig.json"));
    // No picture was wanted and none was on the missing list, so the folder stays empty and the
    // leftover temporary is gone as well.
    EXPECT_EQ(run.Cached("AD/Texture"), std::vector<std::string>{});
    EXPECT_EQ(run.Cached("AIAD/Texture"), kSampleTopIcons);
}

}  // namespace
}  // namespace wr
