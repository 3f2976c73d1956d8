/*
 * Passes animation-event calls on to MgrAudio with volume and pitch 1; without a manager they do
 * nothing. Events reach the methods through the message names registered here, so those strings
 * must match the ones used in the animations.
 */
#include "game/audio/AE_Audio.h"

#include "engine/core/Random.h"
#include "game/app/App.h"
#include "game/audio/MgrAudio.h"

#include <vector>

namespace wr {

WR_REGISTER_COMPONENT(AE_Audio) {
    t.Message("Play", &AE_Audio::Play)
        .Message("PlayLoop", &AE_Audio::PlayLoop)
        .Message("PlayMult", &AE_Audio::PlayMult)
        .Message("Stop", &AE_Audio::Stop)
        .Message("PlayRandomMult", &AE_Audio::PlayRandomMult);
}

void AE_Audio::Play(const std::string& name) {
    if (MgrAudio* audio = App::Audio()) audio->Play(name, false, 1, 1);
}

void AE_Audio::PlayLoop(const std::string& name) {
    if (MgrAudio* audio = App::Audio()) audio->Play(name, true, 1, 1);
}

void AE_Audio::PlayMult(const std::string& name) {
    if (MgrAudio* audio = App::Audio()) audio->PlayMult(name, 1, 1, false);
}

void AE_Audio::Stop(const std::string& name) {
    if (MgrAudio* audio = App::Audio()) audio->Stop(name);
}

void AE_Audio::PlayRandomMult(const std::string& names) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t space = names.find(' ', start);
        // For "a b" the first pass takes "a" and the second "b", where substr clamps the oversized
        // length. Even an empty string yields one piece, so the pick below has something to choose
        // from.
        pieces.push_back(names.substr(start, space - start));
        if (space == std::string::npos) break;
        start = space + 1;
    }
    PlayMult(pieces[static_cast<size_t>(Random::Range(0, static_cast<int>(pieces.size())))]);
}

}  // namespace wr
