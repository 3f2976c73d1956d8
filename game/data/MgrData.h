#pragma once
// What several screens share while the game runs, and the one piece of saved progress.

#include "engine/prefs/PrefStore.h"
#include "engine/scene/Component.h"
#include "game/data/PrefKeys.h"
#include "game/promo/AdMessage.h"

#include <memory>

#include <string>
#include <vector>

namespace wr {

/// Per vehicle index: assembled to the end at least once. Read from the store at every access.
class LevelPassedTable {
public:
    class Entry {
    public:
        explicit Entry(int index) : m_index(index) {}
        operator bool() const { return PrefStore::GetInt(PrefKeys::LevelPassedKey(m_index), 0) == 1; }  // NOLINT
        Entry& operator=(bool passed) {
            PrefStore::SetInt(PrefKeys::LevelPassedKey(m_index), passed ? 1 : 0);
            return *this;
        }

    private:
        int m_index;
    };
    Entry operator[](int index) const { return Entry(index); }
};

class WebRequest;

class MgrData : public Component {
    WR_COMPONENT(MgrData, Component)
public:
    int32_t CurrentCar = 0;
    bool EP_EndFlag = false;
    std::vector<std::string> CarNames;
    std::vector<int32_t> SceneID;
    std::vector<std::string> SceneNames;
    LevelPassedTable IsLevelPassed;
    bool isCachaAD = false;
    std::string LocalCachaUrl;
    std::string LocalDownloadUrl;
    static constexpr char separator = '|';

    // The promotion servers: host names (with an optional ":port") and the trusted authorities.
    std::string PromoHostUS1 = "us1.promo.quorvale.com";
    std::string PromoHostUS2 = "us2.promo.quorvale.com";
    std::string PromoHostUS3 = "us3.promo.quorvale.com";
    std::string PromoHostCN1 = "cn1.promo.quorvale.com";
    std::string PromoHostCN2 = "cn2.promo.quorvale.com";
    /// A PEM file of certificate authorities; empty: the system's store.
    std::string PromoCABundle;
    // Limits of every promotion request; a request that breaks one fails like any other.
    float PromoConnectTimeoutSec = 10;  ///< to connect, TLS handshake included
    float PromoStallTimeoutSec = 15;    ///< without a byte
    float PromoRequestTimeoutSec = 60;  ///< for the whole request
    int32_t PromoFeedMaxBytes = 1 << 20;
    int32_t PromoPictureMaxBytes = 8 << 20;

    /// Starts the sync of the AD promotion feed, when the feeds are cached at all.
    void StartAdCache();
    /// The same for the AIAD feed.
    void StartAiAdCache();

    /// The feeds' base URLs for the build's channel ("https://" + host + "/ad2/" or "/adtop/");
    /// empty for a channel outside the table.
    std::string GetAdServerUrl() const;
    /// The same, written into `url` (its capacity reused).
    void AdServerUrlInto(std::string& url) const;
    std::string GetAdTopServerUrl() const;

    /// The missing lists: picture names whose download failed, retried at the next sync.
    void AddMissingTexturePath(PromoKind kind, const std::string& fileName);
    void RemoveMissingTexturePath(PromoKind kind, const std::string& fileName);
    std::vector<std::string> GetMissingTexturePaths(PromoKind kind);

    /// One pass over a feed: fetch, compare with the cached copy, download what is new, outdated
    /// or missing, then replace the cached copy.
    Routine SyncAdCache();
    Routine SyncAiAdCache();
    /// Downloads one picture into the folder (the caller waits for it).
    Routine DownloadPromoTexture(PromoKind kind, std::string urlBase, std::string folder, std::string fileName);

    /// A GET with the promotion limits: a feed file, or a picture (high priority).
    std::unique_ptr<WebRequest> PromoRequest(const std::string& url, bool picture) const;
    /// Whether the cache folder holds the picture (its save name); false for unsafe names.
    static bool CacheHolds(const std::string& folder, const std::string& fileName);
    /// After a load of the cached copy of `fileName` in `folder` failed: when the copy does not
    /// decode (a power cut in mid-write, a damaged disk) it is removed, so the caller can ask the
    /// server instead and the next sync fetches it again. True when it was removed.
    static bool DropDamaged(const WebRequest& failed, const std::string& folder, const std::string& fileName);

private:
    /// Whether a missing-list entry is worth a retry; one that never is leaves the list.
    bool KeepMissing(PromoKind kind, const std::string& fileName);

public:
    /// The scene a vehicle drives in: SceneNames[SceneID[i] - 1], empty when out of range.
    std::string LevelSceneOf(int vehicleIndex) const;

    void Awake() override;

    /// How often each sync was started in this run (the log and tests read it).
    int adSyncStarts = 0;
    int aiAdSyncStarts = 0;
};

}  // namespace wr
