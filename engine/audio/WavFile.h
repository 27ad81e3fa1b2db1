#pragma once
// WAV files: PCM 8, 16, 24 or 32 bits, or 32-bit float, any rate, 1 to 8 channels.
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

// nullptr with `error` ("<path>: <what is wrong>") when the file is missing or not a WAV this reads.
std::shared_ptr<AudioClip> LoadWav(const std::string& path, std::string& error);
// The same from bytes in memory; `where` names them in errors.
std::shared_ptr<AudioClip> DecodeWav(std::string_view bytes, const std::string& where, std::string& error);
// Writes 16-bit PCM (atomically).
bool SaveWav(const std::string& path, const AudioClip& clip, std::string& error);

}  // namespace engine
