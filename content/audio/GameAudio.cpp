/*
 * Turns a table of sound recipes into audio clips and hands them to an AudioHandler wired to a
 * mixer of its own. The recipes are sorted into effects, music and the crowd, and the result is
 * kept for the whole run in two sets, one synthesised and one silent. Building a handler picks the
 * set that suits the audio backend. The synthesised set can be made ahead of time, and whichever
 * caller comes first pays for it.
 */
#include "content/audio/GameAudio.h"

#include <memory>
#include <string>
#include <vector>

#include "content/audio/SoundLevels.h"
#include "content/audio/SynthesizedSounds.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"

namespace {

using engine::Synth::Frames;
using sounds::kSampleRate;

// At the sound's level from the table; silent, of the same length, when nothing will play it.
std::shared_ptr<engine::AudioClip> MakeClip(const SoundRecipe& r, bool audible) {
    // The name also selects the level in PeakFor below, so renaming a sound can change its
    // loudness.
    const std::string name = SoundName(r);
    auto clip = engine::AudioClip::Create(name, r.frames, 1, kSampleRate);
    if (!audible) return clip;
    // SetData gets a pointer without a length, so the recipe must produce the r.frames samples the
    // clip was created with.
    clip->SetData(r.make(kSampleRate)->data());
    engine::Synth::Normalize(*clip, sounds::PeakFor(name));
    return clip;
}

// Made once: the same samples serve every start scene of the run.
struct GameClips {
    std::vector<SFXSoundContainer> effects;
    std::vector<MusicSoundContainer> music;
    std::shared_ptr<engine::AudioClip> crowd;
};

// The effect is tested first, then the music; a recipe with neither is the crowd. LEVEL_UPGRADE
// music, whose effect is NONE, lands in the music list. There is one crowd slot, so a second such
// recipe would replace the first.
GameClips MakeClips(bool audible) {
    GameClips c;
    for (const SoundRecipe& r : GameSoundRecipes()) {
        if (r.effect != SFXSoundNames::NONE)
            c.effects.push_back({r.effect, MakeClip(r, audible)});
        else if (r.music != MusicSoundNames::NONE)
            c.music.push_back({r.music, MakeClip(r, audible)});
        else
            c.crowd = MakeClip(r, audible);
    }
    return c;
}

// Synthesising is most of what building the start scene costs; a run that plays nothing (headless,
// no sound device) skips it.
const GameClips& Clips(bool audible) {
    if (audible) {
        // A local static is initialised once even when threads race: if MakeGameSounds is still at
        // work elsewhere, a caller here waits for it to finish. Keeping the silent set apart means
        // asking for it never starts the synthesis.
        static const GameClips heard = MakeClips(true);
        return heard;
    }
    static const GameClips silent = MakeClips(false);
    return silent;
}

}  // namespace

void MakeGameSounds() {
    // The result is dropped; the call is there to fill the static. It asks for the audible set
    // without consulting a backend, as it has no world to get one from.
    Clips(true);
}

std::span<const SoundRecipe> GameSoundRecipes() {
    using N = SFXSoundNames;
    // Static, so the returned span stays valid. In the effect rows {} sets music to the enum's
    // zero value, not to the field's default; that does no harm because the effect is tested
    // before the music is looked at.
    static const SoundRecipe recipes[] = {
        {N::NORMAL_HIT, {}, sounds::BatHit, Frames(sounds::kBatHitSeconds)},
        {N::PERFECT_HIT, {}, sounds::PerfectHit, Frames(sounds::kPerfectHitSeconds)},
        {N::COIN_COLLECT, {}, sounds::Coin, Frames(sounds::kCoinSeconds)},
        {N::BALL_BOUNCE, {}, sounds::Bounce, Frames(sounds::kBounceSeconds)},
        {N::COLLECTABLES_SOUND, {}, sounds::Pickup, Frames(sounds::kPickupSeconds)},
        {N::BAT_UNLOCK, {}, sounds::Unlock, Frames(sounds::kUnlockSeconds)},
        {N::BUUTON_CLICK, {}, sounds::Button, Frames(sounds::kButtonSeconds)},
        {N::UPGRADE_BUTTON, {}, sounds::Upgrade, Frames(sounds::kUpgradeSeconds)},
        {N::POPUP, {}, sounds::Popup, Frames(sounds::kPopupSeconds)},
        {N::DISTANCEUI, {}, sounds::Distance, Frames(sounds::kDistanceSeconds)},
        {N::METER_TAP, {}, sounds::MeterTap, Frames(sounds::kMeterTapSeconds)},
        {N::PURCHASE, {}, sounds::Purchase, Frames(sounds::kPurchaseSeconds)},
        {N::BEST_DISTANCE, {}, sounds::BestDistance, Frames(sounds::kBestDistanceSeconds)},
        {N::LEVEL_TARGET, {}, sounds::LevelTarget, Frames(sounds::kLevelTargetSeconds)},
        {N::NONE, MusicSoundNames::LEVEL_UPGRADE, sounds::LevelUpMusic, Frames(sounds::kLevelUpMusicSeconds)},
        {N::NONE, MusicSoundNames::BETWEEN_ROUNDS, sounds::BetweenRounds,
         Frames(sounds::kBetweenRoundsSeconds)},
        {N::NONE, MusicSoundNames::NONE, sounds::Crowd, sounds::CrowdFrames()},
    };
    return recipes;
}

