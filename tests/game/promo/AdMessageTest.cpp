/*
 * Feeds JSON text and hand-built records to the promotion feed's readers and string helpers, with
 * no server and no scene. The two Read functions take the text, an output record and an error
 * string; a good read is checked through the mapped fields, a failed one through the error text
 * and an untouched record. The remaining tests cover what works on those records: the member
 * pointers by which a channel picks its columns, the rules for picture names that become cache
 * files, and the "|"-separated list of missing pictures. The tests share no variables, so they do
 * not depend on their order.
 */
#include "game/promo/AdMessage.h"

#include "game/promo/PromoChannel.h"
#include "game/promo/PromoNames.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

TEST(AdMessage, MapsEveryKeyAndKeepsDefaultsForAbsentOnes) {
    // Besides ordinary values the text holds unknown keys at two levels, an explicit null, an
    // empty list and an empty record. None of these may make the read fail.
    const char* text = R"({
        "Type": 1, "BGColor": {"r": 255, "g": 246, "b": 224, "a": 128}, "PosterNum": 4,
        "AppMaxNum": 1, "GoogleMaxNum": 2, "AmazonMaxNum": 3, "HuaWeiMaxNum": 4, "OthersMaxNum": 5,
        "PosterList": [1003, 1002], "GoogleList": [7], "AppleList": [], "AmazonList": [-1, 2147483647],
        "Unlisted": {"ignored": [1, 2]},
        "ADItemMessages": [
          {"AppID": 1003, "SortID": 2, "Version": 9, "RandomAd": true, "RandomAdPoster": false,
           "IconChineseName": "小小火车", "IconEnglishName": "Tiny Trains", "GoogleAdd": "https://g/1003",
           "TitleButtonTexNameEn": "button_train_en", "BigAdTexName": "poster_train", "IconAdTexName": "",
           "BigAdTexHeightCn": 268, "Extra": "ignored", "AmazonAdd": null},
          {}
        ]})";
    AdMessage m;
    std::string err;
    ASSERT_TRUE(AdMessage::Read(text, m, err)) << err;
    EXPECT_EQ(m.Type, 1);
    EXPECT_EQ(m.BGColor, (Rgba{255, 246, 224, 128}));
    EXPECT_EQ(m.PosterNum, 4);
    // The limits in the text are 1 to 5, so the sum is 15; a single one left at its default of 0
    // would lower it.
    EXPECT_EQ(m.AppMaxNum + m.GoogleMaxNum + m.AmazonMaxNum + m.HuaWeiMaxNum + m.OthersMaxNum, 15);
    EXPECT_EQ(m.PosterList, (std::vector<int32_t>{1003, 1002}));
    // List entries may take the whole int32 range, and a negative ID is not refused here.
    EXPECT_EQ(m.AmazonList, (std::vector<int32_t>{-1, 2147483647}));
    EXPECT_TRUE(m.HuaWeiList.empty());
    ASSERT_EQ(m.ADItemMessages.size(), 2u);
    const AdItemMessage& a = m.ADItemMessages[0];
    EXPECT_EQ(a.AppID, 1003);
    EXPECT_EQ(a.Version, 9);
    EXPECT_TRUE(a.RandomAd);
    EXPECT_FALSE(a.RandomAdPoster);
    EXPECT_EQ(a.IconChineseName, "小小火车");
    EXPECT_EQ(a.TitleButtonTexNameEn, "button_train_en");
    EXPECT_EQ(a.TitleButtonTexNameCn, "");
    EXPECT_EQ(a.AmazonAdd, "") << "null reads as absent";
    EXPECT_EQ(a.BigAdTexHeightCn, 268);
    // The empty record still makes an entry, with AppID 0 and empty strings, so an index in the
    // list matches the index in the text.
    EXPECT_EQ(m.ADItemMessages[1].AppID, 0);
    // An empty texture name plus the extension gives a bare ".png", the form HasEmptyStem
    // recognises further down.
    EXPECT_EQ(m.ADItemMessages[1].IconAdTexName + ".png", ".png");

    // Only Type and the records: every count 0, every list empty.
    AdMessage bare;
    ASSERT_TRUE(AdMessage::Read(R"({"Type": 0, "ADItemMessages": [{"AppID": 5}]})", bare, err)) << err;
    EXPECT_EQ(bare.PosterNum + bare.GoogleMaxNum + bare.AppMaxNum, 0);
    EXPECT_TRUE(bare.PosterList.empty() && bare.GoogleList.empty() && bare.AppleList.empty());
    EXPECT_EQ(bare.BGColor, Rgba{});
    ASSERT_EQ(bare.ADItemMessages.size(), 1u);
}

