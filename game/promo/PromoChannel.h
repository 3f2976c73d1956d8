#pragma once
// The one table from the build's store channel to the catalogue columns it reads: the grid size
// of random mode, the grid list of fixed mode, the store link a tap opens, the link a random-mode
// candidate needs, and the top panel's lists.

#include "game/app/App.h"
#include "game/promo/AdMessage.h"

namespace wr {

struct PromoChannel {
    int32_t AdMessage::*maxNum = nullptr;
    std::vector<int32_t> AdMessage::*gridList = nullptr;
    /// The link opened on a tap; null on the Apple channel, which opens none.
    std::string AdItemMessage::*itemLink = nullptr;
    /// The link a random-mode grid candidate must have.
    std::string AdItemMessage::*candidateLink = nullptr;
    std::string AdUnitMessage::*unitLink = nullptr;
    std::vector<int32_t> AdUnitMessage::*smartList = nullptr;
    std::vector<int32_t> AdUnitMessage::*fixedList = nullptr;

    /// The columns of a channel; null for a value outside the table.
    static const PromoChannel* For(ExportType channel);
    /// The columns of the running build's channel.
    static const PromoChannel* Current();
};

/// The language rule of every En/Cn pair: the Chinese member for Chinese (Simplified) only.
bool PromoUsesChinese();

}  // namespace wr
