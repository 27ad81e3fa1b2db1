#include "content/audio/GameAudio.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/audio/SoundLevels.h"
#include "content/audio/SynthesizedSounds.h"
#include "engine/audio/ClipSynth.h"

namespace {

// At the sound's level from the table.
std::shared_ptr<engine::AudioClip> MakeClip(const std::string& name, const std::vector<float>& samples) {
    auto clip = engine::AudioClip::Create(name, static_cast<int>(samples.size()), 1, sounds::kSampleRate);
    clip->SetData(samples);
    engine::Synth::Normalize(*clip, sounds::PeakFor(name));
    return clip;
}

// Made once: the same samples serve every start scene of the run.
struct GameClips {
    std::vector<SFXSoundContainer> effects;
    std::vector<MusicSoundContainer> music;
    std::shared_ptr<engine::AudioClip> crowd;
};

const GameClips& Clips() {
    static const GameClips clips = [] {
        GameClips c;
        const std::pair<SFXSoundNames, std::function<std::vector<float>(int)>> effects[] = {
            {SFXSoundNames::NORMAL_HIT, sounds::BatHit},
            {SFXSoundNames::PERFECT_HIT, sounds::PerfectHit},
            {SFXSoundNames::COIN_COLLECT, sounds::Coin},
            {SFXSoundNames::BALL_BOUNCE, sounds::Bounce},
            {SFXSoundNames::COLLECTABLES_SOUND, sounds::Pickup},
            {SFXSoundNames::BAT_UNLOCK, sounds::Unlock},
            {SFXSoundNames::BUUTON_CLICK, sounds::Button},
            {SFXSoundNames::UPGRADE_BUTTON, sounds::Upgrade},
            {SFXSoundNames::POPUP, sounds::Popup},
            {SFXSoundNames::DISTANCEUI, sounds::Distance},
        };
        for (const auto& [name, make] : effects)
            c.effects.push_back({name, MakeClip(EnumName(name), make(sounds::kSampleRate))});
        c.music.push_back({MusicSoundNames::LEVEL_UPGRADE,
                           MakeClip("LEVEL_UPGRADE", sounds::LevelUpMusic(sounds::kSampleRate))});
        c.crowd = MakeClip("Crowd", sounds::Crowd(sounds::kSampleRate));
        return c;
    }();
    return clips;
}

}  // namespace

AudioHandler* BuildAudioHandler(engine::World& world, engine::Transform* parent) {
    auto mixer = engine::AudioMixer::Create("GameMixer");
    const engine::AudioMixerGroup sfx = mixer->AddGroup("SFX");
    const engine::AudioMixerGroup music = mixer->AddGroup("Music");
    const engine::AudioMixerGroup commentary = mixer->AddGroup("Commentary");
    mixer->ExposeVolume("MasterVol", mixer->master());
    mixer->ExposeVolume(AudioHandler::SFXVOL_EXPOSEPARAMETER, sfx);
    mixer->ExposeVolume(AudioHandler::MUSICVOL_EXPOSEPARAMETER, music);
    mixer->ExposeVolume(AudioHandler::COMMENTARYVOL_EXPOSEPARAMETER, commentary);

    AudioHandler* handler = world.CreateGameObject("AudioHandler", parent)->AddComponent<AudioHandler>();
    handler->_MasterMixer = mixer;
    handler->_SFXAudioMixerGroup = sfx;
    handler->_MusicAudioMixerGroup = music;
    handler->_CommentaryAudioMixerGroup = commentary;
    handler->_UnPauseSnapshot = mixer->AddSnapshot("UnPause", {});
    handler->_PauseSnapshot = mixer->AddSnapshot(
        "Pause", {{"SFX", engine::kSilentDb}, {"Music", -20.0f}, {"Commentary", engine::kSilentDb}});
    // The crowd plays on the music group; the quieter mix lowers it while the ball is out.
    handler->_playerOut = mixer->AddSnapshot("PlayerOut", {{"Music", -10.0f}});
    handler->_SFXMuteVol = engine::kSilentDb;
    handler->_SFXUnMuteVol = 0.0f;
    handler->_MusicMuteVol = engine::kSilentDb;
    handler->_MusicUnMuteVol = 0.0f;
    handler->_CommentaryMuteVol = engine::kSilentDb;
    handler->_CommentaryUnMuteVol = 0.0f;

    const GameClips& clips = Clips();
    handler->_SFXSoundContainerList = clips.effects;
    handler->_MusicSoundContainerList = clips.music;
    handler->menuMusicClips = {clips.crowd};
    return handler;
}
