#pragma once
// A small skeletal runtime: a skeleton is the object's tree of child objects (its bones), and its
// animations are clips keyed on bone paths, read from "Animations/<name>.skel.json":
//
//   {"animations": {"idle": { ...clip... }, "blink": { ...clip... }, "wave": "Face/Wave"}}
//
// (an entry given as a string names an .anim.json clip under Animations/). Animations play on
// numbered tracks; higher tracks are applied after lower ones, so they win where both key the
// same bone. A one-shot holds its last pose once complete. Clip events reach the object's
// components by name, as with the animator.

#include "engine/anim/ClipPlayback.h"
#include "engine/scene/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace wr {

class SkeletonData : public Asset {
public:
    std::map<std::string, std::shared_ptr<AnimationClip>> animations;

    const AnimationClip* Find(const std::string& name) const;
    static bool Parse(const nlohmann::json& j, SkeletonData& out, std::string& err);
};

class SkeletonAnimation : public Component {
    WR_COMPONENT(SkeletonAnimation, Component)
public:
    SkeletonAnimation();

    /// Resource name under "Animations/" of the .skel.json file.
    std::string skeletonDataAsset;
    /// Played on track 0 when the component starts, when set.
    std::string animationName;
    bool loop = false;
    float timeScale = 1;
    /// Real time instead of game time.
    bool unscaledTime = false;

    /// Plays a named animation on a track from its start; false (logged) for an unknown name.
    bool SetAnimation(int track, const std::string& name, bool loop);
    void ClearTrack(int track);
    void ClearTracks();

    /// The animation on the track; empty when none.
    std::string CurrentAnimation(int track = 0) const;
    /// Seconds of one run of the track's current animation; 0 when none.
    float CurrentDuration(int track = 0) const;
    float CurrentTime(int track = 0) const;
    /// A one-shot on the track has reached its end.
    bool IsComplete(int track = 0) const;

    bool HasAnimation(const std::string& name);
    /// Seconds of a named animation; 0 when unknown.
    float AnimationDuration(const std::string& name);
    std::vector<std::string> AnimationNames();

    /// Uses data given in code instead of skeletonDataAsset.
    void SetSkeletonData(std::shared_ptr<SkeletonData> data) { m_data = std::move(data); }
    const SkeletonData* Data();

    /// Called when an animation ends (each cycle of a loop): track and animation name.
    std::function<void(int, const std::string&)> onComplete;

    void Tick(float gameDeltaSec, float realDeltaSec);
    static void TickAll(float gameDeltaSec, float realDeltaSec);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Track {
        std::string name;
        std::unique_ptr<ClipPlayback> play;
    };
    std::shared_ptr<SkeletonData> m_data;
    bool m_loadTried = false;
    std::vector<Track> m_tracks;
    int m_runIndex = -1;
};

}  // namespace wr
