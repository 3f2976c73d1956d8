/*
 * Maps the build's store channel to pointers to members of the feed records, so a caller reads the
 * right column with record.*(channel->member) and needs no switch of its own. Free and paid builds
 * of one store share a table. The tables are constants that live as long as the program, so
 * callers may keep the returned pointer and must not free it.
 */
#include "game/promo/PromoChannel.h"

#include "game/app/MgrLanguage.h"

namespace wr {

namespace {

// The values are matched to the fields of PromoChannel by position. itemLink and candidateLink
// have the same type, so swapping them would still compile.
const PromoChannel kGoogle{&AdMessage::GoogleMaxNum,         &AdMessage::GoogleList,    &AdItemMessage::GoogleAdd,
                           &AdItemMessage::GoogleAdd,        &AdUnitMessage::GoogleAdd, &AdUnitMessage::GoogleSmartAdList,
                           &AdUnitMessage::GoogleFixedAdList};
const PromoChannel kAmazon{&AdMessage::AmazonMaxNum,         &AdMessage::AmazonList,    &AdItemMessage::AmazonAdd,
                           &AdItemMessage::AmazonAdd,        &AdUnitMessage::AmazonAdd, &AdUnitMessage::AmazonSmartAdList,
                           &AdUnitMessage::AmazonFixedAdList};
const PromoChannel kHuaWei{&AdMessage::HuaWeiMaxNum,         &AdMessage::HuaWeiList,    &AdItemMessage::HuaWeiAdd,
                           &AdItemMessage::HuaWeiAdd,        &AdUnitMessage::HuaWeiAdd, &AdUnitMessage::HuaWeiSmartAdList,
                           &AdUnitMessage::HuaWeiFixedAdList};
// The Apple channel opens no store link from the promotion screens.
const PromoChannel kApple{&AdMessage::AppMaxNum,
                          &AdMessage::AppleList,
                          nullptr,
                          &AdItemMessage::AppleAdd,
                          nullptr,
                          &AdUnitMessage::AppleSmartAdList,
                          &AdUnitMessage::AppleFixedAdList};

}  // namespace

const PromoChannel* PromoChannel::For(ExportType channel) {
    switch (channel) {
        case ExportType::GoogleFree:
        case ExportType::GooglePaid:
            return &kGoogle;
        case ExportType::AmazonFree:
        case ExportType::AmazonPaid:
            return &kAmazon;
        case ExportType::HuaWeiFree:
        case ExportType::HuaWeiPaid:
            return &kHuaWei;
        case ExportType::ApplePay:
            return &kApple;
    }
    // A value that matches no case ends up here, so callers test for null before using a column.
    return nullptr;
}

const PromoChannel* PromoChannel::Current() {
    App* app = App::Instance();
    // Before the app exists the answer is null, the same as for an unknown channel.
    return app ? For(app->_ExportType) : nullptr;
}

bool PromoUsesChinese() {
    MgrLanguage* language = App::Language();
    // Without a language manager the answer is false, which selects the English member.
    return language && language->CurrentLanguage() == LanguageType::Chinese;
}

}  // namespace wr
