#pragma once
// The world's sound: it keeps the players, advances them once per frame (the Animation phase) in
// unscaled time, works out their gains through the mixer groups and hands the result to the backend.
//
// The backend is the null one until the program sets another:
//   world.GetService<AudioSystem>().SetBackend(CreateSdlAudioBackend());
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/scene/PhaseHook.h"
#include "engine/scene/World.h"

namespace engine {

class AudioSource;

class AudioSystem final : public Service {
  public:
    explicit AudioSystem(World& world);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }

    int playingCount() const;

  private:
    friend class AudioSource;
    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    void Advance();

    World& world_;
    uint32_t nextVoiceId_ = 1;
    std::unique_ptr<AudioBackend> backend_;
    MemberList<AudioSource> sources_;
    std::vector<VoiceState> voices_;
    PhaseHook hook_;
};

}  // namespace engine
