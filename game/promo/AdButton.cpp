/*
 * Chooses which other app to advertise, loads that app's picture onto a button and opens the
 * promotion view on a tap. ShowNextAd does the work as a routine: it fetches the feed when needed,
 * draws the random lists or reads the fixed one, and loads the picture from the cache or the
 * server. Feed and drawn lists go into static fields of AdView, so the view shows what the button
 * prepared. In loop mode Update starts ShowNextAd on a timer, and isShow pauses that cycle from
 * the tap until the view hands the button back. AdManager hosts the button across scene changes.
 */
#include "game/promo/AdButton.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Platform.h"
#include "engine/render/DownloadHandlerTexture.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenPosition.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UITexture.h"
#include "game/app/App.h"
#include "game/app/MgrPrefab.h"
#include "game/audio/MgrAudio.h"
#include "game/data/MgrData.h"
#include "game/parent/PrivacyView.h"
#include "game/promo/AdView.h"
#include "game/promo/PromoChannel.h"
#include "game/promo/PromoNames.h"
#include "game/util/Detection.h"
#include "game/util/MgrTool.h"

namespace wr {

// isShow, showTimer and needFetch are not registered: they are run state that the code sets
// itself.
WR_REGISTER_COMPONENT(AdButton) {
    t.Field("_Button", &AdButton::_Button)
        .Field("_Ad", &AdButton::_Ad)
        .Field("_Tween", &AdButton::_Tween)
        .Field("_UpAni", &AdButton::_UpAni)
        .Field("_DownAni", &AdButton::_DownAni)
        .Field("_LoopShow", &AdButton::_LoopShow)
        .Field("showTime", &AdButton::showTime);
}

WR_REGISTER_COMPONENT(AdManager) { t.Field("_AdButton", &AdManager::_AdButton); }

namespace {

// Without an App this is 0, which is also the AppID of a record that lacks the key, so such
// records are then filtered out as the own app.
int32_t OwnId() {
    App* app = App::Instance();
    return app ? app->_AppID : 0;
}

void Erase(std::vector<int32_t>& v, int32_t id) { v.erase(std::remove(v.begin(), v.end(), id), v.end()); }

/// Removes entries at random until at most `keep` remain, then `moves` times moves a random
/// entry to the front.
void Draw(std::vector<int32_t>& v, int32_t keep, int32_t moves) {
    while (static_cast<int64_t>(v.size()) > std::max(0, keep)) v.erase(v.begin() + Random::Range(0, static_cast<int>(v.size())));
    // These are random moves, not a full shuffle, and one entry may be picked twice. From {1, 2,
    // 3}, picking index 2 gives {3, 1, 2}, and then index 1 gives {1, 3, 2}.
    for (int32_t i = 0; i < moves && !v.empty(); ++i) {
        const auto at = v.begin() + Random::Range(0, static_cast<int>(v.size()));
        // The id is copied first because erase invalidates the iterator.
        const int32_t id = *at;
        v.erase(at);
        v.insert(v.begin(), id);
    }
}

}  // namespace

void AdButton::Start() {
    if (_LoopShow) {
        showTimer = showTime + 1;  // the first frame begins a cycle
        isShow = true;
    } else {
        // Without the loop there is one show now and one more each time the view releases the
        // button.
        StartShowNextAd();
    }
    AttachClick();
}

// The handler holds a Ref instead of a bare this, so a tap that arrives after the component is
// gone finds nothing to call. It is attached by Start and again by RebindClick, because OnClick
// clears it.
void AdButton::AttachClick() {
    if (SceneObject* button = _Button.Get()) {
        Ref<AdButton> self(this);
        UIEventListener::Get(button).onClick = [self](SceneObject*) {
            if (AdButton* b = self.Get()) b->OnClick();
        };
    }
}

void AdButton::Update() {
    // The cycle begins once the privacy notice, where this device gets one, has been accepted.
    if (!_LoopShow || !isShow || PrivacyView::ConsentPending()) return;
    // With showTime 5.6 the timer has to grow past 5.6 s. Start and OnClick set it to 6.6, so the
    // next frame that gets this far acts at once. While consent is pending or isShow is false the
    // timer stands still.
    if (showTimer > showTime) {
        showTimer = 0;
        if (TweenPosition* tween = _Tween.Get()) {
            tween->animationCurve = _DownAni;
            tween->PlayReverse();
        }
        if (MgrTool* tool = App::Tool()) {
            Ref<AdButton> self(this);
            // The next show starts 0.3 s after the slide-out begins. isShow is asked again because
            // a tap in between may have opened the view.
            tool->DelayInvoke(
                0.3f,
                [self] {
                    if (AdButton* b = self.Get(); b && b->isShow) b->StartShowNextAd();
                },
                true);
        }
    } else {
        showTimer += Time::GetDeltaTime();
    }
}

void AdButton::StartShowNextAd() { StartRoutine(ShowNextAd()); }

// Time passes at each co_await, so the shared AdView fields may change in between. The show ends
// without a picture when there is no network, no data manager, no feed or no app to choose.
Routine AdButton::ShowNextAd() {
    Detection::AdjustForWideScreen(_Ad.Get(), DetectionType::Ad);
    if (!Platform::IsNetworkReachable()) {
        // Offline the button removes its own object. Where that is the one AdManager made,
        // EnsureButton makes another when a screen with a manager is visited again.
        World::Get().Destroy(GetGameObject());
        Log::Info("show");
        co_return;
    }
    if (PrivacyView::ConsentPending()) co_await Wait::Until([] { return !PrivacyView::ConsentPending(); });
    MgrData* data = App::Data();
    if (!data) co_return;

    // needFetch falls only after a feed has been read, so a failed fetch is tried again at the
    // next show. A failed request, unlike an unreadable feed, carries on with the feed already in
    // AdView::Message, if there is one.
    if (needFetch) {
        data->AdServerUrlInto(AdView::AdUrlRoot);  // in place: the same text at every show
        co_await Wait::Seconds(0.1);
        auto req = data->PromoRequest(AdView::AdUrlRoot + "AdConfig.json", false);
        co_await req->SendWebRequest();
        if (req->GetResult() == WebResult::Success) {
            auto message = std::make_shared<AdMessage>();
            std::string error;
            if (!AdMessage::Read(req->GetText(), *message, error, req->GetUrl())) {
                Log::Warning("{}", error);
                Log::Info("{}", req->GetUrl());
                co_return;  // a feed that cannot be read ends the show
            }
            // The shared pointer is swapped for a new object, so a routine that still holds the
            // earlier feed keeps that one.
            AdView::Message = std::move(message);
            needFetch = false;
        } else {
            Log::Warning("{}:{}", req->GetError(), req->GetUrl());
        }
        Log::Info("{}", req->GetUrl());
    } else if (AdView::Message) {
        Log::Info("不在从服务器拉取，广告json已经缓存到本地。");
    } else {
        // The flag says fetched but the shared feed is gone, as after AdView::ResetShared. This
        // show ends just below and the next one fetches.
        needFetch = true;
    }
    if (!AdView::Message) co_return;
    // Held for this show: a later fetch may replace the shared feed while this one waits.
    const std::shared_ptr<AdMessage> message = AdView::Message;
    const int32_t own = OwnId();

    bool chosen = false;
    int32_t app = 0;
    if (message->Type != 0) {
        AdView::_PosterMaxNum = message->PosterNum;
        // With a PosterNum below 4 no app is chosen, and the shared lists keep what an earlier
        // show put there.
        if (AdView::_PosterMaxNum >= 4) {
            std::vector<int32_t> posters;
            for (const AdItemMessage& r : message->ADItemMessages)
                if (r.RandomAdPoster) posters.push_back(r.AppID);
            Erase(posters, own);
            // With PosterNum 4 and six candidates, two are dropped at random and then four random
            // picks go to the front. The first entry becomes the button's app, the whole list the
            // view's posters.
            Draw(posters, AdView::_PosterMaxNum, AdView::_PosterMaxNum);
            AdView::RandomPosterList = posters;
            if (!posters.empty()) {
                chosen = true;
                app = posters.front();
            }
            const PromoChannel* channel = PromoChannel::Current();
            // The channel supplies member pointers, one to its maximum in the feed and one to its
            // link in each record. An app without a link for this channel cannot enter the grid,
            // and without a channel the grid is empty.
            AdView::_MaxNum = channel ? (*message).*(channel->maxNum) : 0;
            std::vector<int32_t> grid;
            for (const AdItemMessage& r : message->ADItemMessages)
                if (r.RandomAd && channel && !(r.*(channel->candidateLink)).empty()) grid.push_back(r.AppID);
            Erase(grid, own);
            Log::Info("{}", grid.size());
            Draw(grid, AdView::_MaxNum, AdView::_MaxNum);
            AdView::RandomList = grid;
        }
    } else {
        // Fixed mode takes the first poster, or the second when the first is this app: with own id
        // 7, {7, 12} gives 12 and {7} gives none.
        const auto& list = message->PosterList;
        if (!list.empty() && list[0] != own) {
            chosen = true;
            app = list[0];
        } else if (list.size() > 1) {
            chosen = true;
            app = list[1];
        }
    }

    if (chosen) {
        const bool chinese = PromoUsesChinese();
        for (size_t i = 0; i < message->ADItemMessages.size(); ++i) {
            const AdItemMessage& r = message->ADItemMessages[i];
            if (r.AppID != app) continue;
            const std::string file = (chinese ? r.TitleButtonTexNameCn : r.TitleButtonTexNameEn) + ".png";
            std::string reason;
            // The name comes from the feed and ends up in a cache path and a URL, so a refused one
            // is skipped. An empty field leaves just ".png", hence the check for a stem.
            if (PromoNames::HasEmptyStem(file) || !PromoNames::IsSafe(file, reason)) {
                Log::Warning("promotion picture name refused ({}): {:?}", reason.empty() ? "no name" : reason,
                             file.substr(0, 80));
                continue;
            }
            const std::string folder = data->LocalCachaUrl + "AD/Texture";
            std::shared_ptr<Texture> texture;
            // The cached copy when there is one; a damaged one goes and the server's is asked for.
            for (bool cached = MgrData::CacheHolds(folder, file);; cached = false) {
                const std::string url = cached ? data->LocalDownloadUrl + "AD/Texture/" + PromoNames::SaveName(file)
                                               : AdView::AdUrlRoot + "Texture/" + file;
                Log::Info("{}", url);
                auto req = data->PromoRequest(url, /*picture=*/true);
                co_await req->SendWebRequest();
                texture = DownloadHandlerTexture::GetContent(*req);
                if (texture) break;
                Log::Warning("{}", req->GetError());
                // There are at most two passes: a cached file that gave no texture and was dropped
                // leads to one request to the server, and a failure there ends the loop.
                if (!cached || !MgrData::DropDamaged(*req, folder, file)) break;
            }
            if (!texture) continue;
            if (SceneObject* button = _Button.Get())
                if (UITexture* picture = button->GetComponent<UITexture>()) picture->SetTexture(texture);
            m_shownApp = app;
            TweenPosition* tween = _Tween.Get();
            // Without the loop the tween keeps its own curve. In loop mode isShow is asked again,
            // since the view may have opened while the picture loaded, and sliding in now would
            // undo the slide-out that OnClick started.
            if (tween && !_LoopShow) {
                tween->SetEnabled(true);
                tween->PlayForward();
            } else if (tween && isShow) {
                tween->SetEnabled(true);
                tween->animationCurve = _UpAni;
                tween->PlayForward();
            }
        }
    }
    Log::Info("show");
}

void AdButton::OnClick() {
    // The handler is cleared at once and comes back 0.3 s later, so repeated taps within that time
    // do nothing.
    if (SceneObject* button = _Button.Get()) UIEventListener::Get(button).onClick = nullptr;
    if (MgrAudio* audio = App::Audio()) audio->Play("button_press", false, 1, 1);
    if (Platform::IsNetworkReachable() && OpenAdView()) {
        if (TweenPosition* tween = _Tween.Get()) tween->PlayReverse();
        if (_LoopShow) {
            // Pauses the loop and primes the timer, so the first Update after the view sets isShow
            // again begins a cycle without waiting out showTime.
            showTimer = showTime + 1;
            isShow = false;
        }
    }
    StartRoutine(RebindClick());
}

AdView* AdButton::OpenAdView() {
    // At the scene's top level, on the back key's list of views.
    MgrPrefab* prefab = App::Prefab();
    SceneObject* view = prefab ? prefab->OpenViewAtTop(AdView::kPath) : nullptr;
    AdView* adView = view ? view->GetComponent<AdView>() : nullptr;
    if (!adView) {
        Log::Error("{}: the promotion view cannot be opened", AdView::kPath);
        if (view) MgrPrefab::CloseView(view);
        return nullptr;
    }
    // Through this link the view resumes the loop, or starts the next show, when it goes.
    adView->_AdButton = this;
    return adView;
}

Routine AdButton::RebindClick() {
    co_await Wait::Seconds(0.3);
    AttachClick();
}

// --- AdManager -----------------------------------------------------------------------------------

AdManager::AdManager() {
    wantsUpdate = false;
    wantsFixedUpdate = false;
    wantsLateUpdate = false;
}

void AdManager::Start() {
    // A screen visited again brings its own manager: the one kept from before stays, makes its
    // button again if the button went, and the newcomer leaves.
    if (AdManager* live = s_live.Get(); live && live != this) {
        live->EnsureButton();
        World::Get().Destroy(GetGameObject());
        return;
    }
    s_live = this;
    // The button is created under this object and so stays with it across scenes.
    World::Get().DontDestroyOnLoad(GetGameObject());
    EnsureButton();
}

void AdManager::EnsureButton() {
    // A Ref reads empty once its object is destroyed, so this makes the button the first time and
    // again after it went, but not a second one beside it.
    if (m_instance) return;
    if (!_AdButton.IsSet()) return;
    m_instance = ObjectLoader::Instantiate(_AdButton.Get(), &GetTransform());
}

}  // namespace wr
