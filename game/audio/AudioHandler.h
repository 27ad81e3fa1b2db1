#pragma once
// The game's one sound player: three players (effects, music, commentary) on the mixer's groups,
// effects and music by name from the clip tables, mute and unmute through the mixer's "MasterVol",
// and snapshots for pause and crowd level. There is one effects player: starting an effect cuts
// off the one playing. A name without a clip plays nothing.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/audio/SoundNames.h"

struct SFXSoundContainer {
    SFXSoundNames _SfxSoundName = SFXSoundNames::NONE;
    std::shared_ptr<engine::AudioClip> _Clip;
};

struct MusicSoundContainer {
    MusicSoundNames _MusicSoundName = MusicSoundNames::NONE;
    std::shared_ptr<engine::AudioClip> _Clip;
};

class AudioHandler : public engine::Component {
  public:
    // Names of per-group volume parameters of the mixer; nothing sets them.
    static constexpr const char* SFXVOL_EXPOSEPARAMETER = "SFXVol";
    static constexpr const char* MUSICVOL_EXPOSEPARAMETER = "MusicVol";
    static constexpr const char* COMMENTARYVOL_EXPOSEPARAMETER = "CommentaryVol";

    // Settings the scene fills.
    std::vector<std::shared_ptr<engine::AudioClip>> menuMusicClips;
    std::vector<SFXSoundContainer> _SFXSoundContainerList;
    std::vector<MusicSoundContainer> _MusicSoundContainerList;
    std::shared_ptr<engine::AudioMixer> _MasterMixer;  // exposes "MasterVol"
    engine::AudioMixerGroup _SFXAudioMixerGroup;
    engine::AudioMixerGroup _MusicAudioMixerGroup;
    engine::AudioMixerGroup _CommentaryAudioMixerGroup;
    engine::AudioMixerSnapshot _PauseSnapshot;
    engine::AudioMixerSnapshot _UnPauseSnapshot;
    engine::AudioMixerSnapshot _playerOut;  // the reduced-crowd mix
    float _SFXMuteVol = 0.0f;               // written to "MasterVol" to mute
    float _SFXUnMuteVol = 0.0f;             // and to unmute
    float _MusicMuteVol = 0.0f;
    float _MusicUnMuteVol = 0.0f;
    float _CommentaryMuteVol = 0.0f;
    float _CommentaryUnMuteVol = 0.0f;
    float crowdSoundReduceBy = 0.5f;    // seconds to the reduced-crowd snapshot
    float crowdSoundIncreaseBy = 1.0f;  // seconds back to the normal one
    // The crowd under the whole round: looped from the start on a player of its own, into a group
    // the snapshots raise (a cheer) and lower (a murmur). StopAllAudio leaves it playing.
    std::shared_ptr<engine::AudioClip> crowdBedClip;
    engine::AudioMixerGroup _CrowdAudioMixerGroup;

    // Made at creation.
    engine::Ref<engine::AudioSource> mSfxAudioSource;
    engine::Ref<engine::AudioSource> mMusicAudioSource;
    engine::Ref<engine::AudioSource> mCommentaryAudioSource;
    engine::Ref<engine::AudioSource> mCrowdAudioSource;

    // The handler of the scene, found and cached on first use; none without one.
    static AudioHandler* SharedInstance();

    float MusicMuteVol() const { return _MusicMuteVol; }
    float MusicUnMuteVol() const { return _MusicUnMuteVol; }
    float CommentaryMuteVol() const { return _CommentaryMuteVol; }
    float CommentaryUnMuteVol() const { return _CommentaryUnMuteVol; }

    void Awake() override;
    void Start() override;

    void PlaySFxSound(SFXSoundNames soundName, bool loop_);
    void PlaySFxSoundDelayed(SFXSoundNames soundName, float delay);
    bool IsSfxSoundPlaying(SFXSoundNames soundName) const;
    void PlayMusicSound(MusicSoundNames soundName, bool loop_);
    // A random clip of menuMusicClips, looping, on the music player.
    void PlayMainMenuSound();
    void StopAllAudio();
    void PauseSFXAudio();
    void PlayPausedSFXAudio();
    void MuteSound();
    void UnMuteSound();
    void onGamePause();
    void OnGameResume();
    void IncreaseCrowdSoundEffect(bool increaseSound);
    // A moment worth celebrating (a purchase, an unlock, a distance passed), on the commentary
    // player, so no bounce or pickup on the effects player cuts it off, nor it them.
    void PlayCheerSound(SFXSoundNames soundName);

  private:
    std::shared_ptr<engine::AudioClip> ClipOf(SFXSoundNames name) const;
    std::shared_ptr<engine::AudioClip> ClipOf(MusicSoundNames name) const;

    static inline engine::Ref<AudioHandler> sharedInstance;
};
