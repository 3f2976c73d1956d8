/*
 * Plays named clips on numbered tracks over an object's tree. A loader registered during static
 * initialisation turns each skeleton file into a map from animation name to clip, and a component
 * fetches its map on first need. Starting an animation puts its clip into the track's own
 * playback. While a component is enabled it sits in one shared run list, and TickAll walks that
 * list to advance its tracks from the lowest up. Handlers called on the way may switch tracks or
 * destroy the component, so the tick looks its state up again after each track.
 */
#include "engine/anim/SkeletonAnimation.h"

#include "engine/anim/RunList.h"
#include "engine/assets/Resources.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"

namespace wr {

namespace {

// The list is built on first use, so it exists whenever the first component is enabled. It holds
// plain pointers and owns nothing: OnDisable has to take a component out.
RunList<SkeletonAnimation>& Running() {
    static RunList<SkeletonAnimation> list;
    return list;
}

struct SkeletonLoader {
    SkeletonLoader() {
        Resources::RegisterLoader(".skel.json", [](const std::string& path, std::string bytes, const AssetSource* src) {
            const std::string file = (src ? src->Describe() + "/" : std::string()) + path + ".skel.json";
            auto data = std::make_shared<SkeletonData>();
            std::string err;
            // A syntax error arrives as an exception and a wrong shape through err. Both are
            // logged with the file name and give a null asset.
            try {
                WR_ERROR_IF_V(!SkeletonData::Parse(nlohmann::json::parse(bytes), *data, err), std::shared_ptr<Asset>(), "{}: {}",
                              file, err);
            } catch (const std::exception& e) {
                Log::Error("{}: not valid JSON: {}", file, e.what());
                return std::shared_ptr<Asset>();
            }
            data->path = path;
            data->source = src;
            return std::static_pointer_cast<Asset>(data);
        });
    }
};
const SkeletonLoader s_skeletonLoader;

}  // namespace

const AnimationClip* SkeletonData::Find(const std::string& name) const {
    auto it = animations.find(name);
    return it == animations.end() ? nullptr : it->second.get();
}

// Stops at the first bad entry and leaves the earlier ones in out, so a caller must drop out when
// this returns false, as the loader does.
bool SkeletonData::Parse(const nlohmann::json& j, SkeletonData& out, std::string& err) {
    if (!j.is_object() || !j.contains("animations") || !j["animations"].is_object()) {
        err = "a skeleton needs an \"animations\" object";
        return false;
    }
    for (auto& [name, value] : j["animations"].items()) {
        std::shared_ptr<AnimationClip> clip;
        // With "wave": "Face/Wave" the clip is loaded from Animations/Face/Wave and filed under
        // "wave". Its own name is left alone here, while an inline clip takes the entry's name.
        if (value.is_string()) {
            clip = Resources::Load<AnimationClip>("Animations/" + value.get<std::string>());
            if (!clip) {
                err = "animation \"" + name + "\": no clip Animations/" + value.get<std::string>();
                return false;
            }
        } else {
            clip = std::make_shared<AnimationClip>();
            if (!AnimationClip::Parse(value, *clip, err)) {
                err = "animation \"" + name + "\": " + err;
                return false;
            }
            clip->name = name;
        }
        out.animations[name] = std::move(clip);
    }
    return true;
}

SkeletonAnimation::SkeletonAnimation() {
    // Time comes in through TickAll, so the component asks for none of the per-frame hooks.
    wantsUpdate = false;
    wantsFixedUpdate = false;
    wantsLateUpdate = false;
}

const SkeletonData* SkeletonAnimation::Data() {
    // Data set from code is used first. Otherwise one load is tried, so a missing skeleton is
    // logged once and not on every call; an empty asset name does not use up the attempt.
    if (!m_data && !m_loadTried && !skeletonDataAsset.empty()) {
        m_loadTried = true;
        m_data = Resources::Load<SkeletonData>("Animations/" + skeletonDataAsset);
        if (!m_data)
            Log::Error("SkeletonAnimation on {}: no skeleton \"Animations/{}\"", GetGameObject()->Path(), skeletonDataAsset);
    }
    return m_data.get();
}

bool SkeletonAnimation::SetAnimation(int track, const std::string& name, bool loopIt) {
    WR_FAIL_IF_V(track < 0 || track > 15, false, "SkeletonAnimation on {}: track {} out of range", GetGameObject()->Path(),
                 track);
    // The clip is found before any track is touched, so an unknown name leaves what is playing as
    // it was.
    std::shared_ptr<AnimationClip> clip;
    if (const SkeletonData* data = Data())
        if (auto it = data->animations.find(name); it != data->animations.end()) clip = it->second;
    WR_FAIL_IF_V(!clip, false, "SkeletonAnimation on {}: no animation \"{}\"", GetGameObject()->Path(), name);
    // Asking for track 3 on an empty list makes four slots, and slots 0 to 2 have no playback
    // until they are used. Growing moves the slots but not the playbacks they point to, so a
    // handler may add a track while another track's Advance is still running.
    if (m_tracks.size() <= static_cast<size_t>(track)) m_tracks.resize(static_cast<size_t>(track) + 1);
    Track& t = m_tracks[static_cast<size_t>(track)];
    if (!t.play) {
        t.play = std::make_unique<ClipPlayback>();
        // Room for the skeleton's largest clip: switching clips later allocates nothing.
        size_t curves = 0, sprites = 0, actives = 0;
        for (const auto& [_, c] : Data()->animations) {
            if (!c) continue;
            curves = std::max(curves, c->curves.size());
            sprites = std::max(sprites, c->sprites.size());
            actives = std::max(actives, c->actives.size());
        }
        t.play->Reserve(curves, sprites, actives);
    }
    t.name = name;
    t.play->Start(this, GetGameObject(), clip, loopIt);
    // Small enough to live inside the callback without an allocation of its own; the name is
    // the track's, copied for the call so that a handler starting another clip cannot change it.
    t.play->onComplete = [this, track] {
        // The track is found by index at each call because m_tracks may have been reallocated
        // since the callback was set.
        if (!onComplete) return;
        const std::string playing = m_tracks[static_cast<size_t>(track)].name;
        onComplete(track, playing);
    };
    // Shows the first pose at once instead of at the next tick. Events at time 0 wait for the
    // first Advance.
    t.play->Apply();
    return true;
}

// Keeps the playback object, so a handler may clear the very track that is calling it, and the
// room reserved for clips is used again.
void SkeletonAnimation::ClearTrack(int track) {
    if (track < 0 || static_cast<size_t>(track) >= m_tracks.size()) return;
    Track& t = m_tracks[static_cast<size_t>(track)];
    t.name.clear();
    if (t.play) t.play->Stop();
}

void SkeletonAnimation::ClearTracks() {
    for (size_t i = 0; i < m_tracks.size(); ++i) ClearTrack(static_cast<int>(i));
}

// The name stays after a one-shot has ended; ClearTrack is what empties it.
std::string SkeletonAnimation::CurrentAnimation(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= m_tracks.size()) return {};
    return m_tracks[static_cast<size_t>(track)].name;
}

