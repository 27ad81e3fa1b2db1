/*
 * Converts between WAV bytes and clips of float samples. LoadWav reads a whole file and passes it
 * to DecodeWav, which walks the chunks, checks the format and only then creates the clip and fills
 * it through ReadSample. SaveWav goes the other way and writes 16-bit PCM whatever the clip was
 * loaded from. Failures come back as null or false, with the reason in `error`.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/persist/AtomicFile.h"

namespace engine {

namespace {

// Reads the lowest byte first, whatever the machine's own order. There is no bounds check, so the
// caller must know that four bytes follow `at`. The casts to unsigned char stop bytes of 0x80 and
// up from spreading their sign over the others.
uint32_t U32(std::string_view b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
uint16_t U16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

float ReadSample(std::string_view b, size_t at, int bits, bool isFloat) {
    if (isFloat) {
        const uint32_t u = U32(b, at);
        float f;
        std::memcpy(&f, &u, sizeof f);
        // A NaN or infinity would spread through every later sum in the mix, so it is read as
        // silence.
        return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
    }
    switch (bits) {
        // 8-bit samples are unsigned with silence at 128: 0 gives -1 and 255 about 0.992.
        case 8: return (static_cast<float>(static_cast<unsigned char>(b[at])) - 128.0f) / 128.0f;
        case 16: return static_cast<float>(static_cast<int16_t>(U16(b, at))) / 32768.0f;
        case 24: {
            // The three bytes go into the top of the word so that the shift back down extends the
            // sign: FF FF FF becomes 0xFFFFFF00, then -1.
            int32_t v = static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 8 |
                                             static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
                                             static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 24);
            return static_cast<float>(v >> 8) / 8388608.0f;
        }
        default: return static_cast<float>(static_cast<int32_t>(U32(b, at))) / 2147483648.0f;
    }
}

}  // namespace

std::shared_ptr<AudioClip> DecodeWav(std::string_view bytes, const std::string& where, std::string& error) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        error = where + ": not a WAV file";
        return nullptr;
    }
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    bool haveFormat = false;
    std::string_view data;
    bool haveData = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const uint32_t size = U32(bytes, at + 4);
        const size_t body = at + 8;
        // The space left is compared with the size, rather than body + size with the end, so a
        // huge size cannot overflow the sum.
        const size_t available = bytes.size() - body;
        if (id == "fmt ") {
            // 16 bytes reach just past the bit depth, the last field read from the basic format.
            if (size < 16 || size > available) {
                error = where + ": the format chunk is cut short";
                return nullptr;
            }
            format = U16(bytes, body);
            channels = U16(bytes, body + 2);
            rate = U32(bytes, body + 4);
            bits = U16(bytes, body + 14);
            if (format == 0xFFFE && size >= 26) format = U16(bytes, body + 24);  // extensible: the sub-format
            haveFormat = true;
        } else if (id == "data") {
            // Some writers leave the size of a streamed data chunk open; take what is there.
            data = bytes.substr(body, std::min<size_t>(size, available));
            haveData = true;
            // The walk ends at the first data chunk, so a format chunk that comes after it is not
            // seen.
            break;
        }
        if (size > available) break;
        // Chunks start at even offsets, so an odd size is followed by one padding byte: a size of
        // 5 moves on by 6.
        at = body + size + (size & 1u);
    }
    if (!haveFormat) {
        error = where + ": no format chunk";
        return nullptr;
    }
    const bool isFloat = format == 3;
    // From here on bits is a whole number of bytes and at least 8, which ReadSample and the frame
    // size below rely on.
    if (!((format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) || (isFloat && bits == 32))) {
        error = where + ": format " + std::to_string(format) + " with " + std::to_string(bits) +
                " bits is not PCM or 32-bit float";
        return nullptr;
    }
    if (channels < 1 || channels > 8 || rate < 1000 || rate > 192000) {
        error = where + ": " + std::to_string(channels) + " channels at " + std::to_string(rate) +
                " Hz is out of range";
        return nullptr;
    }
    if (!haveData) {
        error = where + ": no data chunk";
        return nullptr;
    }
    const size_t frameBytes = static_cast<size_t>(bits / 8) * channels;
    // The division drops an incomplete last frame: 10 bytes of 16-bit stereo make 2 frames and
    // leave 2 bytes unused. Since channels is at least 1, frameBytes is never 0. An empty data
    // chunk gives a clip of no frames, not an error.
    const size_t frames = data.size() / frameBytes;
    if (frames > static_cast<size_t>(INT32_MAX)) {
        error = where + ": too long";
        return nullptr;
    }
    // The clip is named after the file without its folders, extension included; a `where` with no
    // slash is used whole.
    const size_t slash = where.find_last_of('/');
    auto clip = AudioClip::Create(slash == std::string::npos ? where : where.substr(slash + 1),
                                  static_cast<int>(frames), channels, static_cast<int>(rate));
    std::span<float> out = clip->data();
    for (size_t i = 0; i < out.size(); ++i) out[i] = ReadSample(data, i * (bits / 8), bits, isFloat);
    return clip;
}

std::shared_ptr<AudioClip> LoadWav(const std::string& path, std::string& error) {
    std::string bytes;
    switch (ReadWholeFile(path, bytes, error)) {
        case ReadResult::Missing: error = path + ": no such file"; return nullptr;
        // Here `error` stays as ReadWholeFile left it, unlike the missing file, which gets its own
        // message.
        case ReadResult::Failed: return nullptr;
        case ReadResult::Ok: break;
    }
    return DecodeWav(bytes, path, error);
}

bool SaveWav(const std::string& path, const AudioClip& clip, std::string& error) {
    const std::span<const float> samples = clip.data();
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The size counts everything after these first 8 bytes: the other 36 of the 44 header bytes
    // plus the samples.
    PutU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, static_cast<uint16_t>(clip.channels()));
    PutU32(out, static_cast<uint32_t>(clip.frequency()));
    PutU32(out, static_cast<uint32_t>(clip.frequency() * clip.channels() * 2));
    PutU16(out, static_cast<uint16_t>(clip.channels() * 2));
    PutU16(out, 16);
    out += "data";
    // Two bytes a sample always make an even size, so no padding byte has to follow.
    PutU32(out, dataBytes);
    for (const float s : samples) {
        // Scaling by 32767 keeps both ends inside 16 bits. Reading divides by 32768, so a sample
        // of 1.0 comes back as about 0.99997: a saved and reloaded clip is close to the original
        // but not identical.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        PutU16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    return WriteFileAtomically(path, out, error);
}

}  // namespace engine