// Tests in the same order as MakeClips, so a clip's name agrees with the list it is put in.
std::string SoundName(const SoundRecipe& r) {
    if (r.effect != SFXSoundNames::NONE) return EnumName(r.effect);
    if (r.music != MusicSoundNames::NONE) return EnumName(r.music);
    return "Crowd";
}

AudioHandler* BuildAudioHandler(engine::World& world, engine::Transform* parent) {
    auto mixer = engine::AudioMixer::Create("GameMixer");
    const engine::AudioMixerGroup sfx = mixer->AddGroup("SFX");
    const engine::AudioMixerGroup music = mixer->AddGroup("Music");
    const engine::AudioMixerGroup commentary = mixer->AddGroup("Commentary");
    // This group gets no volume parameter below, unlike the other three; its level is set through
    // the snapshots.
    const engine::AudioMixerGroup crowd = mixer->AddGroup("Crowd");
    mixer->ExposeVolume("MasterVol", mixer->master());
    mixer->ExposeVolume(AudioHandler::SFXVOL_EXPOSEPARAMETER, sfx);
    mixer->ExposeVolume(AudioHandler::MUSICVOL_EXPOSEPARAMETER, music);
    mixer->ExposeVolume(AudioHandler::COMMENTARYVOL_EXPOSEPARAMETER, commentary);

    AudioHandler* handler = world.CreateGameObject("AudioHandler", parent)->AddComponent<AudioHandler>();
    handler->_MasterMixer = mixer;
    handler->_SFXAudioMixerGroup = sfx;
    handler->_MusicAudioMixerGroup = music;
    handler->_CommentaryAudioMixerGroup = commentary;
    handler->_CrowdAudioMixerGroup = crowd;
    // The normal mix has the crowd cheering; the quieter one, where a round starts and ends, has
    // it murmuring (kCrowdMurmurDb under the cheer).
    handler->_UnPauseSnapshot = mixer->AddSnapshot("UnPause", {});
    // Levels are in decibels: -20 is a tenth of the amplitude. The crowd sits 10 dB under its
    // murmur, about 0.32 of that amplitude.
    handler->_PauseSnapshot = mixer->AddSnapshot("Pause", {{"SFX", engine::kSilentDb},
                                                           {"Music", -20.0f},
                                                           {"Commentary", engine::kSilentDb},
                                                           {"Crowd", sounds::kCrowdMurmurDb - 10.0f}});
    handler->_playerOut = mixer->AddSnapshot("PlayerOut", {{"Crowd", sounds::kCrowdMurmurDb}});
    handler->_SFXMuteVol = engine::kSilentDb;
    // 0 dB leaves the signal unchanged, so unmuting adds no gain.
    handler->_SFXUnMuteVol = 0.0f;
    handler->_MusicMuteVol = engine::kSilentDb;
    handler->_MusicUnMuteVol = 0.0f;
    handler->_CommentaryMuteVol = engine::kSilentDb;
    handler->_CommentaryUnMuteVol = 0.0f;

    // Decided once, as the handler is built; a later change of the backend does not swap its
    // clips. Silent clips keep the names and lengths of the real ones.
    const GameClips& clips = Clips(world.GetService<engine::AudioSystem>().backend().audible());
    // The lists are copied but the clips in them are shared, so altering a clip's samples through
    // one handler would be heard in the others too.
    handler->_SFXSoundContainerList = clips.effects;
    handler->_MusicSoundContainerList = clips.music;
    // The one crowd clip serves both as the menu music and as the crowd bed.
    handler->menuMusicClips = {clips.crowd};
    handler->crowdBedClip = clips.crowd;
    return handler;
}
