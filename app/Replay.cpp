#include "app/Replay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "app/Decimal.h"
#include "app/Flags.h"
#include "engine/persist/JsonText.h"

namespace app {

namespace {

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 2]);
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kBase64[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kBase64[v & 63] : '=';
    }
    return out;
}

bool FromBase64(std::string_view text, std::string& out) {
    out.clear();
    if (text.size() % 4 != 0) return false;
    for (size_t i = 0; i < text.size(); i += 4) {
        uint32_t v = 0;
        int pad = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            const char* at = c ? std::strchr(kBase64, c) : nullptr;
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                ++pad;
                v <<= 6;
                continue;
            }
            if (!at || pad > 0) return false;
            v = (v << 6) | static_cast<uint32_t>(at - kBase64);
        }
        out += static_cast<char>((v >> 16) & 255);
        if (pad < 2) out += static_cast<char>((v >> 8) & 255);
        if (pad < 1) out += static_cast<char>(v & 255);
    }
    return true;
}

std::string Hex(uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

bool ParseHex(std::string_view text, uint64_t& out) {
    if (text.size() != 16) return false;
    out = 0;
    for (const char c : text) {
        int d = 0;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            return false;
        out = out << 4 | static_cast<uint64_t>(d);
    }
    return true;
}

std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

const char* KindName(engine::InputEvent::Kind kind) {
    using K = engine::InputEvent::Kind;
    switch (kind) {
        case K::PointerDown:
            return "down";
        case K::PointerMove:
            return "move";
        case K::PointerUp:
            return "up";
        case K::Touch:
            return "touch";
        case K::KeyDown:
            return "key-down";
        case K::KeyUp:
            return "key-up";
    }
    return "?";
}

// Key names are one word in the file: a space (SDL's "left shift"), '%' and anything unprintable
// are written as %XX.
std::string KeyWord(std::string_view name) {
    std::string out;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f || c == '%') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

bool FromKeyWord(std::string_view word, std::string& out) {
    out.clear();
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '%') {
            out += word[i];
            continue;
        }
        if (i + 2 >= word.size()) return false;
        unsigned v = 0;
        for (size_t k = 1; k <= 2; ++k) {
            const char c = word[i + k];
            const int d = c >= '0' && c <= '9' ? c - '0' : (c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1);
            if (d < 0) return false;
            v = v * 16 + static_cast<unsigned>(d);
        }
        if (v == 0) return false;
        out += static_cast<char>(v);
        i += 2;
    }
    return !out.empty();
}

constexpr const char* kPhaseNames[] = {"began", "moved", "stationary", "ended", "canceled"};

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

}  // namespace

std::string GameVersion() {
    return std::string(SIXER_VERSION) + " " + std::to_string(SIXER_VERSION_CODE);
}