float SkeletonAnimation::CurrentDuration(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= m_tracks.size()) return 0;
    const Track& t = m_tracks[static_cast<size_t>(track)];
    return t.play && t.play->GetClip() ? t.play->GetLength() : 0;
}

float SkeletonAnimation::CurrentTime(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= m_tracks.size()) return 0;
    const Track& t = m_tracks[static_cast<size_t>(track)];
    return t.play ? t.play->GetTime() : 0;
}

bool SkeletonAnimation::IsComplete(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= m_tracks.size()) return false;
    const Track& t = m_tracks[static_cast<size_t>(track)];
    return t.play && t.play->IsFinished();
}

bool SkeletonAnimation::HasAnimation(const std::string& name) {
    const SkeletonData* d = Data();
    return d && d->Find(name);
}

float SkeletonAnimation::AnimationDuration(const std::string& name) {
    const SkeletonData* d = Data();
    const AnimationClip* c = d ? d->Find(name) : nullptr;
    return c ? c->length : 0;
}

std::vector<std::string> SkeletonAnimation::AnimationNames() {
    std::vector<std::string> out;
    if (const SkeletonData* d = Data())
        for (auto& [name, clip] : d->animations) out.push_back(name);
    return out;
}

void SkeletonAnimation::Start() {
    // An animation put on track 0 before this hook runs is kept, and animationName is then not
    // played.
    if (!animationName.empty() && CurrentAnimation(0).empty()) SetAnimation(0, animationName, loop);
}

void SkeletonAnimation::OnEnable() { Running().Add(this, m_runIndex); }
// The tracks are left as they are, so a component enabled again goes on from the time where it
// stopped.
void SkeletonAnimation::OnDisable() { Running().Remove(this, m_runIndex); }

void SkeletonAnimation::Tick(float gameDeltaSec, float realDeltaSec) {
    // timeScale applies to either clock: at 0.5, a frame of 0.02 s advances the tracks by 0.01 s.
    // Advance takes 0 or more, so timeScale must not be negative.
    const float dt = (unscaledTime ? realDeltaSec : gameDeltaSec) * timeScale;
    Ref<SkeletonAnimation> self(this);
    // Lower tracks first, so higher ones win; a handler may clear or replace tracks meanwhile.
    for (size_t i = 0; i < m_tracks.size(); ++i) {
        ClipPlayback* p = m_tracks[i].play.get();
        if (p) p->Advance(dt);
        // A handler may have destroyed this component, so self is tested before m_tracks is read
        // again, even by the loop condition.
        if (!self) return;
    }
}

void SkeletonAnimation::TickAll(float gameDeltaSec, float realDeltaSec) {
    // The second function hands out the index by reference so that compaction can renumber it:
    // when slot 1 of three is left, the member in slot 2 moves to 1.
    Running().ForEach([&](SkeletonAnimation* s) { s->Tick(gameDeltaSec, realDeltaSec); },
                      [](SkeletonAnimation* s) -> int& { return s->m_runIndex; });
}

WR_REGISTER_COMPONENT(SkeletonAnimation) {
    t.Field("skeletonDataAsset", &SkeletonAnimation::skeletonDataAsset)
        .Field("animationName", &SkeletonAnimation::animationName)
        .Field("loop", &SkeletonAnimation::loop)
        .Field("timeScale", &SkeletonAnimation::timeScale)
        .Field("unscaledTime", &SkeletonAnimation::unscaledTime);
}

}  // namespace wr
