/*
 * Plays the game's mixed voices on the default output device through SDL. Open starts the device;
 * from then on SDL calls Callback on its own audio thread, which renders the mixer into SDL's
 * buffer and counts the frames. The game side hands over voice states with Submit, under the
 * device lock because both sides use the same mixer. The factory tries Open once and hands out the
 * null backend if it fails.
 */
#include "engine/window/audio/SdlAudio.h"

#include <SDL.h>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include <atomic>
#include <string>

#include "engine/audio/VoiceMixer.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// ALSA prints its own lines on stderr when there is no sound card, beside the one warning the game
// gives with SDL's reason. While SDL opens the device, those lines are dropped; ALSA is reached
// through the copy SDL loads anyway, so a machine without it loses nothing.
class QuietAlsa {
  public:
    QuietAlsa() {
        library_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library_) return;
        setHandler_ = reinterpret_cast<SetHandler>(dlsym(library_, "snd_lib_error_set_handler"));
        if (setHandler_) setHandler_(&Drop);
    }
    // Runs on every return from Open. The handler goes back before the library handle is released,
    // since the call goes through that handle.
    ~QuietAlsa() {
        if (setHandler_) setHandler_(nullptr);  // ALSA's own handler again, for errors while playing
        if (library_) dlclose(library_);
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

  private:
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    static void Drop(const char*, int, const char*, int, const char*, ...) {}

    void* library_ = nullptr;
    SetHandler setHandler_ = nullptr;
};
#else
struct QuietAlsa {};
#endif

class SdlAudioBackend final : public AudioBackend {
  public:
    SdlAudioBackend() = default;
    // Closing the device ends the callbacks, so it must come before the mixer they use is
    // destroyed. After a failed Open each step is skipped unless its part succeeded.
    ~SdlAudioBackend() override {
        if (device_ != 0) SDL_CloseAudioDevice(device_);
        if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool Open(std::string& error) {
        [[maybe_unused]] const QuietAlsa quiet;  // an empty type where there is no ALSA
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        ownsSubsystem_ = true;
        // The last argument of the open call, 0, allows no format changes: SDL converts where the
        // hardware differs, so Callback can count on stereo floats at the mixer's 48000 Hz. A
        // buffer of 1024 frames lasts about 21 ms.
        SDL_AudioSpec want{};
        want.freq = 48000;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = &SdlAudioBackend::Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) {
            error = SDL_GetError();
            return false;
        }
        // SDL opens devices paused; no callback runs before this call.
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    const char* name() const override { return "sdl"; }

    // While the lock is held SDL does not run Callback, so a buffer is never rendered from
    // half-updated voices.
    void Submit(std::span<const VoiceState> voices) override {
        SDL_LockAudioDevice(device_);
        mixer_.Update(voices);
        SDL_UnlockAudioDevice(device_);
    }

    int64_t framesPlayed() const override { return played_.load(std::memory_order_relaxed); }

  private:
    static void Callback(void* user, Uint8* stream, int bytes) {
        auto* self = static_cast<SdlAudioBackend*>(user);
        // A stereo float frame takes 8 bytes, so 8192 bytes are 1024 frames.
        const int frames = bytes / static_cast<int>(2 * sizeof(float));
        self->mixer_.Render(reinterpret_cast<float*>(stream), frames);
        self->played_.fetch_add(frames, std::memory_order_relaxed);
    }

    SDL_AudioDeviceID device_ = 0;
    bool ownsSubsystem_ = false;
    VoiceMixer mixer_{48000};
    std::atomic<int64_t> played_{0};
};

}  // namespace

std::unique_ptr<AudioBackend> CreateSdlAudioBackend() {
    auto backend = std::make_unique<SdlAudioBackend>();
    std::string error;
    if (backend->Open(error)) return backend;
    Debug::LogWarning("No sound device (" + error + "): the game runs without sound");
    return std::make_unique<NullAudioBackend>();
}

}  // namespace engine