uint64_t Fnv1a64(std::string_view bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (const char c : bytes) {
        h ^= static_cast<uint8_t>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

uint32_t FrameMicros(float seconds) {
    const double us = std::round(static_cast<double>(seconds) * 1e6);
    return static_cast<uint32_t>(std::clamp(us, 1.0, 4e9));
}

float MicrosSeconds(uint32_t micros) {
    return static_cast<float>(micros) / 1e6f;
}

float Replay::FrameSeconds(long frame) const {
    if (framesPerSecond > 0) return 1.0f / static_cast<float>(framesPerSecond);
    return MicrosSeconds(frameMicros[static_cast<size_t>(frame)]);
}

std::string WriteReplay(const Replay& r) {
    std::string out;
    out += "sixer-replay " + std::to_string(kReplayFormat) + "\n";
    out += "game " + r.gameVersion + "\n";
    out += "design " + Hex(r.designHash) + "\n";
    out += "seed " + std::to_string(r.seed) + "\n";
    out += "frame-rate " +
           (r.framesPerSecond > 0 ? std::to_string(r.framesPerSecond) : std::string("window")) + "\n";
    out += "round " + std::to_string(r.round) + "\n";
    out += "save " + (r.hasSave ? Base64(r.save) : std::string("-")) + "\n";
    out += "prefs " + (r.hasPrefs ? Base64(r.prefs) : std::string("-")) + "\n";
    out += "frames " + std::to_string(r.frames) + "\n";
    if (r.framesPerSecond <= 0) {
        // Runs of equal lengths as "N*count", about twenty to a line.
        std::string line;
        int onLine = 0;
        for (size_t i = 0; i < r.frameMicros.size();) {
            size_t j = i;
            while (j < r.frameMicros.size() && r.frameMicros[j] == r.frameMicros[i]) ++j;
            line += (onLine ? " " : "") + std::to_string(r.frameMicros[i]);
            if (j - i > 1) line += "*" + std::to_string(j - i);
            if (++onLine == 20) {
                out += "dt " + line + "\n";
                line.clear();
                onLine = 0;
            }
            i = j;
        }
        if (onLine) out += "dt " + line + "\n";
    }
    for (const ReplayScreen& s : r.screens)
        out += "screen " + std::to_string(s.frame) + " " + std::to_string(s.width) + " " +
               std::to_string(s.height) + "\n";
    for (const ReplayInput& in : r.inputs) {
        const engine::InputEvent& e = in.event;
        out += "in " + std::to_string(in.frame) + " " + KindName(e.kind);
        using K = engine::InputEvent::Kind;
        if (e.kind == K::KeyDown || e.kind == K::KeyUp) {
            out += " " + KeyWord(e.keyName());
        } else {
            if (e.kind == K::Touch)
                out += " " + std::to_string(e.fingerId) + " " + kPhaseNames[static_cast<int>(e.phase)];
            out += " " + Number(e.position.x) + " " + Number(e.position.y);
            if (e.kind == K::PointerDown && e.asTouch) out += " touch";
        }
        out += "\n";
    }
    for (const auto& [frame, hash] : r.reloads)
        out += "reload " + std::to_string(frame) + " " + Hex(hash) + "\n";
    out += "check " + Hex(Fnv1a64(out)) + "\n";
    return out;
}

bool ParseReplay(std::string_view text, const std::string& source, Replay& out, std::string& error) {
    out = Replay();
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        error = source + ":" + std::to_string(lineNo) + ": " + what;
        return false;
    };
    if (text.size() > kMaxReplayBytes)
        return fail("the file is larger than " + std::to_string(kMaxReplayBytes >> 20) +
                    " MiB: not a replay");
    auto whole = [&](std::string_view word, long long lo, long long hi, long long& v) {
        return ParseWhole(std::string(word), lo, hi, v);
    };
    auto decimal = [&](std::string_view word, float& v) {
        double d = 0;
        if (!ParseDecimal(std::string(word), d) || std::fabs(d) > 1e7) return false;
        v = static_cast<float>(d);
        return true;
    };
    // Every field once, in this order; the lists after them.
    constexpr const char* kHeader[] = {"sixer-replay", "game", "design", "seed",  "frame-rate",
                                       "round",        "save", "prefs",  "frames"};
    size_t header = 0;
    bool checked = false;
    long lastInputFrame = 0, lastScreenFrame = -1, lastReloadFrame = -1;
    size_t at = 0;
    while (at < text.size()) {
        ++lineNo;
        const size_t end = text.find('\n', at);
        if (end == std::string_view::npos) return fail("the file ends inside a line: it was cut short");
        const std::string_view line = text.substr(at, end - at);
        const size_t lineStart = at;
        at = end + 1;
        if (checked) return fail("text after the checksum line");
        const std::vector<std::string_view> w = Words(line);
        if (w.empty()) return fail("an empty line");
        const std::string key(w[0]);
        const std::string shown = "'" + engine::Printable(key) + "'";
        long long v = 0;
        if (header < std::size(kHeader)) {
            if (key != kHeader[header])
                return fail(header == 0 ? "not a replay (it should start with 'sixer-replay')"
                                        : "expected '" + std::string(kHeader[header]) + "', found " + shown);
            ++header;
            if (key == "game") {
                if (w.size() != 3) return fail("'game' takes the version and its code");
                out.gameVersion = std::string(w[1]) + " " + std::string(w[2]);
                continue;
            }
            if (w.size() != 2) return fail("'" + key + "' takes one value");
            if (key == "sixer-replay") {
                if (!whole(w[1], 1, 1000000, v)) return fail("the format must be a whole number");
                if (v != kReplayFormat)
                    return fail("replay format " + std::to_string(v) + "; this game reads format " +
                                std::to_string(kReplayFormat));
            } else if (key == "design") {
                if (!ParseHex(w[1], out.designHash)) return fail("the design hash must be 16 hex digits");
            } else if (key == "seed") {
                if (!whole(w[1], 0, 4294967295ll, v))
                    return fail("the seed must be a whole number from 0 to 4294967295");
                out.seed = static_cast<uint32_t>(v);
            } else if (key == "frame-rate") {
                if (w[1] == "window") {
                    out.framesPerSecond = 0;
                } else {
                    if (!whole(w[1], 1, 1000, v)) return fail("the frame rate must be 1 to 1000 or 'window'");
                    out.framesPerSecond = static_cast<int>(v);
                }
            } else if (key == "round") {
                if (!whole(w[1], 0, 100000000, v)) return fail("the round must be a whole number");
                out.round = static_cast<int>(v);
            } else if (key == "save" || key == "prefs") {
                std::string& bytes = key == "save" ? out.save : out.prefs;
                bool& has = key == "save" ? out.hasSave : out.hasPrefs;
                has = w[1] != "-";
                if (has && !FromBase64(w[1], bytes)) return fail("'" + key + "' must be base64 or '-'");
            } else if (key == "frames") {
                if (!whole(w[1], 0, kMaxReplayFrames, v))
                    return fail("the frame count must be a whole number up to " +
                                std::to_string(kMaxReplayFrames));
                out.frames = static_cast<long>(v);
            }
            continue;
        }
        if (key == "dt") {
            if (out.framesPerSecond > 0)
                return fail("'dt' lines belong to window replays ('frame-rate window')");
            for (size_t i = 1; i < w.size(); ++i) {
                const std::string_view word = w[i];
                const size_t star = word.find('*');
                long long micros = 0, count = 1;
                if (!whole(word.substr(0, star), 1, 1000000, micros) ||
                    (star != std::string_view::npos &&
                     !whole(word.substr(star + 1), 2, kMaxReplayFrames, count)))
                    return fail("a frame length is whole microseconds (1 to 1000000), maybe '*COUNT', not '" +
                                engine::Printable(std::string(word)) + "'");
                if (static_cast<long long>(out.frameMicros.size()) + count > out.frames)
                    return fail("more frame lengths than the " + std::to_string(out.frames) + " frames");
                out.frameMicros.insert(out.frameMicros.end(), static_cast<size_t>(count),
                                       static_cast<uint32_t>(micros));
            }
        } else if (key == "screen") {
            long long frame = 0, width = 0, height = 0;
            if (w.size() != 4 || !whole(w[1], 0, out.frames, frame) || !whole(w[2], 1, 16384, width) ||
                !whole(w[3], 1, 16384, height))
                return fail("'screen' takes a frame and a width and height from 1 to 16384");
            if (frame <= lastScreenFrame) return fail("screen sizes must come in frame order");
            lastScreenFrame = static_cast<long>(frame);
            out.screens.push_back(
                {static_cast<long>(frame), static_cast<int>(width), static_cast<int>(height)});
        } else if (key == "in") {
            long long frame = 0;
            if (w.size() < 3 || !whole(w[1], 0, out.frames - 1, frame))
                return fail("'in' takes a frame below the frame count (" + std::to_string(out.frames) +
                            ") and an input");
            if (frame < lastInputFrame) return fail("inputs must come in frame order");
            lastInputFrame = static_cast<long>(frame);
            ReplayInput in;
            in.frame = static_cast<long>(frame);
            engine::InputEvent& e = in.event;
            using K = engine::InputEvent::Kind;
            const std::string kind(w[2]);
            size_t next = 3;
            if (kind == "key-down" || kind == "key-up") {
                e.kind = kind == "key-down" ? K::KeyDown : K::KeyUp;
                std::string name;
                if (w.size() != 4 || !FromKeyWord(w[3], name) || name.size() >= e.key.size())
                    return fail("'" + kind + "' takes a key name of at most 15 bytes (%XX for a space)");
                name.copy(e.key.data(), name.size());
            } else {
                if (kind == "down")
                    e.kind = K::PointerDown;
                else if (kind == "move")
                    e.kind = K::PointerMove;
                else if (kind == "up")
                    e.kind = K::PointerUp;
                else if (kind == "touch")
                    e.kind = K::Touch;
                else
                    return fail("unknown input '" + engine::Printable(kind) +
                                "' (down, move, up, touch, key-down, key-up)");
                e.phase = kind == "down"
                              ? engine::TouchPhase::Began
                              : (kind == "up" ? engine::TouchPhase::Ended : engine::TouchPhase::Moved);
                if (e.kind == K::Touch) {
                    long long finger = 0;
                    if (w.size() < 6 || !whole(w[3], 0, 64, finger))
                        return fail("'touch' takes a finger from 0 to 64");
                    e.fingerId = static_cast<int>(finger);
                    const auto phase = std::find(std::begin(kPhaseNames), std::end(kPhaseNames), w[4]);
                    if (phase == std::end(kPhaseNames))
                        return fail("a touch phase is began, moved, stationary, ended or canceled");
                    e.phase = static_cast<engine::TouchPhase>(phase - std::begin(kPhaseNames));
                    e.asTouch = true;
                    next = 5;
                }
                if (w.size() < next + 2 || !decimal(w[next], e.position.x) ||
                    !decimal(w[next + 1], e.position.y))
                    return fail("'" + kind + "' takes a position x y in pixels");
                next += 2;
                if (e.kind == K::PointerDown && w.size() == next + 1 && w[next] == "touch") {
                    e.asTouch = true;
                    ++next;
                }
                if (w.size() != next) return fail("too many words for '" + kind + "'");
            }
            out.inputs.push_back(in);
        } else if (key == "reload") {
            long long frame = 0;
            uint64_t hash = 0;
            if (w.size() != 3 || !whole(w[1], 0, out.frames, frame) || !ParseHex(w[2], hash))
                return fail("'reload' takes a frame and a design hash");
            if (frame < lastReloadFrame) return fail("reloads must come in frame order");
            lastReloadFrame = static_cast<long>(frame);
            out.reloads.emplace_back(static_cast<long>(frame), hash);
        } else if (key == "check") {
            uint64_t hash = 0;
            if (w.size() != 2 || !ParseHex(w[1], hash)) return fail("'check' takes a hash of 16 hex digits");
            if (hash != Fnv1a64(text.substr(0, lineStart)))
                return fail("the checksum does not match: the replay was changed after it was recorded");
            checked = true;
        } else {
            return fail("unknown line " + shown);
        }
    }
    ++lineNo;
    if (header < std::size(kHeader))
        return fail(header == 0 ? std::string("not a replay (the file is empty)")
                                : "the file ends before '" + std::string(kHeader[header]) + "'");
    if (!checked) return fail("no checksum line: the replay was cut short");
    if (out.framesPerSecond <= 0 && static_cast<long>(out.frameMicros.size()) != out.frames)
        return fail("a window replay needs one frame length for each of its " + std::to_string(out.frames) +
                    " frames, it has " + std::to_string(out.frameMicros.size()));
    return true;
}

bool ReadReplayFile(const std::string& path, Replay& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the replay " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string text;
    char buf[65536];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<size_t>(in.gcount()));
        if (text.size() > kMaxReplayBytes) {
            error = path + ": larger than " + std::to_string(kMaxReplayBytes >> 20) + " MiB: not a replay";
            return false;
        }
    }
    if (in.bad()) {
        error = "cannot read the replay " + path;
        return false;
    }
    return ParseReplay(text, path, out, error);
}

}  // namespace app
