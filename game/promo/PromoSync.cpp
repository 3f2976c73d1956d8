// The promotion operations of MgrData: the servers, the missing lists, and the two sync passes
// that keep a copy of each feed and of its pictures in the device cache.

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/render/DownloadHandlerTexture.h"
#include "engine/time/Time.h"
#include "game/app/App.h"
#include "game/data/MgrData.h"
#include "game/parent/PrivacyView.h"
#include "game/promo/PromoChannel.h"
#include "game/promo/PromoNames.h"

#include <fmt/format.h>

namespace wr {

namespace {

// Each kind keeps its missing names under its own preference key, so a retry in one pass never
// picks up pictures of the other. Every kind except AD maps to the AIAD key.
const char* MissingKey(PromoKind kind) {
    return kind == PromoKind::AD ? PrefKeys::ADMissingTexturePathCollection : PrefKeys::AIADMissingTexturePathCollection;
}

const std::string kAdLine(43, '-');
// The cache is written on the frame loop and can always be fetched again: its writes are atomic
// against a killed process but are not forced to the disk (a flush costs tens of milliseconds).
constexpr bool kFlushCache = false;
const std::string kAiAdLine(51, '-');

}  // namespace

std::string MgrData::GetAdServerUrl() const {
    std::string url;
    AdServerUrlInto(url);
    return url;
}

// Clears the caller's string first so an old address cannot survive. It stays empty when there is
// no App or when the export type matches no case, and GetAdTopServerUrl tests for exactly that.
void MgrData::AdServerUrlInto(std::string& url) const {
    url.clear();
    App* app = App::Instance();
    if (!app) return;
    const std::string* host = nullptr;
    switch (app->_ExportType) {
        case ExportType::GoogleFree:
        case ExportType::GooglePaid:
            host = &PromoHostUS1;
            break;
        case ExportType::AmazonFree:
        case ExportType::AmazonPaid:
            host = &PromoHostUS3;
            break;
        case ExportType::HuaWeiFree:
        case ExportType::HuaWeiPaid:
            host = &PromoHostCN2;
            break;
        case ExportType::ApplePay:
            // Only the exact country code "CN" selects the first host; an empty or unknown code
            // gets the other one.
            host = app->_CountryCode == "CN" ? &PromoHostCN1 : &PromoHostUS2;
            break;
    }
    // The closing slash matters: callers append file names directly, and GetAdTopServerUrl cuts
    // the last path part off by its length.
    if (host) url.append("https://").append(*host).append("/ad2/");
}

std::string MgrData::GetAdTopServerUrl() const {
    std::string url = GetAdServerUrl();
    // An empty address is passed on as it is; otherwise the next line would return a bare
    // "adtop/".
    if (url.empty()) return url;
    // Swaps the last path part: h/ad2/ loses the 4 characters "ad2/" and becomes h/adtop/.
    return url.substr(0, url.size() - std::string("ad2/").size()) + "adtop/";
}

// Feeds, pictures and the locally cached feed copies share these timeouts and the certificate
// bundle; picture changes only the request type, the size limit and the priority.
std::unique_ptr<WebRequest> MgrData::PromoRequest(const std::string& url, bool picture) const {
    auto req = picture ? GetTexture(url) : WebRequest::Get(url);
    req->connectTimeoutSec = PromoConnectTimeoutSec;
    req->stallTimeoutSec = PromoStallTimeoutSec;
    req->timeoutSec = PromoRequestTimeoutSec;
    // A negative limit is raised to 0 before the cast, since -1 as uint64_t would turn into the
    // largest possible limit.
    req->maxBodyBytes = static_cast<uint64_t>(std::max(0, picture ? PromoPictureMaxBytes : PromoFeedMaxBytes));
    req->caBundle = PromoCABundle;
    req->priority = picture ? WebPriority::High : WebPriority::Normal;
    return req;
}

// Checks the name before building a path from it, then looks for SaveName(fileName), the name
// DownloadPromoTexture writes under. True means only that the file exists, not that its picture
// can be decoded.
bool MgrData::CacheHolds(const std::string& folder, const std::string& fileName) {
    std::string reason;
    if (PromoNames::HasEmptyStem(fileName) || !PromoNames::IsSafe(fileName, reason)) return false;
    return Files::IsFile(folder + "/" + PromoNames::SaveName(fileName));
}

// Removes a cached picture only when the request failed while processing its data, so a lost
// connection never costs a file. Once it is gone CacheHolds returns false, and a later sync can
// fetch the picture again even though its Version has not changed.
bool MgrData::DropDamaged(const WebRequest& failed, const std::string& folder, const std::string& fileName) {
    if (failed.GetResult() != WebResult::DataProcessingError || !CacheHolds(folder, fileName)) return false;
    Log::Warning("{}: the cached picture is damaged and is removed", failed.GetUrl());
    return Files::Remove(folder + "/" + PromoNames::SaveName(fileName));
}

// --- Missing lists -------------------------------------------------------------------------------

void MgrData::AddMissingTexturePath(PromoKind kind, const std::string& fileName) {
    bool added = false;
    // WithAdded reports through added whether the list changed; if not, the store is not written.
    const std::string value = MissingList::WithAdded(PrefStore::GetString(MissingKey(kind)), fileName, added);
    if (!added) return;
    Log::Info("{}", value);
    PrefStore::SetString(MissingKey(kind), value);
}

void MgrData::RemoveMissingTexturePath(PromoKind kind, const std::string& fileName) {
    // Without this test, removing a name from a list that was never stored would create the key.
    // DownloadPromoTexture calls this after every success, whether or not the name was listed.
    if (!PrefStore::HasKey(MissingKey(kind))) return;
    PrefStore::SetString(MissingKey(kind), MissingList::WithRemoved(PrefStore::GetString(MissingKey(kind)), fileName));
}

std::vector<std::string> MgrData::GetMissingTexturePaths(PromoKind kind) {
    // The caller gets its own copy of the names, so the sync loops can walk it while KeepMissing
    // and DownloadPromoTexture rewrite the stored list.
    std::vector<std::string> names = MissingList::Split(PrefStore::GetString(MissingKey(kind)));
    for (size_t i = 0; i < names.size(); ++i) Log::Info("{} {}", i, names[i]);
    return names;
}

bool MgrData::KeepMissing(PromoKind kind, const std::string& fileName) {
    // An entry that could never be downloaded (from an older run or an edited store) leaves the list.
    std::string reason;
    if (!PromoNames::HasEmptyStem(fileName) && PromoNames::IsSafe(fileName, reason)) return true;
    // reason is still empty when the stem test alone failed, because IsSafe is then not called;
    // such an entry leaves the list without a warning.
    if (!reason.empty())
        Log::Warning("promotion picture name refused ({}): {}", reason, fmt::format("{:?}", fileName.substr(0, 80)));
    RemoveMissingTexturePath(kind, fileName);
    return false;
}

// --- One picture ---------------------------------------------------------------------------------

Routine MgrData::DownloadPromoTexture(PromoKind kind, std::string urlBase, std::string folder, std::string fileName) {
    // The sync passes build names as texture name plus extension, so an unset texture name arrives
    // as ".png" or ".jpg". It ends here without a request or an entry in the missing list.
    if (PromoNames::HasEmptyStem(fileName)) co_return;
    // A name from the server decides a path: anything but a plain file name is never requested,
    // never written and never remembered.
    std::string reason;
    if (!PromoNames::IsSafe(fileName, reason)) {
        // The name is cut to 80 characters and {:?} escapes it, so a line break inside it cannot
        // start a second log line.
        Log::Warning("promotion picture name refused ({}): {}", reason, fmt::format("{:?}", fileName.substr(0, 80)));
        co_return;
    }
    // Only the file on disk uses saveName; the request and the missing list keep the server's
    // fileName, because a retry has to ask for that one again.
    const std::string saveName = PromoNames::SaveName(fileName);
    auto req = PromoRequest(urlBase + fileName, /*picture=*/true);
    // The parameters are taken by value and so live in the coroutine frame; they are still needed
    // after this suspension.
    co_await req->SendWebRequest();

    // ok and error carry the result through three stages: request, folder, write. The first
    // failure decides the message and skips the later stages.
    std::string error = req->GetError();
    bool ok = req->GetResult() == WebResult::Success;
    if (ok) {
        std::string dirError;
        if (!Files::CreateDirectories(folder, &dirError)) {
            ok = false;
            error = dirError;
        } else if (!Files::WriteAtomic(folder + "/" + saveName, req->GetData(), &error, kFlushCache)) {
            ok = false;
        }
    }
    if (ok) {
        RemoveMissingTexturePath(kind, fileName);
        Log::Info("缓存路径：{}/{}", folder, fileName);
    } else {
        // A failure of any stage lands here, so a failed write is retried on a later sync just
        // like a lost connection.
        AddMissingTexturePath(kind, fileName);
        Log::Warning("{}:{}{}", error, urlBase, fileName);
    }
}

// --- The AD feed ---------------------------------------------------------------------------------

Routine MgrData::SyncAdCache() {
    // Every early return down to the feed parse leaves the cached feed, the pictures and the
    // missing list as they were.
    if (!Platform::IsNetworkReachable()) co_return;
    if (PrivacyView::ConsentPending()) {
        // Accepting the notice starts the syncs again.
        Log::Info("AD: the privacy notice has not been accepted, no sync");
        co_return;
    }
    const std::string baseUrl = GetAdServerUrl();
    Log::Info("{}LoadAdTextureComplete:开始缓存", kAdLine);
    Log::Info("AD服务器地址：{}", baseUrl);
    Log::Info("AD保存路径地址：{}", Platform::GetPersistentDataPath());
    Log::Info("AD加载本地路径地址：{}", LocalCachaUrl);
    co_await Wait::Seconds(0.1);

    auto feed = PromoRequest(baseUrl + "AdConfig.json", false);
    co_await feed->SendWebRequest();
    if (feed->GetResult() != WebResult::Success) {
        Log::Warning("{}:{}", feed->GetError(), feed->GetUrl());
        co_return;
    }
    const std::string serverBytes = feed->TakeData();
    AdMessage server;
    std::string error;
    // Parsed before the cache is touched: a feed that cannot be read never replaces the cached
    // copy.
    if (!AdMessage::Read(serverBytes, server, error, feed->GetUrl())) {
        Log::Warning("{}", error);
        co_return;
    }

    const std::string folder = LocalCachaUrl + "AD/Texture";
    const std::string cachedFile = LocalCachaUrl + "AD/AdConfig.json";
    if (!Files::IsDirectory(folder)) {
        Log::Info("AD/Texture文件夹不存在，需要创建新的文件夹");
        Files::CreateDirectories(folder);
    }
    Files::RemoveTemporaries(folder);  // what a killed write left behind
    // On a first run the server's feed is stored now and read back below. Its versions then equal
    // the server's, so the items take the supplement path and only pictures absent from the folder
    // are fetched. The selection further down runs only with a cached copy.
    if (!Files::Exists(cachedFile)) {
        Log::Info("AD/AdConfig 不存在，需要创建新的文件");
        if (!Files::WriteAtomic(cachedFile, serverBytes, &error, kFlushCache)) Log::Warning("{}", error);
    }

    // An unreadable cached copy counts as absent, so the pass below replaces it.
    AdMessage cached;
    bool haveCached = false;
    {
        // The copy is written through LocalCachaUrl but read back through LocalDownloadUrl, so
        // both prefixes have to lead to the same file.
        auto local = PromoRequest(LocalDownloadUrl + "AD/AdConfig.json", false);
        co_await local->SendWebRequest();
        if (local->GetResult() == WebResult::Success) {
            haveCached = AdMessage::Read(local->GetText(), cached, error, cachedFile);
            if (!haveCached) Log::Warning("{}", error);
        }
    }

    // Retries come before the comparison: a picture fetched here is in the folder when CacheHolds
    // looks, so it is not queued as a supplement. Names are retried even if the current feed no
    // longer mentions them.
    for (const std::string& name : GetMissingTexturePaths(PromoKind::AD))
        if (KeepMissing(PromoKind::AD, name)) co_await DownloadPromoTexture(PromoKind::AD, baseUrl + "Texture/", folder, name);

    const float started = Time::GetRealtimeSinceStartup();
    std::vector<std::string> downloads;
    if (haveCached) {
        Log::Info(" AD Local config");
        const bool chinese = PromoUsesChinese();
        for (const AdItemMessage& s : server.ADItemMessages) {
            // The button picture depends on the language. After a language change its other file
            // is absent from the folder, so it is supplemented even at an unchanged Version.
            const std::string button = (chinese ? s.TitleButtonTexNameCn : s.TitleButtonTexNameEn) + ".png";
            const std::string icon = s.IconAdTexName + ".png";
            const std::string poster = s.BigAdTexName + ".jpg";
            bool current = false;
            for (const AdItemMessage& c : cached.ADItemMessages) {
                if (c.AppID != s.AppID) continue;
                Log::Info("server/local {} : {}", s.Version, c.Version);
                // With server Version 5, a cached 4 is passed over and, if nothing newer follows,
                // the item is downloaded in full. A cached 5 or 6 makes it current.
                if (c.Version < s.Version) continue;
                // Current pictures: fetch only the ones the folder lacks.
                current = true;
                // A picture is queued only if its flag is on and the folder lacks it. The button
                // goes with the poster's flag, not with the icon's.
                auto supplement = [&](const std::string& name, bool flag, const char* label) {
                    if (PromoNames::HasEmptyStem(name) || !flag || CacheHolds(folder, name)) return;
                    Log::Info("[补充下载]{} : {}/{}", label, folder, name);
                    downloads.push_back(name);
                };
                supplement(button, s.RandomAdPoster, "_btnTexName");
                supplement(icon, s.RandomAd, "_iconTexName");
                supplement(poster, s.RandomAdPoster, "_bigAdTexName");
                // The first entry that is new enough settles the item; going on could queue its
                // pictures twice if the cached feed repeats the AppID.
                break;
            }
            if (current) continue;
            // The folder is not consulted here: a newer Version may reuse a file name, and the
            // download then replaces the old file.
            Log::Info("[覆盖下载]{}|{}|{}", button, icon, poster);
            if (s.RandomAd) downloads.push_back(icon);
            if (s.RandomAdPoster) {
                downloads.push_back(button);
                downloads.push_back(poster);
            }
        }
    }

    Log::Info("需要下载的文件数量：{}", downloads.size());
    for (size_t i = 0; i < downloads.size(); ++i) {
        Log::Info("{}/{}", i, downloads.size());
        co_await DownloadPromoTexture(PromoKind::AD, baseUrl + "Texture/", folder, downloads[i]);
    }

    Log::Info("{}LoadAdTextureComplete耗时:{}", kAdLine, Time::GetRealtimeSinceStartup() - started);
    // Written after the downloads: if the app is killed halfway through an update, the older
    // cached versions remain and the next pass selects those items again. Failed pictures do not
    // hold this back, since the missing list keeps their names.
    if (!Files::WriteAtomic(cachedFile, serverBytes, &error, kFlushCache)) Log::Warning("{}", error);
}

// --- The AIAD feed -------------------------------------------------------------------------------

Routine MgrData::SyncAiAdCache() {
    // Follows the order of SyncAdCache with its own feed, folder and missing list. The pictures
    // are chosen differently: through this app's own unit, not from every item in the feed.
    if (!Platform::IsNetworkReachable()) co_return;
    if (PrivacyView::ConsentPending()) {
        Log::Info("AIAD: the privacy notice has not been accepted, no sync");
        co_return;
    }
    const std::string baseUrl = GetAdTopServerUrl();
    Log::Info("{}LoadAiAdTextureComplete:开始缓存", kAiAdLine);
    Log::Info("AIAD服务器地址：{}", baseUrl);
    Log::Info("AIAD保存路径地址：{}", Platform::GetPersistentDataPath());
    Log::Info("AIAD加载本地路径地址：{}", LocalCachaUrl);
    co_await Wait::Seconds(0.1);

    auto feed = PromoRequest(baseUrl + "AdTopConfig.json", false);
    co_await feed->SendWebRequest();
    if (feed->GetResult() != WebResult::Success) {
        Log::Warning("{}:{}", feed->GetError(), feed->GetUrl());
        co_return;
    }
    const std::string serverBytes = feed->TakeData();
    AiAdMessage server;
    std::string error;
    if (!AiAdMessage::Read(serverBytes, server, error, feed->GetUrl())) {
        Log::Warning("{}", error);
        co_return;
    }
    const float started = Time::GetRealtimeSinceStartup();

    const std::string folder = LocalCachaUrl + "AIAD/Texture";
    const std::string cachedFile = LocalCachaUrl + "AIAD/AdTopConfig.json";
    if (!Files::IsDirectory(folder)) {
        Log::Info("不存在AIAD/Texture文件夹，路径：{}", folder);
        Files::CreateDirectories(folder);
    }
    Files::RemoveTemporaries(folder);
    // As in the AD pass, a first run compares the feed with itself, so only the presence of each
    // icon decides.
    if (!Files::Exists(cachedFile)) {
        Log::Info("不存在AIAD/AdTopConfig.json文件，路径：{}", cachedFile);
        if (!Files::WriteAtomic(cachedFile, serverBytes, &error, kFlushCache)) Log::Warning("{}", error);
    }

    AiAdMessage cached;
    bool haveCached = false;
    {
        auto local = PromoRequest(LocalDownloadUrl + "AIAD/AdTopConfig.json", false);
        co_await local->SendWebRequest();
        if (local->GetResult() == WebResult::Success) {
            haveCached = AiAdMessage::Read(local->GetText(), cached, error, cachedFile);
            if (!haveCached) Log::Warning("{}", error);
        }
    }

    for (const std::string& name : GetMissingTexturePaths(PromoKind::AIAD))
        if (KeepMissing(PromoKind::AIAD, name))
            co_await DownloadPromoTexture(PromoKind::AIAD, baseUrl + "Texture/", folder, name);

    // This app's own unit says which apps it shows; _GeneralMode plays no part here.
    std::vector<const AdUnitMessage*> wanted, cachedMatches;
    const App* app = App::Instance();
    const PromoChannel* channel = PromoChannel::Current();
    const int32_t ownId = app ? app->_AppID : 0;
    // own, wanted and cachedMatches point into server and cached, so those two must not be changed
    // or reassigned while the pointers are in use.
    const AdUnitMessage* own = nullptr;
    for (const AdUnitMessage& u : server.ADUnitMessages)
        if (u.AppID == ownId) {
            own = &u;
            break;
        }
    // Without an own unit or a current channel nothing is wanted: no icons are queued, but the new
    // feed is still stored at the end.
    if (own && channel) {
        // The channel holds pointers to members, which name the id list to read from own:
        // fixedList for a nonzero Type, smartList for 0.
        const std::vector<int32_t>& ids = own->*(server.Type != 0 ? channel->fixedList : channel->smartList);
        for (int32_t id : ids) {
            for (const AdUnitMessage& u : server.ADUnitMessages)
                if (u.AppID == id) wanted.push_back(&u);
            if (haveCached) {
                Log::Info("AIAD 本地文件存在，需要对比版本号！");
                for (const AdUnitMessage& u : cached.ADUnitMessages)
                    if (u.AppID == id) cachedMatches.push_back(&u);
            } else {
                Log::Info("AIAD 本地文件不存在，需要重新加载！");
            }
        }
    }
    Log::Info("_unitList : {}", wanted.size());
    std::vector<std::string> downloads;
    for (const AdUnitMessage* u : wanted) {
        const std::string name = u->iconName + ".png";
        if (haveCached) {
            const AdUnitMessage* match = nullptr;
            for (const AdUnitMessage* c : cachedMatches)
                if (c->AppID == u->AppID) {
                    match = c;
                    break;
                }
            const bool present = CacheHolds(folder, name);
            Log::Info("该路径：{}/{}  是否存在：{}", folder, name, present ? "True" : "False");
            // An icon is skipped only if all three tests hold. Cached 3 against server 3 with the
            // file present is skipped; a server 4, a missing file or an app new to the feed is
            // downloaded. With no readable cached copy, every wanted icon is.
            if (match && match->Version >= u->Version && present) continue;
        }
        Log::Info("AIAD覆盖/新增下载{}", name);
        downloads.push_back(name);
    }

    Log::Info("AIAD Download count : {}", downloads.size());
    for (const std::string& name : downloads) co_await DownloadPromoTexture(PromoKind::AIAD, baseUrl + "Texture/", folder, name);

    Log::Info("{}LoadAiAdTextureComplete耗时:{}", kAiAdLine, Time::GetRealtimeSinceStartup() - started);
    if (!Files::WriteAtomic(cachedFile, serverBytes, &error, kFlushCache)) Log::Warning("{}", error);
}

}  // namespace wr
