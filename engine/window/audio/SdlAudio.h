#pragma once
// Sound through SDL2: 48 kHz stereo float to the default device.
//
//   world.GetService<AudioSystem>().SetBackend(CreateSdlAudioBackend());
//
// By default the device opens on a thread of its own, off the start's path, and nothing plays until
// it is open; with SdlAudioOpen::Now it is open (or has failed) when this returns. When there is no
// sound device, the backend says so in one log line (in the background, from the first frame after
// it learns it) and plays nothing, as the null backend; the game runs on without sound.
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

enum class SdlAudioOpen { InBackground, Now };

std::unique_ptr<AudioBackend> CreateSdlAudioBackend(SdlAudioOpen when = SdlAudioOpen::InBackground);

}  // namespace engine
