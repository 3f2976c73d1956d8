/*
 * Builds the promotion view from the feed and the lists that AdButton left in AdView's static
 * fields, and hands control back to that button when it goes. Start suspends gestures and then
 * starts routines that place posters and grid cells one at a time; these test the shared Message
 * again after each wait, since it may be replaced or reset. The close button, the back key and the
 * loss of the scene all lead to ReleaseButton, which acts once. FixAdView separately sizes a panel
 * to the screen height less the title's.
 */
#include "game/promo/AdView.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISprite.h"
#include "game/app/App.h"
#include "game/app/MgrPrefab.h"
#include "game/audio/MgrAudio.h"
#include "game/promo/AdButton.h"
#include "game/promo/PosterMove.h"
#include "game/promo/PromoChannel.h"
#include "game/promo/PromoPicture.h"
#include "game/util/Detection.h"
#include "game/util/MgrTool.h"

#include <algorithm>

namespace wr {

WR_REGISTER_COMPONENT(AdView) {
    t.Field("_AdItem", &AdView::_AdItem)
        .Field("_AdPoster", &AdView::_AdPoster)
        .Field("_Close", &AdView::_Close)
        .Field("_MoveView", &AdView::_MoveView)
        .Field("_PosterMove", &AdView::_PosterMove)
        .Field("_Down", &AdView::_Down)
        .Field("_Root", &AdView::_Root)
        .Field("_BG", &AdView::_BG)
        .Field("posterSpacing", &AdView::posterSpacing)
        .Field("itemOrigin", &AdView::itemOrigin)
        .Field("itemCellSize", &AdView::itemCellSize);
}

WR_REGISTER_COMPONENT(FixAdView) { t.Field("m_TitleHeight", &FixAdView::m_TitleHeight); }

namespace {

int32_t OwnId() {
    App* app = App::Instance();
    return app ? app->_AppID : 0;
}

// 768 is used when there is no UIRoot above the component.
float ScreenHeightOf(const Component& c) {
    const UIRoot* root = c.GetComponentInParent<UIRoot>();
    return root ? root->ActiveHeight() : 768.0f;
}

}  // namespace

// Only the shared reference to the feed is dropped; a ShowNextAd still running holds its own. A
// button that has already fetched finds no feed at its next show, sets needFetch there and fetches
// at the show after that.
void AdView::ResetShared() {
    AdUrlRoot.clear();
    _MaxNum = 0;
    _PosterMaxNum = 0;
    Message.reset();
    RandomList.clear();
    RandomPosterList.clear();
}

float AdView::ScreenHeightUnits() const { return ScreenHeightOf(*this); }

void AdView::Start() {
    ViewBase::Start();
    // LetGo makes the matching ResumeGestures call.
    if (MgrTool* tool = App::Tool()) tool->SuspendGestures(true);
    if (SceneObject* move = _MoveView.Get()) {
        m_panel = move->GetComponent<UIPanel>();
        m_scroll = move->GetComponent<UIScrollView>();
    }
    if (SceneObject* posters = _PosterMove.Get()) m_posterMove = posters->GetComponent<PosterMove>();
    Detection::AdjustForWideScreen(_Close.Get(), DetectionType::AdClose);

    if (Message) {
        // In random mode AdButton has already drawn and shortened the lists. In fixed mode they
        // come from the feed itself, the grid through the channel's member pointer, or empty
        // without a channel.
        if (Message->Type != 0) {
            BuildPosters(RandomPosterList);
            StartRoutine(BuildItems(RandomList));
        } else {
            BuildPosters(Message->PosterList);
            const PromoChannel* channel = PromoChannel::Current();
            StartRoutine(BuildItems(channel ? (*Message).*(channel->gridList) : std::vector<int32_t>{}));
        }
    }

    if (SceneObject* close = _Close.Get()) {
        Ref<AdView> self(this);
        UIEventListener::Get(close).onClick = [self](SceneObject*) {
            if (AdView* view = self.Get()) view->OnClose();
        };
    }
    // This is also the place a short grid leaves it at: y is -767 for a height of 768. BuildItems
    // sets it again once the last row is known.
    if (SceneObject* down = _Down.Get()) down->GetTransform().SetLocalPosition({0, 1 - ScreenHeightUnits(), 0});
}

// Edits the caller's list in place, and that list is shared: RandomPosterList, or the feed's own
// PosterList, from which this app then stays removed for later shows.
void AdView::BuildPosters(std::vector<int32_t>& list) {
    Log::Info("poster{}", list.size());
    const int32_t own = OwnId();
    list.erase(std::remove(list.begin(), list.end(), own), list.end());
    if (Message && static_cast<int64_t>(list.size()) > Message->PosterNum) list.pop_back();
    StartRoutine(PlacePosters(list));
}

// Takes the ids by value, because the routine goes on after the call and the shared list may
// change while it waits.
Routine AdView::PlacePosters(std::vector<int32_t> ids) {
    const int32_t own = OwnId();
    int k = -1;
    for (int32_t id : ids) {
        if (id == own) continue;
        // Counted before the record is looked up, so an id without a record leaves its slot empty.
        ++k;
        if (!Message) co_return;
        // Index, not reference: the shared feed may be replaced while this waits.
        for (size_t i = 0; Message && i < Message->ADItemMessages.size(); ++i) {
            if (Message->ADItemMessages[i].AppID != id) continue;
            SceneObject* parent = _PosterMove.Get();
            auto prefab = _AdPoster.Get();
            SceneObject* poster = parent && prefab ? ObjectLoader::Instantiate(prefab, &parent->GetTransform()) : nullptr;
            if (!poster) co_return;
            if (AdPoster* p = poster->GetComponent<AdPoster>()) p->SetMessage(Message->ADItemMessages[i]);
            if (m_posterMove) m_posterMove->_PosterLists.emplace_back(poster);
            // Slots 0, -1, +1, -2, +2 ...
            int slot = (k + 1) / 2;
            // For k = 3 the slot is (3 + 1) / 2 = 2, made -2 because 3 is odd, so the poster sits
            // two spacings to the left.
            if (k % 2 != 0) slot = -slot;
            poster->GetTransform().SetLocalPosition({static_cast<float>(slot * posterSpacing), -145, 0});
            co_await Wait::Seconds(0.1);
        }
    }
}

Routine AdView::BuildItems(std::vector<int32_t> list) {
    const int32_t own = OwnId();
    int c = 0, row = 0;
    for (int32_t id : list) {
        if (id == own) continue;
        for (size_t i = 0; Message && i < Message->ADItemMessages.size(); ++i) {
            if (Message->ADItemMessages[i].AppID != id) continue;
            // c counts the cells made, not the ids, so an id without a record leaves no gap. The
            // eighth cell has c = 7, which gives column 1 and row 1: one cell width right of
            // itemOrigin and one cell height below it.
            const int column = c % 6;
            row = c / 6;
            SceneObject* parent = _MoveView.Get();
            auto prefab = _AdItem.Get();
            SceneObject* cell = parent && prefab ? ObjectLoader::Instantiate(prefab, &parent->GetTransform()) : nullptr;
            if (!cell) co_return;
            if (AdItem* item = cell->GetComponent<AdItem>()) item->SetMessage(Message->ADItemMessages[i]);
            cell->GetTransform().SetLocalPosition(
                itemOrigin + Vec3{static_cast<float>(column) * itemCellSize.x, -static_cast<float>(row) * itemCellSize.y, 0});
            ++c;
            co_await Wait::Seconds(0.06);
        }
    }
    if (SceneObject* down = _Down.Get()) {
        const float H = ScreenHeightUnits();
        // The end of the grid plus a margin of 10. With itemOrigin.y -100, cells 200 high and last
        // row 3, d is -100 - 800 - 10 = -910; a screen of 768 is shorter than 910, so y becomes
        // -909. With last row 1, d is -510 and y stays at -767.
        const float d = itemOrigin.y - static_cast<float>(row + 1) * itemCellSize.y - 10;
        down->GetTransform().SetLocalPosition({0, H < -d ? d + 1 : 1 - H, 0});
    }
}

void AdView::OnClose() {
    if (m_closing) return;  // a second tap while the first one closes
    m_closing = true;
    if (MgrAudio* audio = App::Audio()) audio->Play("button_press", false, 1, 1);
    MgrTool* tool = App::Tool();
    if (!tool) {
        CloseView();
        return;
    }
    tool->PressNudge(_Close.Get(), 0, false);
    Ref<AdView> self(this);
    // The view may be gone before the 0.5 s are over, for instance through the back key, so the
    // call holds a Ref.
    tool->DelayInvoke(
        0.5f,
        [self] {
            if (AdView* view = self.Get()) view->CloseView();
        },
        true);
}

void AdView::ReleaseButton() {
    AdButton* button = _AdButton.Get();
    // Cleared before use, so a second call does nothing, as when OnDestroy follows CloseView.
    // OnClick left the timer past showTime, so setting isShow is enough to begin a new cycle.
    _AdButton = nullptr;
    if (!button) return;
    if (button->_LoopShow)
        button->isShow = true;  // the cycle resumes
    else
        button->StartShowNextAd();
}

// Kept apart from CloseView so that the back key can share it.
void AdView::LetGo() {
    ReleaseButton();
    if (MgrTool* tool = App::Tool()) tool->ResumeGestures(true);
}

void AdView::CloseView() {
    LetGo();
    MgrPrefab::CloseView(GetGameObject());
}

// Does not call MgrPrefab::CloseView, because the back key's list does the closing itself.
void AdView::OnBackKeyClose() { LetGo(); }

void AdView::OnDestroy() {
    // Gone with its scene without being closed: the button must not stay paused for good.
    ReleaseButton();
}

// --- FixAdView -----------------------------------------------------------------------------------

FixAdView::FixAdView() {
    // Start does all the work, so the per-frame calls are switched off.
    wantsUpdate = false;
    wantsFixedUpdate = false;
    wantsLateUpdate = false;
}

void FixAdView::Start() {
    // The visible height in design units: the UI root fits the screen's height.
    const float h = ScreenHeightOf(*this);
    // With h 768 and a title of 68 the panel gets y = -384 - 34 = -418 and a height of 700.
    if (UIPanel* panel = GetComponent<UIPanel>()) panel->SetRect(0, -h / 2 - m_TitleHeight / 2, 2000, h - m_TitleHeight);
}

}  // namespace wr
