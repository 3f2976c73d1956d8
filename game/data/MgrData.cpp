/*
 * Fills in the paths of the promotion picture cache, starts the two feed syncs as routines and
 * maps a vehicle to the scene it drives in. Awake derives the paths from the platform's persistent
 * folder, while the switch and the scene tables are registered fields.
 */
#include "game/data/MgrData.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace wr {

WR_REGISTER_COMPONENT(MgrData) {
    t.Field("CurrentCar", &MgrData::CurrentCar)
        .Field("EP_EndFlag", &MgrData::EP_EndFlag)
        .Field("CarNames", &MgrData::CarNames)
        .Field("SceneID", &MgrData::SceneID)
        .Field("SceneNames", &MgrData::SceneNames)
        .Field("isCachaAD", &MgrData::isCachaAD)
        .Field("PromoHostUS1", &MgrData::PromoHostUS1)
        .Field("PromoHostUS2", &MgrData::PromoHostUS2)
        .Field("PromoHostUS3", &MgrData::PromoHostUS3)
        .Field("PromoHostCN1", &MgrData::PromoHostCN1)
        .Field("PromoHostCN2", &MgrData::PromoHostCN2)
        .Field("PromoCABundle", &MgrData::PromoCABundle)
        .Field("PromoConnectTimeoutSec", &MgrData::PromoConnectTimeoutSec)
        .Field("PromoStallTimeoutSec", &MgrData::PromoStallTimeoutSec)
        .Field("PromoRequestTimeoutSec", &MgrData::PromoRequestTimeoutSec)
        .Field("PromoFeedMaxBytes", &MgrData::PromoFeedMaxBytes)
        .Field("PromoPictureMaxBytes", &MgrData::PromoPictureMaxBytes);
}

// Both strings name the same folder and end in a slash, so a file name can be appended directly;
// only the second is a URL.
void MgrData::Awake() {
    LocalCachaUrl = Platform::GetPersistentDataPath() + "/";
    LocalDownloadUrl = "file://" + Platform::GetPersistentDataPath() + "/";
}

// With caching off nothing is started and the counter stays put, so it counts real starts, not
// calls.
void MgrData::StartAdCache() {
    if (!isCachaAD) return;
    ++adSyncStarts;
    StartRoutine(SyncAdCache());
}

void MgrData::StartAiAdCache() {
    if (!isCachaAD) return;
    ++aiAdSyncStarts;
    StartRoutine(SyncAiAdCache());
}

// SceneID holds 1-based positions in SceneNames: an entry of 2 yields SceneNames[1]. An entry of 0
// gives an empty string.
std::string MgrData::LevelSceneOf(int vehicleIndex) const {
    if (vehicleIndex < 0 || vehicleIndex >= static_cast<int>(SceneID.size())) return {};
    const int id = SceneID[static_cast<size_t>(vehicleIndex)];
    if (id < 1 || id > static_cast<int>(SceneNames.size())) return {};
    return SceneNames[static_cast<size_t>(id - 1)];
}

}  // namespace wr
