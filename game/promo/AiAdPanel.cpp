/*
 * Fetches the AIAD feed, narrows it to the apps to advertise and fills three icons that slide in
 * and then shake in turn. Start runs AdTopShow, a chain of early exits: the slide-in is reached
 * only when a feed is held and exactly three records are picked. The picked IDs go through appIds
 * into UnitList, and each icon copies its record from there and loads its own picture. AdUrl is
 * static and has to be set before SetUnit runs, because the icons build their server address from
 * it.
 */
#include "game/promo/AiAdPanel.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Platform.h"
#include "engine/tween/TweenPosition.h"
#include "engine/ui/UIWidget.h"
#include "game/app/App.h"
#include "game/data/MgrData.h"
#include "game/parent/PrivacyView.h"
#include "game/promo/PromoChannel.h"
#include "game/util/Detection.h"
#include "game/util/MgrTool.h"

#include <algorithm>

namespace wr {

WR_REGISTER_COMPONENT(AiAdIcon) {}

WR_REGISTER_COMPONENT(AiAdPanel) {
    t.Field("_Ad", &AiAdPanel::_Ad)
        .Field("_Icons", &AiAdPanel::_Icons)
        .Field("_BG", &AiAdPanel::_BG)
        .Field("_TweenPosition", &AiAdPanel::_TweenPosition)
        .Field("UnitDis", &AiAdPanel::UnitDis);
}

namespace {

/// As many times as the list has entries, an entry at a random place moves to the front.
void Shuffle(std::vector<int32_t>& v) {
    // The size is the same after every erase and insert pair, so n holds for the whole loop. From
    // {1, 2, 3}, picking place 2 gives {3, 1, 2}. An empty list skips the loop and draws no
    // number.
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
        const auto at = v.begin() + Random::Range(0, static_cast<int>(v.size()));
        const int32_t id = *at;
        v.erase(at);
        v.insert(v.begin(), id);
    }
}

}  // namespace

// --- AiAdIcon ------------------------------------------------------------------------------------

void AiAdIcon::SetUnit(const AdUnitMessage& unit) {
    // The icon keeps its own copy, so later changes to UnitList do not reach it. An iconName of
    // "train" asks the server for AdUrl + "Texture/train.png", shown at 82 by 82.
    record = unit;
    m_bound = true;
    Load({record.iconName + ".png", "AIAD/Texture", AiAdPanel::AdUrl, 82, 82, true, true});
}

void AiAdIcon::Shake() {
    // The shaking starts on a timer and does not wait for the pictures, so an icon whose load is
    // late or has failed is passed over here.
    if (!HasPicture()) return;
    if (Animator* animator = GetComponent<Animator>()) animator->Play("Rotetion");
}

void AiAdIcon::OnClick() {
    if (!AcceptsTaps()) return;
    // unitLink is a pointer to a member of the record, so the channel picks which link is read. It
    // is null on the Apple channel, and OpenStoreLink accepts null.
    const PromoChannel* channel = PromoChannel::Current();
    OpenStoreLink(channel && channel->unitLink ? &(record.*(channel->unitLink)) : nullptr);
}

// --- AiAdPanel -----------------------------------------------------------------------------------

void AiAdPanel::Start() { StartRoutine(AdTopShow()); }

