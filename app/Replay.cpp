/*
 * Turns a recorded run into checksummed text and back, refusing text that is incomplete, out of
 * order or altered. WriteReplay emits the fixed header lines, then frame lengths, screens, inputs
 * and reloads, then a hash of it all. ReadReplayFile loads the bytes and hands them to
 * ParseReplay, which feeds a ReplayReader line by line and stops at the first error; the reader
 * fills the caller's Replay directly. Most helpers come in pairs, one for writing and one for
 * reading, so a change to one side or to the header order needs the other changed too.
 */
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

// Packs three bytes into 24 bits and writes them as four 6-bit digits, with '=' standing for bytes
// the last group lacks. The single byte 'M' (0x4D) gives v = 0x4D0000, digits 19 and 16, so
// "TQ==".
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

// Reverses Base64 strictly: whole groups of four, no spaces or line breaks, and '=' accepted only
// as the third or fourth character of the last group, with nothing but '=' after it. On failure
// out may hold the groups decoded so far.
bool FromBase64(std::string_view text, std::string& out) {
    out.clear();
    if (text.size() % 4 != 0) return false;
    for (size_t i = 0; i < text.size(); i += 4) {
        uint32_t v = 0;
        int pad = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // strchr also finds the terminating zero of the table, so a zero byte in the text has
            // to be kept from it.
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

// Accepts exactly what Hex writes: sixteen digits, lower case, leading zeros kept. The fixed
// length also means the shifts cannot push a digit out of the 64 bits.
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

// Nine significant digits are enough to tell any two floats apart, so a written position does not
// collapse into a neighbouring value.
std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

// These words are part of the file format: ReplayReader's Input and Pointer compare against the
// same spellings, and neither knows "?".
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
        // Where char is signed, bytes from 0x80 up would be negative and print as more than two
        // hex digits; as unsigned values they fit the four-byte buffer.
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

// Undoes KeyWord: "left%20shift" becomes "left shift". An escape needs two hex digits, upper case
// for letters, and an empty name or a zero byte is refused.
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

// The position in this list is the numeric value of the touch phase: WriteReplay indexes with the
// enum and Pointer casts the index back, so the order must follow engine::TouchPhase.
constexpr const char* kPhaseNames[] = {"began", "moved", "stationary", "ended", "canceled"};

// Splits at spaces; runs of them, and those at either end, give no empty words. The views point
// into the line, so they last only as long as the text being parsed.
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

// The space matters: the reader expects the 'game' line to hold exactly two words after its key
// and joins them back in this form.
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

// Rounds to the nearest microsecond, so 1/60 s becomes 16667. The upper clamp stays below the
// uint32_t limit of 4294967295, which keeps the cast in range for very long frames.
uint32_t FrameMicros(float seconds) {
    const double us = std::round(static_cast<double>(seconds) * 1e6);
    return static_cast<uint32_t>(std::clamp(us, 1.0, 4e9));
}

float MicrosSeconds(uint32_t micros) {
    return static_cast<float>(micros) / 1e6f;
}

// With a fixed rate the frame number plays no part. In a window run it indexes frameMicros without
// a bounds check, so it must lie from 0 to one below the number of lengths; in a parsed replay,
// End has made sure that number equals frames.
float Replay::FrameSeconds(long frame) const {
    if (framesPerSecond > 0) return 1.0f / static_cast<float>(framesPerSecond);
    return MicrosSeconds(frameMicros[static_cast<size_t>(frame)]);
}

// The header lines must appear in the order of ReplayReader's kHeader, because the reader accepts
// no other. The lists follow one after another instead of being merged by frame, which works
// because the reader checks the frame order of each list separately.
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
        // Each pass takes one run of equal lengths: i is its start and j the first index past it.
        // Lengths 16667, 16667, 16667, 16702 give "16667*3 16702"; a lone length gets no count,
        // since the reader takes counts from 2 up.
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
    // The hash is taken before this line is appended, so it covers everything up to and including
    // the previous newline, the same span that Check hashes again.
    out += "check " + Hex(Fnv1a64(out)) + "\n";
    return out;
}

namespace {

bool Whole(std::string_view word, long long lo, long long hi, long long& v) {
    return ParseWhole(std::string(word), lo, hi, v);
}

bool Decimal(std::string_view word, float& v) {
    double d = 0;
    if (!ParseDecimal(std::string(word), d) || std::fabs(d) > 1e7) return false;
    v = static_cast<float>(d);
    return true;
}

using LineWords = std::vector<std::string_view>;

// A replay being read a line at a time: every header field once, in its order, then the lists.
// Each step returns what is wrong with its line, or nothing.
class ReplayReader {
  public:
    ReplayReader(std::string_view text, Replay& out) : text_(text), out_(out) {}

    // Handles one line, passed without its newline. Until the header is complete the line must be
    // the next header field; after that the first word picks the list. lineStart is the line's
    // offset in the whole text, which Check needs to know what the hash covers.
    std::string Line(std::string_view line, size_t lineStart) {
        if (checked_) return "text after the checksum line";
        const LineWords w = Words(line);
        if (w.empty()) return "an empty line";
        const std::string key(w[0]);
        if (header_ < std::size(kHeader)) return Header(key, w);
        if (key == "dt") return FrameLengths(w);
        if (key == "screen") return Screen(w);
        if (key == "in") return Input(w);
        if (key == "reload") return Reload(w);
        if (key == "check") return Check(w, lineStart);
        return "unknown line '" + engine::Printable(key) + "'";
    }

    // What is missing at the end of the file.
    std::string End() const {
        if (header_ < std::size(kHeader))
            return header_ == 0 ? std::string("not a replay (the file is empty)")
                                : "the file ends before '" + std::string(kHeader[header_]) + "'";
        if (!checked_) return "no checksum line: the replay was cut short";
        // FrameLengths already refuses too many lengths, so this finds too few. It has to wait for
        // the end because lengths may be spread over several 'dt' lines.
        if (out_.framesPerSecond <= 0 && static_cast<long>(out_.frameMicros.size()) != out_.frames)
            return "a window replay needs one frame length for each of its " + std::to_string(out_.frames) +
                   " frames, it has " + std::to_string(out_.frameMicros.size());
        return {};
    }

  private:
    // header_ indexes this list, which makes it both the required order and the record of what is
    // still to come. 'frames' precedes the lists because their frame numbers are checked against
    // it.
    static constexpr const char* kHeader[] = {"sixer-replay", "game", "design", "seed",  "frame-rate",
                                              "round",        "save", "prefs",  "frames"};

    std::string Header(const std::string& key, const LineWords& w) {
        if (key != kHeader[header_])
            return header_ == 0 ? "not a replay (it should start with 'sixer-replay')"
                                : "expected '" + std::string(kHeader[header_]) + "', found '" +
                                      engine::Printable(key) + "'";
        ++header_;
        if (key == "game") {
            if (w.size() != 3) return "'game' takes the version and its code";
            out_.gameVersion = std::string(w[1]) + " " + std::string(w[2]);
            return {};
        }
        if (w.size() != 2) return "'" + key + "' takes one value";
        long long v = 0;
        if (key == "sixer-replay") {
            if (!Whole(w[1], 1, 1000000, v)) return "the format must be a whole number";
            if (v != kReplayFormat)
                return "replay format " + std::to_string(v) + "; this game reads format " +
                       std::to_string(kReplayFormat);
        } else if (key == "design") {
            if (!ParseHex(w[1], out_.designHash)) return "the design hash must be 16 hex digits";
        } else if (key == "seed") {
            if (!Whole(w[1], 0, 4294967295ll, v))
                return "the seed must be a whole number from 0 to 4294967295";
            out_.seed = static_cast<uint32_t>(v);
        } else if (key == "frame-rate") {
            if (w[1] == "window") {
                out_.framesPerSecond = 0;
            } else {
                if (!Whole(w[1], 1, 1000, v)) return "the frame rate must be 1 to 1000 or 'window'";
                out_.framesPerSecond = static_cast<int>(v);
            }
        } else if (key == "round") {
            if (!Whole(w[1], 0, 100000000, v)) return "the round must be a whole number";
            out_.round = static_cast<int>(v);
        } else if (key == "save" || key == "prefs") {
            // '-' is not a base64 character, so the mark for an absent file cannot be confused
            // with encoded bytes.
            std::string& bytes = key == "save" ? out_.save : out_.prefs;
            bool& has = key == "save" ? out_.hasSave : out_.hasPrefs;
            has = w[1] != "-";
            if (has && !FromBase64(w[1], bytes)) return "'" + key + "' must be base64 or '-'";
        } else if (key == "frames") {
            if (!Whole(w[1], 0, kMaxReplayFrames, v))
                return "the frame count must be a whole number up to " + std::to_string(kMaxReplayFrames);
            out_.frames = static_cast<long>(v);
        }
        return {};
    }

    // "dt": window replays' frame lengths, in microseconds, a run of equal ones as LENGTH*COUNT.
    std::string FrameLengths(const LineWords& w) {
        if (out_.framesPerSecond > 0) return "'dt' lines belong to window replays ('frame-rate window')";
        for (size_t i = 1; i < w.size(); ++i) {
            const std::string_view word = w[i];
            const size_t star = word.find('*');
            long long micros = 0, count = 1;
            // Without a star, find gives npos, substr(0, npos) is the whole word and count stays
            // 1. "16667*3" splits into 16667 and 3.
            if (!Whole(word.substr(0, star), 1, 1000000, micros) ||
                (star != std::string_view::npos && !Whole(word.substr(star + 1), 2, kMaxReplayFrames, count)))
                return "a frame length is whole microseconds (1 to 1000000), maybe '*COUNT', not '" +
                       engine::Printable(std::string(word)) + "'";
            // Compared before inserting, so a short word with a huge count cannot grow the vector
            // past the declared frames.
            if (static_cast<long long>(out_.frameMicros.size()) + count > out_.frames)
                return "more frame lengths than the " + std::to_string(out_.frames) + " frames";
            out_.frameMicros.insert(out_.frameMicros.end(), static_cast<size_t>(count),
                                    static_cast<uint32_t>(micros));
        }
        return {};
    }

    std::string Screen(const LineWords& w) {
        long long frame = 0, width = 0, height = 0;
        if (w.size() != 4 || !Whole(w[1], 0, out_.frames, frame) || !Whole(w[2], 1, 16384, width) ||
            !Whole(w[3], 1, 16384, height))
            return "'screen' takes a frame and a width and height from 1 to 16384";
        // Strictly increasing, so a frame has at most one size; the start value of -1 lets frame 0
        // through. The frame may equal the frame count, whereas an input's must be below it.
        if (frame <= lastScreenFrame_) return "screen sizes must come in frame order";
        lastScreenFrame_ = static_cast<long>(frame);
        out_.screens.push_back({static_cast<long>(frame), static_cast<int>(width), static_cast<int>(height)});
        return {};
    }

    std::string Input(const LineWords& w) {
        long long frame = 0;
        if (w.size() < 3 || !Whole(w[1], 0, out_.frames - 1, frame))
            return "'in' takes a frame below the frame count (" + std::to_string(out_.frames) +
                   ") and an input";
        // Equal frames are allowed, as one frame may apply several inputs; they keep their order
        // in the file.
        if (frame < lastInputFrame_) return "inputs must come in frame order";
        lastInputFrame_ = static_cast<long>(frame);
        ReplayInput in;
        in.frame = static_cast<long>(frame);
        const std::string kind(w[2]);
        if (std::string wrong =
                kind == "key-down" || kind == "key-up" ? Key(kind, w, in.event) : Pointer(kind, w, in.event);
            !wrong.empty())
            return wrong;
        out_.inputs.push_back(in);
        return {};
    }

    static std::string Key(const std::string& kind, const LineWords& w, engine::InputEvent& e) {
        e.kind = kind == "key-down" ? engine::InputEvent::Kind::KeyDown : engine::InputEvent::Kind::KeyUp;
        std::string name;
        // The length is that of the decoded name, so "left%20shift" counts 10 bytes. copy adds no
        // terminator; the size check leaves at least one byte of the key array after the name.
        if (w.size() != 4 || !FromKeyWord(w[3], name) || name.size() >= e.key.size())
            return "'" + kind + "' takes a key name of at most 15 bytes (%XX for a space)";
        name.copy(e.key.data(), name.size());
        return {};
    }

    // down, move, up, touch: a position, a touch's finger and phase before it, and "touch" after a
    // press that a finger made.
    static std::string Pointer(const std::string& kind, const LineWords& w, engine::InputEvent& e) {
        using K = engine::InputEvent::Kind;
        if (kind == "down")
            e.kind = K::PointerDown;
        else if (kind == "move")
            e.kind = K::PointerMove;
        else if (kind == "up")
            e.kind = K::PointerUp;
        else if (kind == "touch")
            e.kind = K::Touch;
        else
            return "unknown input '" + engine::Printable(kind) +
                   "' (down, move, up, touch, key-down, key-up)";
        e.phase = kind == "down" ? engine::TouchPhase::Began
                                 : (kind == "up" ? engine::TouchPhase::Ended : engine::TouchPhase::Moved);
        // Index of the first position word: 3 after 'in', the frame and the kind, or 5 when a
        // touch's finger and phase come in between. In "in 301 touch 1 moved 100 200" it goes from
        // 5 to 7, which equals the word count, so the line is accepted.
        size_t next = 3;
        if (e.kind == K::Touch) {
            long long finger = 0;
            if (w.size() < 6 || !Whole(w[3], 0, 64, finger)) return "'touch' takes a finger from 0 to 64";
            e.fingerId = static_cast<int>(finger);
            const auto phase = std::find(std::begin(kPhaseNames), std::end(kPhaseNames), w[4]);
            if (phase == std::end(kPhaseNames))
                return "a touch phase is began, moved, stationary, ended or canceled";
            e.phase = static_cast<engine::TouchPhase>(phase - std::begin(kPhaseNames));
            e.asTouch = true;
            next = 5;
        }
        if (w.size() < next + 2 || !Decimal(w[next], e.position.x) || !Decimal(w[next + 1], e.position.y))
            return "'" + kind + "' takes a position x y in pixels";
        next += 2;
        if (e.kind == K::PointerDown && w.size() == next + 1 && w[next] == "touch") {
            e.asTouch = true;
            ++next;
        }
        if (w.size() != next) return "too many words for '" + kind + "'";
        return {};
    }

    std::string Reload(const LineWords& w) {
        long long frame = 0;
        uint64_t hash = 0;
        if (w.size() != 3 || !Whole(w[1], 0, out_.frames, frame) || !ParseHex(w[2], hash))
            return "'reload' takes a frame and a design hash";
        if (frame < lastReloadFrame_) return "reloads must come in frame order";
        lastReloadFrame_ = static_cast<long>(frame);
        out_.reloads.emplace_back(static_cast<long>(frame), hash);
        return {};
    }

    // The last line: a hash of everything before it.
    std::string Check(const LineWords& w, size_t lineStart) {
        uint64_t hash = 0;
        if (w.size() != 2 || !ParseHex(w[1], hash)) return "'check' takes a hash of 16 hex digits";
        if (hash != Fnv1a64(text_.substr(0, lineStart)))
            return "the checksum does not match: the replay was changed after it was recorded";
        // Set only once the hash matches; from here on Line refuses any further line.
        checked_ = true;
        return {};
    }

    std::string_view text_;
    Replay& out_;
    size_t header_ = 0;
    bool checked_ = false;
    long lastInputFrame_ = 0, lastScreenFrame_ = -1, lastReloadFrame_ = -1;
};

}  // namespace

// Clears out first and fills it as lines are read, so after a failure it may hold a partial replay
// that must not be played. fail sees lineNo by reference, which ties each message to the line
// being read; the size check runs before any line and reports 0.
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
    ReplayReader reader(text, out);
    size_t at = 0;
    while (at < text.size()) {
        ++lineNo;
        const size_t end = text.find('\n', at);
        // The last line needs its newline too, so a file cut inside a line is caught here whatever
        // the line holds.
        if (end == std::string_view::npos) return fail("the file ends inside a line: it was cut short");
        const size_t lineStart = at;
        at = end + 1;
        if (const std::string wrong = reader.Line(text.substr(lineStart, end - lineStart), lineStart);
            !wrong.empty())
            return fail(wrong);
    }
    ++lineNo;
    if (const std::string wrong = reader.End(); !wrong.empty()) return fail(wrong);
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
    // The last read usually falls short and sets the stream's fail state though bytes arrived; the
    // gcount test keeps that part. The next read then delivers nothing and ends the loop.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<size_t>(in.gcount()));
        // Checked as the text grows, so an oversized file is given up within one buffer of the
        // limit instead of being read whole.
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
