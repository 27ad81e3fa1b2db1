#pragma once
// Sound through SDL2: 48 kHz stereo float to the default device.
//
//   world.GetService<AudioSystem>().SetBackend(CreateSdlAudioBackend());
//
// When there is no sound device, this gives the null backend instead and says so in one log line;
// the game runs on without sound.
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

std::unique_ptr<AudioBackend> CreateSdlAudioBackend();

}  // namespace engine