Routine AiAdPanel::AdTopShow() {
    // Comes ahead of every exit below, so the placement does not depend on the network or the
    // feed.
    Detection::IfWideScreen([this] {
        if (SceneObject* ad = _Ad.Get()) ad->GetTransform().SetLocalPosition({240, -61.1f, 0});
    });
    if (!Platform::IsNetworkReachable()) co_return;
    // Nothing leaves for the server before the privacy notice, where this device gets one, is accepted.
    if (PrivacyView::ConsentPending()) co_await Wait::Until([] { return !PrivacyView::ConsentPending(); });
    MgrData* data = App::Data();
    App* app = App::Instance();
    if (!data || !app) co_return;
    AdUrl = data->GetAdTopServerUrl();
    co_await Wait::Seconds(0.1);

    {
        auto req = data->PromoRequest(AdUrl + "AdTopConfig.json", false);
        co_await req->SendWebRequest();
        if (req->GetResult() == WebResult::Success) {
            // Read into a fresh object and stored only on success, so a half-read feed never ends
            // up in _AiAdMessage.
            auto message = std::make_shared<AiAdMessage>();
            std::string error;
            if (!AiAdMessage::Read(req->GetText(), *message, error, req->GetUrl())) {
                Log::Warning("{}", error);
                co_return;  // a feed that cannot be read ends the routine
            }
            _AiAdMessage = std::move(message);
        } else {
            Log::Warning("{}:{}", req->GetError(), req->GetUrl());
        }
        Log::Info("AIAD :{}", req->GetUrl());
    }
    // A failed request does not end the routine by itself: a feed already held in _AiAdMessage is
    // used again, and only without one does it stop here.
    if (!_AiAdMessage) co_return;
    AiAdMessage& feed = *_AiAdMessage;
    MaxNum = feed.MaxNum;
    // The feed gives each colour part as 0 to 255 and Color takes 0 to 1, so 51 becomes 0.2.
    if (SceneObject* bg = _BG.Get())
        if (UIWidget* picture = bg->GetComponent<UIWidget>())
            picture->color =
                Color{feed.BGColor.r / 255.0f, feed.BGColor.g / 255.0f, feed.BGColor.b / 255.0f, feed.BGColor.a / 255.0f};

    const int32_t own = app->_AppID;
    // The chosen list is the feed's own list, changed in place.
    if (feed._GeneralMode) {
        // Type 0 takes the smart list in random order, any other type the fixed list in its given
        // order. With own ID 7 and MaxNum 3, the fixed list {3, 7, 5, 9} yields {3, 5, 9}, while
        // {3, 7, 5} leaves two IDs and fails the size check below.
        std::vector<int32_t>& list = feed._GeneralAdType != 0 ? feed._GeneralFixedAdList : feed._GeneralSmartAdList;
        list.erase(std::remove(list.begin(), list.end(), own), list.end());
        if (feed._GeneralAdType == 0) Shuffle(list);
        appIds = list;
    } else if (const PromoChannel* channel = PromoChannel::Current()) {
        // Here the lists belong to this app's own record, and the first record with its ID
        // decides.
        for (AdUnitMessage& unit : feed.ADUnitMessages) {
            if (unit.AppID != own) continue;
            std::vector<int32_t>& list = unit.*(feed.Type != 0 ? channel->fixedList : channel->smartList);
            if (feed.Type == 0) Shuffle(list);
            appIds = list;  // this app's own ID stays: the list says what to show
            break;
        }
    }

    // Guards the indexing of appIds below. A MaxNum of 0 passes, but then the loop picks nothing
    // and the test for three records ends the routine.
    if (static_cast<int64_t>(appIds.size()) < MaxNum) co_return;
    UnitList.clear();
    // The outer loop runs over the IDs, so the records follow the order of the list and not that
    // of the feed. An ID without a record adds nothing, so UnitList can be shorter than MaxNum.
    for (int32_t i = 0; i < MaxNum; ++i)
        for (const AdUnitMessage& unit : feed.ADUnitMessages)
            if (unit.AppID == appIds[static_cast<size_t>(i)]) UnitList.push_back(unit);
    Log::Info("AIAD :{}", UnitList.size());

    if (UnitList.size() != 3) co_return;
    for (size_t i = 0; i < 3 && i < _Icons.size(); ++i)
        if (AiAdIcon* icon = _Icons[i].Get()) icon->SetUnit(UnitList[i]);
    if (MgrTool* tool = App::Tool()) {
        // The call comes 1.5 seconds later, when the panel may be gone, so it looks the panel up
        // through a Ref instead of using this.
        Ref<AiAdPanel> self(this);
        tool->DelayInvoke(1.5f, [self] {
            if (AiAdPanel* panel = self.Get()) panel->StartRoutine(panel->IE_ShakeAni());
        });
    }
    if (TweenPosition* tween = _TweenPosition.Get()) {
        tween->SetEnabled(true);
        tween->PlayForward();
    }
    // Set as the slide begins, not when it ends, and also when no tween is assigned.
    m_shown = true;
}

Routine AiAdPanel::IE_ShakeAni() {
    // With three icons a round takes 3 x 0.6 + 2 = 3.8 seconds. An empty reference still takes its
    // 0.6 seconds, and the closing wait keeps the loop from spinning when there are no icons.
    while (true) {
        for (const auto& ref : _Icons) {
            if (AiAdIcon* icon = ref.Get()) icon->Shake();
            co_await Wait::Seconds(0.6);
        }
        co_await Wait::Seconds(2);
    }
}

}  // namespace wr
