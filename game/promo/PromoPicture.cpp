/*
 * Loads a promotion picture from the cache or the server and turns a tap on it into a store link.
 * SetMessage copies a feed record, marks the element as bound and calls Load; LoadRoutine then
 * tries until a picture arrives or the attempts run out, and Show puts it on display. Show also
 * clears _Loading, which AcceptsTaps tests, so taps count only from then on. AdView::AdUrlRoot has
 * to be set before SetMessage, as the address is built from it.
 */
#include "game/promo/PromoPicture.h"

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Files.h"
#include "engine/render/DownloadHandlerTexture.h"
#include "engine/scene/World.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "game/app/App.h"
#include "game/audio/MgrAudio.h"
#include "game/data/MgrData.h"
#include "game/parent/KidLock.h"
#include "game/promo/AdView.h"
#include "game/promo/PosterMove.h"
#include "game/promo/PromoChannel.h"
#include "game/promo/PromoNames.h"

namespace wr {

WR_REGISTER_COMPONENT(PromoPicture) {
    t.Field("_Empty", &PromoPicture::_Empty)
        .Field("_Loading", &PromoPicture::_Loading)
        .Field("retryCount", &PromoPicture::retryCount);
}
WR_REGISTER_COMPONENT(AdItem) { t.Field("_IconName", &AdItem::_IconName); }
WR_REGISTER_COMPONENT(AdPoster) {}

PromoPicture::PromoPicture() {
    // The work is done in routines and input handlers, so no per-frame calls are needed.
    wantsUpdate = false;
    wantsFixedUpdate = false;
    wantsLateUpdate = false;
}

void PromoPicture::Load(Source source) {
    // Stopping the earlier load keeps its picture from arriving late and replacing the newer one.
    if (m_load) StopRoutine(m_load);
    m_load = StartRoutine(LoadRoutine(std::move(source)));
}

Routine PromoPicture::LoadRoutine(Source source) {
    MgrData* data = App::Data();
    if (!data) co_return;
    // Stays empty when HasEmptyStem already refuses the name; the log then says "no name".
    std::string reason;
    if (PromoNames::HasEmptyStem(source.file) || !PromoNames::IsSafe(source.file, reason)) {
        // Never asked for: the placeholder stays.
        Log::Warning("promotion picture name refused ({}): {:?}", reason.empty() ? "no name" : reason, source.file.substr(0, 80));
        co_return;
    }
    while (true) {
        // Looked up again on each attempt, since a dropped copy changes the answer. For
        // "a.png?t=1" the cache address ends in "/a.png", while the server is asked for the full
        // name with its query. No slash is put before "Texture/", so serverBase has to bring its
        // own.
        const bool cached = MgrData::CacheHolds(data->LocalCachaUrl + source.cacheFolder, source.file);
        m_lastUrl = cached ? data->LocalDownloadUrl + source.cacheFolder + "/" + PromoNames::SaveName(source.file)
                           : source.serverBase + "Texture/" + source.file;
        auto req = data->PromoRequest(m_lastUrl, /*picture=*/true);
        co_await req->SendWebRequest();
        // A texture, not the request's result, counts as success. If the object has no UITexture,
        // the routine still ends here, without a retry and without Show.
        if (auto texture = DownloadHandlerTexture::GetContent(*req)) {
            if (UITexture* picture = GetComponent<UITexture>()) {
                picture->SetTexture(texture);
                Show(picture, source);
            }
            co_return;
        }
        if (source.logErrors) Log::Warning("{}", req->GetError());
        // A damaged cached copy goes, so the next attempt asks the server.
        if (cached) MgrData::DropDamaged(*req, data->LocalCachaUrl + source.cacheFolder, source.file);
        // Starting from 0, failures one to three go round again at once, without a pause, and the
        // fourth ends the routine.
        if (++retryCount > kRetries) co_return;  // four attempts in all; the placeholder stays
    }
}

void PromoPicture::Show(UITexture* picture, const Source& source) {
    // The size is set first because ResizeCollider is given none of its own.
    picture->SetDimensions(source.width, source.height);
    if (source.resizeCollider) picture->ResizeCollider();
    if (SceneObject* empty = _Empty.Get()) World::Get().Destroy(empty);
    if (SceneObject* loading = _Loading.Get()) World::Get().Destroy(loading);
    // Cleared by hand so that AcceptsTaps lets taps through at once.
    _Loading = nullptr;
    m_shown = true;
}

void PromoPicture::OpenStoreLink(const std::string* link) {
    // Played before the link is looked at, so a tap that opens nothing is still heard.
    if (MgrAudio* audio = App::Audio()) audio->Play("button_press", false, 1, 1);
    if (!link || link->empty()) {
        // The Apple channel has no store action: the gate opens and its success does nothing.
        if (KidLock::IsOn()) KidLock::Run([] {});
        return;
    }
    KidLock::OpenUrlGated(*link);
}

// --- AdItem --------------------------------------------------------------------------------------

void AdItem::SetMessage(const AdItemMessage& message) {
    record = message;
    m_bound = true;
    // The language is read once, when the record is bound; a later change shows only after another
    // SetMessage.
    if (UILabel* label = _IconName.Get()) label->SetText(PromoUsesChinese() ? record.IconChineseName : record.IconEnglishName);
    Load({record.IconAdTexName + ".png", "AD/Texture", AdView::AdUrlRoot, 100, 100, true, false});
}

void AdItem::OnClick() {
    if (!AcceptsTaps()) return;
    const PromoChannel* channel = PromoChannel::Current();
    OpenStoreLink(channel && channel->itemLink ? &(record.*(channel->itemLink)) : nullptr);
}

// --- AdPoster ------------------------------------------------------------------------------------

PosterMove* AdPoster::carousel() const {
    // The carousel is expected on the direct parent. Without a parent or that component the result
    // is null, and OnDrag does nothing.
    Transform* parent = GetTransform().GetParent();
    return parent ? parent->GetGameObject()->GetComponent<PosterMove>() : nullptr;
}

void AdPoster::SetMessage(const AdItemMessage& message) {
    record = message;
    m_bound = true;
    // Unlike the icons, posters are ".jpg" files and keep the collider they have.
    Load({record.BigAdTexName + ".jpg", "AD/Texture", AdView::AdUrlRoot, 556, 268, false, false});
}

void AdPoster::OnClick() {
    if (!AcceptsTaps()) return;
    const PromoChannel* channel = PromoChannel::Current();
    OpenStoreLink(channel && channel->itemLink ? &(record.*(channel->itemLink)) : nullptr);
}

void AdPoster::OnDrag(Vec2 delta) {
    PosterMove* move = carousel();
    // Leaving here during a move also spares the carousel's timer, which Move would restart.
    if (!move || move->isMove) return;
    // The posters follow the finger: a step of +25 calls Move(-1), which slides them right. A step
    // of exactly 20 either way does nothing.
    if (delta.x > kDragStep)
        move->Move(-1);
    else if (delta.x < -kDragStep)
        move->Move(+1);
}

}  // namespace wr
