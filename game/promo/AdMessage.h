#pragma once
// The two promotion catalogues as records. The field names are the JSON keys; a key that is
// absent keeps the field's default (0, false, empty), a list that is absent reads empty, keys not
// listed here are ignored. A value of the wrong type, a top-level value that is not an object or
// text that is not JSON is a mapping error: Read returns false with a reason naming the field.
// An explicit null counts as absent.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wr {

class Texture;

/// Which of the two feeds: AD ("AdConfig.json") or AIAD ("AdTopConfig.json").
enum class PromoKind { AD, AIAD };

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

/// One promoted app of the AD feed.
struct AdItemMessage {
    int32_t AppID = 0;
    int32_t SortID = 0;
    int32_t Version = 0;
    bool RandomAd = false;
    bool RandomAdPoster = false;
    std::string IconChineseName;
    std::string IconEnglishName;
    std::string AppleAdd;
    std::string GoogleAdd;
    std::string AmazonAdd;
    std::string HuaWeiAdd;
    std::string OthersAdd;
    std::string TitleButtonTexNameEn;
    std::string TitleButtonTexNameCn;
    std::string BigAdTexName;
    std::string IconAdTexName;
    int32_t BigAdTexHeightEn = 0;
    int32_t BigAdTexHeightCn = 0;
    int32_t IconAdTexHeightEn = 0;
    int32_t IconAdTexHeightCn = 0;
};

/// The root of "AdConfig.json".
struct AdMessage {
    int32_t Type = 0;  ///< 0 fixed mode, anything else random mode
    Rgba BGColor;
    int32_t PosterNum = 0;
    int32_t AppMaxNum = 0;
    int32_t GoogleMaxNum = 0;
    int32_t AmazonMaxNum = 0;
    int32_t HuaWeiMaxNum = 0;
    int32_t OthersMaxNum = 0;
    std::vector<int32_t> PosterList;
    std::vector<int32_t> GoogleList;
    std::vector<int32_t> AppleList;
    std::vector<int32_t> AmazonList;
    std::vector<int32_t> HuaWeiList;
    std::vector<int32_t> OthersList;
    std::vector<AdItemMessage> ADItemMessages;

    /// Maps the text of a feed file; `what` names it in the reason.
    static bool Read(std::string_view text, AdMessage& out, std::string& error, std::string_view what = "AdConfig.json");
};

/// One app of the AIAD feed.
struct AdUnitMessage {
    int32_t AppID = 0;
    int32_t SortID = 0;
    int32_t Version = 0;
    std::string ChineseName;
    std::string EnglishName;
    std::string AppleAdd;
    std::string GoogleAdd;
    std::string AmazonAdd;
    std::string HuaWeiAdd;
    std::string iconName;
    std::shared_ptr<Texture> Icon;  ///< in-memory slot, never read from the file
    std::vector<int32_t> AppleSmartAdList;
    std::vector<int32_t> AppleFixedAdList;
    std::vector<int32_t> GoogleSmartAdList;
    std::vector<int32_t> GoogleFixedAdList;
    std::vector<int32_t> AmazonSmartAdList;
    std::vector<int32_t> AmazonFixedAdList;
    std::vector<int32_t> HuaWeiSmartAdList;
    std::vector<int32_t> HuaWeiFixedAdList;
};

/// The root of "AdTopConfig.json".
struct AiAdMessage {
    int32_t Type = 0;  ///< 0 the smart (shuffled) list, anything else the fixed list
    Rgba BGColor;
    int32_t MaxNum = 0;
    bool _GeneralMode = false;
    int32_t _GeneralAdType = 0;
    std::vector<int32_t> _GeneralFixedAdList;
    std::vector<int32_t> _GeneralSmartAdList;
    std::vector<AdUnitMessage> ADUnitMessages;

    static bool Read(std::string_view text, AiAdMessage& out, std::string& error, std::string_view what = "AdTopConfig.json");
};

}  // namespace wr
