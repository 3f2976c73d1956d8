#pragma once
// What several screens share while the game runs, and the one piece of saved progress.

#include "engine/prefs/PrefStore.h"
#include "engine/scene/Component.h"
#include "game/data/PrefKeys.h"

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

    /// Starts the sync of the AD promotion feed, when the feeds are cached at all.
    void StartAdCache();
    /// The same for the AIAD feed.
    void StartAiAdCache();

    /// The scene a vehicle drives in: SceneNames[SceneID[i] - 1], empty when out of range.
    std::string LevelSceneOf(int vehicleIndex) const;

    void Awake() override;

    /// How often each sync was started in this run (the log and tests read it).
    int adSyncStarts = 0;
    int aiAdSyncStarts = 0;
};

}  // namespace wr