TEST(AdMessage, TopFeedMapsUnitsAndTheirLists) {
    AiAdMessage m;
    std::string err;
    ASSERT_TRUE(AiAdMessage::Read(R"({"Type": 0, "MaxNum": 3, "_GeneralMode": true, "_GeneralAdType": 2,
        "_GeneralFixedAdList": [1, 2], "BGColor": {"r": 10, "a": 255},
        "ADUnitMessages": [{"AppID": 1001, "iconName": "top_a", "GoogleFixedAdList": [3, 4, 5], "HuaWeiSmartAdList": [6],
                            "Icon": "not read from the file"}]})",
                                  m, err))
        << err;
    EXPECT_EQ(m.MaxNum, 3);
    EXPECT_TRUE(m._GeneralMode);
    EXPECT_EQ(m._GeneralAdType, 2);
    EXPECT_EQ(m._GeneralFixedAdList, (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(m._GeneralSmartAdList.empty());
    // Colour parts are read one by one: g and b are absent, so {"r": 10, "a": 255} becomes 10, 0,
    // 0, 255.
    EXPECT_EQ(m.BGColor, (Rgba{10, 0, 0, 255}));
    ASSERT_EQ(m.ADUnitMessages.size(), 1u);
    EXPECT_EQ(m.ADUnitMessages[0].GoogleFixedAdList, (std::vector<int32_t>{3, 4, 5}));
    EXPECT_EQ(m.ADUnitMessages[0].HuaWeiSmartAdList, (std::vector<int32_t>{6}));
    // The text has a string under this key, yet the pointer stays null: the field is not mapped
    // from JSON.
    EXPECT_EQ(m.ADUnitMessages[0].Icon, nullptr);
}

TEST(AdMessage, WrongValuesAreMappingErrorsThatNameTheField) {
    struct Case {
        const char* text;
        const char* inReason;
    };
    // The cases go from text that does not parse, through roots of the wrong type, to single
    // fields. The number cases sit just outside their range: 2147483648 and -2147483649 for int32,
    // 256 and -1 for a colour part. Inside a list the reason must carry the index, counted from 0.
    const Case cases[] = {
        {"", "not JSON"},
        {"{\"Type\": 0, ", "not JSON"},
        {"[1, 2, 3]", "an array"},
        {"\"AdConfig\"", "a string"},
        {"null", "null"},
        {R"({"Type": "0"})", "Type: expected an integer"},
        {R"({"Type": 1.5})", "Type: expected an integer"},
        {R"({"Type": 2147483648})", "Type"},
        {R"({"Type": -2147483649})", "Type"},
        {R"({"PosterList": [1, "2"]})", "PosterList[1]"},
        {R"({"PosterList": 5})", "PosterList: expected an array"},
        {R"({"BGColor": "#ffffff"})", "BGColor: expected an object"},
        {R"({"BGColor": {"r": 256}})", "BGColor.r"},
        {R"({"BGColor": {"g": -1}})", "BGColor.g"},
        {R"({"ADItemMessages": {"AppID": 1}})", "ADItemMessages: expected an array"},
        {R"({"ADItemMessages": [{"AppID": 1}, 7]})", "ADItemMessages[1]: expected an object"},
        {R"({"ADItemMessages": [{"RandomAd": 1}]})", "ADItemMessages[0].RandomAd"},
        {R"({"ADItemMessages": [{"GoogleAdd": ["x"]}]})", "ADItemMessages[0].GoogleAdd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        AdMessage m;
        // No case contains 77, so finding it afterwards shows that nothing was written, not even
        // the 0 that stands before the cut in the second text.
        m.Type = 77;
        std::string err;
        EXPECT_FALSE(AdMessage::Read(c.text, m, err, "AdConfig.json"));
        EXPECT_NE(err.find(c.inReason), std::string::npos) << err;
        EXPECT_EQ(m.Type, 77) << "a failed read leaves the record as it was";
    }
    AiAdMessage top;
    std::string err;
    EXPECT_FALSE(AiAdMessage::Read(R"({"ADUnitMessages": [{"GoogleSmartAdList": [true]}]})", top, err));
    // The path names both levels: the first unit, then the first entry of its list.
    EXPECT_NE(err.find("ADUnitMessages[0].GoogleSmartAdList[0]"), std::string::npos) << err;
    EXPECT_FALSE(AiAdMessage::Read(R"({"_GeneralMode": "yes"})", top, err));
}

TEST(PromoChannel, EachChannelReadsItsOwnColumns) {
    AdMessage m;
    // Each limit and each link gets its own value, so a channel that read a neighbour's column
    // would give a wrong number or letter.
    m.GoogleMaxNum = 1;
    m.AmazonMaxNum = 2;
    m.HuaWeiMaxNum = 3;
    m.AppMaxNum = 4;
    AdItemMessage item;
    item.GoogleAdd = "g";
    item.AmazonAdd = "a";
    item.HuaWeiAdd = "h";
    item.AppleAdd = "i";
    struct Case {
        ExportType channel;
        int32_t maxNum;
        const char* link;
    };
    const Case cases[] = {{ExportType::GoogleFree, 1, "g"},  {ExportType::GooglePaid, 1, "g"}, {ExportType::AmazonFree, 2, "a"},
                          {ExportType::AmazonPaid, 2, "a"},  {ExportType::HuaWeiFree, 3, "h"}, {ExportType::HuaWeiPaid, 3, "h"},
                          {ExportType::ApplePay, 4, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.channel));
        const PromoChannel* ch = PromoChannel::For(c.channel);
        ASSERT_NE(ch, nullptr);
        // maxNum and the link fields are pointers to members, applied to the feed or the record at
        // hand. A null itemLink must not be applied, hence the branch below.
        EXPECT_EQ(m.*(ch->maxNum), c.maxNum);
        if (c.link)
            EXPECT_EQ(item.*(ch->itemLink), c.link);
        else
            EXPECT_EQ(ch->itemLink, nullptr) << "the Apple channel opens no link";
        // candidateLink is set for all seven channels. For ApplePay it reads "i", although that
        // channel has no itemLink to open.
        EXPECT_EQ(item.*(ch->candidateLink), c.link ? c.link : "i");
    }
    // A value without an entry gives null and not some default channel.
    EXPECT_EQ(PromoChannel::For(static_cast<ExportType>(42)), nullptr);
}

TEST(PromoNames, RefusesNamesThatCouldLeaveTheCacheFolder) {
    struct Case {
        std::string name;
        bool safe;
    };
    // Length is counted with the extension: 196 + 4 = 200 characters pass, 201 do not. Two dots in
    // a row are refused even inside a name. The name with the NUL is built with its length of 8,
    // since a plain literal would end at the NUL and test only "nul".
    const Case cases[] = {
        {"icon_train.png", true},
        {"poster_train.jpg?t=1700000000", true},
        {"?t=1.png", false},
        {"名字.png", true},
        {"../evil.png", false},
        {"..", false},
        {"a..b.png", false},
        {"/abs.png", false},
        {"dir/x.png", false},
        {"a\\b.png", false},
        {"C:x.png", false},
        {"x.png:stream", false},
        {std::string("nul\0.png", 8), false},
        {"tab\t.png", false},
        {"bar|.png", false},
        {std::string(196, 'n') + ".png", true},
        {std::string(197, 'n') + ".png", false},
        {std::string(296, 'n') + ".png", false},
        {"", false},
    };
    for (const Case& c : cases) {
        std::string reason;
        // The name is cut to 40 characters to keep the long cases readable in a failure message.
        EXPECT_EQ(PromoNames::IsSafe(c.name, reason), c.safe) << c.name.substr(0, 40) << " " << reason;
    }
    EXPECT_TRUE(PromoNames::HasEmptyStem(".png"));
    EXPECT_TRUE(PromoNames::HasEmptyStem(""));
    EXPECT_FALSE(PromoNames::HasEmptyStem("a.png"));
    EXPECT_EQ(PromoNames::SaveName("poster.jpg?t=123"), "poster.jpg");
    EXPECT_EQ(PromoNames::SaveName("poster.jpg?v=1"), "poster.jpg?v=1") << "only a \"?t=\" query is cut";
}

TEST(MissingList, EqualEntriesOnlyInStoredOrder) {
    // Each WithAdded call sets this flag anew: true when the entry was appended, false when an
    // equal one was there already.
    bool added = false;
    std::string v = MissingList::WithAdded("", "b.png", added);
    EXPECT_TRUE(added);
    v = MissingList::WithAdded(v, "ab.png", added);
    // "b.png" is also the tail of "ab.png", but what counts is the equal first entry: the list
    // comes back unchanged.
    v = MissingList::WithAdded(v, "b.png", added);
    EXPECT_FALSE(added);
    EXPECT_EQ(v, "b.png|ab.png|");
    // A name that is only part of a stored entry is a new entry; removing takes the equal one only.
    v = MissingList::WithAdded(v, "a", added);
    EXPECT_TRUE(added);
    EXPECT_EQ(MissingList::WithRemoved(v, "b.png"), "ab.png|a|");
    // "png" ends the first two entries but equals none, so nothing is removed.
    EXPECT_EQ(MissingList::WithRemoved(v, "png"), v);
    // Empty parts between separators are dropped, so doubled or leading separators do no harm.
    EXPECT_EQ(MissingList::Split("||x||y|"), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(MissingList::Split(""), std::vector<std::string>{});
    // A stored value cut short keeps its last entry whole.
    EXPECT_EQ(MissingList::WithAdded("a.png|b.png", "c.png", added), "a.png|b.png|c.png|");
}

}  // namespace
}  // namespace wr
