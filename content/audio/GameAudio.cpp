#include "content/audio/GameAudio.h"

#include <memory>
#include <string>
#include <vector>

#include "content/audio/SoundLevels.h"
#include "content/audio/SynthesizedSounds.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"

namespace {

// A sound made by code and how long it is.
struct Recipe {
    std::string name;
    std::vector<float> (*make)(int sampleRate);
    size_t frames;
};

// At the sound's level from the table; silent, of the same length, when nothing will play it.
std::shared_ptr<engine::AudioClip> MakeClip(const Recipe& r, bool audible) {
    auto clip = engine::AudioClip::Create(r.name, static_cast<int>(r.frames), 1, sounds::kSampleRate);
    if (!audible) return clip;
    clip->SetData(r.make(sounds::kSampleRate));
    engine::Synth::Normalize(*clip, sounds::PeakFor(r.name));
    return clip;
}

// Made once: the same samples serve every start scene of the run.
struct GameClips {
    std::vector<SFXSoundContainer> effects;
    std::vector<MusicSoundContainer> music;
    std::shared_ptr<engine::AudioClip> crowd;
};

GameClips MakeClips(bool audible) {
    using sounds::Frames;
    GameClips c;
    const std::pair<SFXSoundNames, Recipe> effects[] = {
        {SFXSoundNames::NORMAL_HIT, {"", sounds::BatHit, Frames(sounds::kBatHitSeconds)}},
        {SFXSoundNames::PERFECT_HIT, {"", sounds::PerfectHit, Frames(sounds::kPerfectHitSeconds)}},
        {SFXSoundNames::COIN_COLLECT, {"", sounds::Coin, Frames(sounds::kCoinSeconds)}},
        {SFXSoundNames::BALL_BOUNCE, {"", sounds::Bounce, Frames(sounds::kBounceSeconds)}},
        {SFXSoundNames::COLLECTABLES_SOUND, {"", sounds::Pickup, Frames(sounds::kPickupSeconds)}},
        {SFXSoundNames::BAT_UNLOCK, {"", sounds::Unlock, Frames(sounds::kUnlockSeconds)}},
        {SFXSoundNames::BUUTON_CLICK, {"", sounds::Button, Frames(sounds::kButtonSeconds)}},
        {SFXSoundNames::UPGRADE_BUTTON, {"", sounds::Upgrade, Frames(sounds::kUpgradeSeconds)}},
        {SFXSoundNames::POPUP, {"", sounds::Popup, Frames(sounds::kPopupSeconds)}},
        {SFXSoundNames::DISTANCEUI, {"", sounds::Distance, Frames(sounds::kDistanceSeconds)}},
    };
    for (auto [name, recipe] : effects) {
        recipe.name = EnumName(name);
        c.effects.push_back({name, MakeClip(recipe, audible)});
    }
    c.music.push_back({MusicSoundNames::LEVEL_UPGRADE,
                       MakeClip({"LEVEL_UPGRADE", sounds::LevelUpMusic, Frames(sounds::kLevelUpMusicSeconds)}, audible)});
    c.crowd = MakeClip({"Crowd", sounds::Crowd, sounds::CrowdFrames()}, audible);
    return c;
}

// Synthesising is most of what building the start scene costs; a run that plays nothing (headless,
// no sound device) skips it.
const GameClips& Clips(bool audible) {
    if (audible) {
        static const GameClips heard = MakeClips(true);
        return heard;
    }
    static const GameClips silent = MakeClips(false);
    return silent;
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

    const GameClips& clips = Clips(world.GetService<engine::AudioSystem>().backend().audible());
    handler->_SFXSoundContainerList = clips.effects;
    handler->_MusicSoundContainerList = clips.music;
    handler->menuMusicClips = {clips.crowd};
    return handler;
}
