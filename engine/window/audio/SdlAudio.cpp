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

// Opening the device can take a while (SDL tries each sound system in turn; on a machine with
// none, about 85 ms), and the first frames need no sound, so on the desktop the device is opened
// on a thread of its own while the game starts. Until it is open the frames' states are dropped:
// the first state after it opens carries every player where it is by then (a playing loop joins at
// its place), so nothing is lost or reordered from that moment on.
class SdlAudioBackend final : public AudioBackend {
  public:
    SdlAudioBackend() = default;
    ~SdlAudioBackend() override {
        if (opener_ != nullptr) SDL_WaitThread(opener_, nullptr);
        if (device_ != 0) SDL_CloseAudioDevice(device_);
        if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void StartOpening() {
        // An SDL thread, not a std::thread: SDL frees its per-thread error text when its own
        // threads end, and a std::thread left it behind (a leak report in every sanitizer run).
        opener_ = SDL_CreateThread(
            [](void* self) { return static_cast<SdlAudioBackend*>(self)->OpenNow() ? 0 : 1; },
            "sixer-audio-open", this);
        if (opener_ == nullptr) OpenNow();
    }
    // False with the reason.
    bool OpenNow() {
        [[maybe_unused]] const QuietAlsa quiet;  // an empty type where there is no ALSA
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Fail();
        ownsSubsystem_ = true;
        SDL_AudioSpec want{};
        want.freq = 48000;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = &SdlAudioBackend::Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) return Fail();
        SDL_PauseAudioDevice(device_, 0);
        state_.store(kOpen, std::memory_order_release);
        return true;
    }
    const std::string& error() const { return error_; }

    // Without a device the sound goes nowhere, as with the null backend.
    const char* name() const override {
        return state_.load(std::memory_order_acquire) == kFailed ? "null" : "sdl";
    }
    bool audible() const override { return state_.load(std::memory_order_acquire) != kFailed; }

    void Submit(std::span<const VoiceState> voices) override {
        const int state = state_.load(std::memory_order_acquire);
        if (state == kOpening) return;
        if (state == kFailed) {
            if (!warned_) Debug::LogWarning("No sound device (" + error_ + "): the game runs without sound");
            warned_ = true;
            return;
        }
        SDL_LockAudioDevice(device_);
        mixer_.Update(voices);
        SDL_UnlockAudioDevice(device_);
    }

    int64_t framesPlayed() const override { return played_.load(std::memory_order_relaxed); }

  private:
    enum { kOpening, kOpen, kFailed };

    bool Fail() {
        error_ = SDL_GetError();
        state_.store(kFailed, std::memory_order_release);
        return false;
    }

    static void Callback(void* user, Uint8* stream, int bytes) {
        auto* self = static_cast<SdlAudioBackend*>(user);
        // A stereo float frame takes 8 bytes, so 8192 bytes are 1024 frames.
        const int frames = bytes / static_cast<int>(2 * sizeof(float));
        self->mixer_.Render(reinterpret_cast<float*>(stream), frames);
        self->played_.fetch_add(frames, std::memory_order_relaxed);
    }

    // Written by the opener before it stores the state; read after the state is seen.
    SDL_AudioDeviceID device_ = 0;
    bool ownsSubsystem_ = false;
    std::string error_;
    std::atomic<int> state_{kOpening};
    bool warned_ = false;
    SDL_Thread* opener_ = nullptr;
    VoiceMixer mixer_{48000};
    std::atomic<int64_t> played_{0};
};

}  // namespace

std::unique_ptr<AudioBackend> CreateSdlAudioBackend(SdlAudioOpen when) {
    auto backend = std::make_unique<SdlAudioBackend>();
#ifdef __EMSCRIPTEN__
    when = SdlAudioOpen::Now;  // no threads in the page, and the browser's audio opens at once
#endif
    if (when == SdlAudioOpen::InBackground) {
        backend->StartOpening();
        return backend;
    }
    if (backend->OpenNow()) return backend;
    Debug::LogWarning("No sound device (" + backend->error() + "): the game runs without sound");
    return std::make_unique<NullAudioBackend>();
}

}  // namespace engine
