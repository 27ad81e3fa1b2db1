/*
 * Makes four audio sources on its own object in Awake and routes each to its mixer group, then
 * plays clips on them by looking names up in the tables the scene fills. The crowd source is set
 * up once and left looping, while the other three take a new clip for each request. Loudness is
 * handled apart from the sources: muting writes a mixer parameter, and pausing or changing the
 * crowd level moves between mixer snapshots. The tables, groups and crowd clip have to be filled
 * before Awake and Start read them.
 */
#include "game/audio/AudioHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

AudioHandler* AudioHandler::SharedInstance() {
    // The scene is searched only while the cached reference is empty, and the search may find
    // nothing, so callers check the result for null.
    if (!sharedInstance) sharedInstance = engine::FindObjectOfType<AudioHandler>();
    return sharedInstance.get();
}

void AudioHandler::Awake() {
    mSfxAudioSource = gameObject()->AddComponent<engine::AudioSource>();
    mSfxAudioSource->outputAudioMixerGroup = _SFXAudioMixerGroup;
    mSfxAudioSource->playOnAwake = false;
    mMusicAudioSource = gameObject()->AddComponent<engine::AudioSource>();
    mMusicAudioSource->outputAudioMixerGroup = _MusicAudioMixerGroup;
    mMusicAudioSource->playOnAwake = false;
    mCommentaryAudioSource = gameObject()->AddComponent<engine::AudioSource>();
    mCommentaryAudioSource->outputAudioMixerGroup = _CommentaryAudioMixerGroup;
    mCommentaryAudioSource->playOnAwake = false;
    mCrowdAudioSource = gameObject()->AddComponent<engine::AudioSource>();
    mCrowdAudioSource->outputAudioMixerGroup = _CrowdAudioMixerGroup;
    mCrowdAudioSource->playOnAwake = false;
    mCrowdAudioSource->loop = true;
    mCrowdAudioSource->clip = crowdBedClip;
    // The round begins with the crowd murmuring.
    if (_playerOut) _playerOut.TransitionTo(0.0f);
}

void AudioHandler::Start() {
    if (mCrowdAudioSource && mCrowdAudioSource->clip) mCrowdAudioSource->Play();
}

std::shared_ptr<engine::AudioClip> AudioHandler::ClipOf(SFXSoundNames name) const {
    // The first matching row wins, so a second row with the same name is never reached.
    for (const SFXSoundContainer& c : _SFXSoundContainerList)
        if (c._SfxSoundName == name) return c._Clip;
    return nullptr;
}

std::shared_ptr<engine::AudioClip> AudioHandler::ClipOf(MusicSoundNames name) const {
    for (const MusicSoundContainer& c : _MusicSoundContainerList)
        if (c._MusicSoundName == name) return c._Clip;
    return nullptr;
}

void AudioHandler::PlaySFxSound(SFXSoundNames soundName, bool loop_) {
    engine::Debug::Log("PlaySFxSound", Named(soundName));
    engine::AudioSource* sfx = mSfxAudioSource.get();
    if (!sfx) return;
    // The clip is replaced even when the name has none. The source then holds no clip, and
    // IsSfxSoundPlaying answers false for the effect that was there before.
    sfx->clip = ClipOf(soundName);
    sfx->loop = loop_;
    if (sfx->clip) {
        sfx->Stop();
        sfx->Play();
    }
}

void AudioHandler::PlaySFxSoundDelayed(SFXSoundNames soundName, float delay) {
    engine::AudioSource* sfx = mSfxAudioSource.get();
    if (!sfx) return;
    sfx->clip = ClipOf(soundName);
    if (sfx->clip) {
        sfx->Stop();
        sfx->PlayDelayed(delay);
    }
}

bool AudioHandler::IsSfxSoundPlaying(SFXSoundNames soundName) const {
    const engine::AudioSource* sfx = mSfxAudioSource.get();
    if (!sfx) return false;
    const std::shared_ptr<engine::AudioClip> clip = ClipOf(soundName);
    // Clips are compared, not names: two names that share one clip both count as playing. A name
    // without a clip never does.
    return clip && sfx->clip == clip && sfx->isPlaying();
}

void AudioHandler::PlayMusicSound(MusicSoundNames soundName, bool loop_) {
    engine::AudioSource* music = mMusicAudioSource.get();
    if (!music) return;
    music->clip = ClipOf(soundName);
    music->loop = loop_;
    if (music->clip) {
        music->Stop();
        music->Play();
    }
}

void AudioHandler::PlayMainMenuSound() {
    engine::AudioSource* music = mMusicAudioSource.get();
    // With no menu clips there is nothing to pick from.
    if (!music || menuMusicClips.empty()) return;
    // The result is used as an index, so this counts on Range leaving out its upper bound: three
    // clips give 0, 1 or 2.
    const int i = engine::Random::Range(0, static_cast<int>(menuMusicClips.size()));
    music->clip = menuMusicClips[static_cast<size_t>(i)];
    music->loop = true;
    music->Stop();
    music->Play();
}

void AudioHandler::StopAllAudio() {
    if (mMusicAudioSource) mMusicAudioSource->Stop();
    if (mSfxAudioSource) mSfxAudioSource->Stop();
    if (mCommentaryAudioSource) mCommentaryAudioSource->Stop();
}

void AudioHandler::PauseSFXAudio() {
    if (mSfxAudioSource) mSfxAudioSource->Pause();
}

void AudioHandler::PlayPausedSFXAudio() {
    // No clip is assigned here, so this acts on whatever the last effects call left on the source.
    if (mSfxAudioSource) mSfxAudioSource->Play();
}

void AudioHandler::MuteSound() {
    // The _SFX pair of levels goes to the master parameter, so it reaches further than the effects
    // group.
    if (_MasterMixer) _MasterMixer->SetFloat("MasterVol", _SFXMuteVol);
}

void AudioHandler::UnMuteSound() {
    if (_MasterMixer) _MasterMixer->SetFloat("MasterVol", _SFXUnMuteVol);
}

void AudioHandler::onGamePause() {
    if (_PauseSnapshot) _PauseSnapshot.TransitionTo(0.01f);
}

void AudioHandler::OnGameResume() {
    if (_UnPauseSnapshot) _UnPauseSnapshot.TransitionTo(0.01f);
}

void AudioHandler::PlayCheerSound(SFXSoundNames soundName) {
    engine::Debug::Log("PlayCheerSound", Named(soundName));
    engine::AudioSource* cheer = mCommentaryAudioSource.get();
    if (!cheer) return;
    cheer->clip = ClipOf(soundName);
    cheer->loop = false;
    if (cheer->clip) {
        cheer->Stop();
        cheer->Play();
    }
}

void AudioHandler::IncreaseCrowdSoundEffect(bool increaseSound) {
    if (increaseSound) {
        // The normal crowd level is the same snapshot OnGameResume uses, reached over
        // crowdSoundIncreaseBy (1 s by default) instead of 0.01 s.
        if (_UnPauseSnapshot) _UnPauseSnapshot.TransitionTo(crowdSoundIncreaseBy);
    } else if (_playerOut) {
        _playerOut.TransitionTo(crowdSoundReduceBy);
    }
}
