/*
 * Turns record fields into a byte payload and back, and wraps payloads in a header and checksum.
 * Writer and reader each keep their first error and ignore later fields, so a caller can run a
 * whole Serialize and check ok() once at the end. When decoding, UnwrapRecord checks the envelope
 * before a BinaryReader sees the payload, and each count is checked against the bytes left before
 * storage is reserved for it.
 */
#include "engine/persist/BinaryArchive.h"

#include <array>
#include <cstring>

namespace engine {

namespace {

constexpr char kMagic[4] = {'S', 'X', 'B', 'N'};
constexpr uint32_t kMaxTypeName = 256;

// Each entry is the result of pushing one byte value through eight single-bit steps, lowest bit
// first. For 128, seven shifts give 1 and the eighth step gives 0xEDB88320. Being constexpr, the
// table is built at compile time.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

// Shifts rather than copies memory, so the order does not depend on the machine: 0x01020304
// becomes 04 03 02 01.
void AppendU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}

// Does no bounds check; the caller makes sure that at + 4 lies within the input.
uint32_t ReadU32(std::string_view in, size_t at) {
    uint32_t v = 0;
    // Without the unsigned char step, a byte such as 0xFF could widen to 0xFFFFFFFF and overwrite
    // the higher bytes.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}

}  // namespace

// Starting from all ones makes leading zero bytes affect the result. Empty input gives 0.
uint32_t Crc32(std::string_view bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (const char ch : bytes) c = kCrcTable[(c ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Writer.

void BinaryWriter::PutU32(uint32_t v) {
    if (ok()) AppendU32(out_, v);
}

// Low half first, so the eight bytes together are little-endian too.
void BinaryWriter::PutU64(uint64_t v) {
    PutU32(static_cast<uint32_t>(v & 0xFFFFFFFFu));
    PutU32(static_cast<uint32_t>(v >> 32));
}

// On failure not even the count is written, and callers must skip the elements. 16777216 entries
// pass, 16777217 do not.
bool BinaryWriter::Count(size_t n, const char* what) {
    if (!ok()) return false;
    if (n > kBinaryMaxCount) {
        error_ = std::string("a ") + what + " of " + std::to_string(n) + " entries is longer than " +
                 std::to_string(kBinaryMaxCount);
        return false;
    }
    PutU32(static_cast<uint32_t>(n));
    return true;
}

void BinaryWriter::Field(const bool& v) {
    if (ok()) out_.push_back(v ? '\1' : '\0');
}
void BinaryWriter::Field(const int32_t& v) {
    PutU32(static_cast<uint32_t>(v));
}
void BinaryWriter::Field(const uint32_t& v) {
    PutU32(v);
}
void BinaryWriter::Field(const int64_t& v) {
    PutU64(static_cast<uint64_t>(v));
}
void BinaryWriter::Field(const float& v) {
    uint32_t bits = 0;
    // Copies the bit pattern, so negative zero and NaN are stored as they are.
    std::memcpy(&bits, &v, sizeof bits);
    PutU32(bits);
}
void BinaryWriter::Field(const double& v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    PutU64(bits);
}
void BinaryWriter::Field(const std::string& v) {
    if (!Count(v.size(), "text")) return;
    out_.append(v);
}
void BinaryWriter::Field(const std::vector<bool>& list) {
    if (!Count(list.size(), "list")) return;
    for (const bool b : list) Field(b);
}

// Reader.

void BinaryReader::Fail(const std::string& what) {
    // Keeps the first failure only, since later ones are merely its consequences.
    if (ok())
        error_ = what + " at byte " + std::to_string(pos_) + " of the record's " + std::to_string(in_.size());
}

bool BinaryReader::Take(void* dst, size_t n) {
    if (!ok()) return false;
    // pos_ never passes the end, so this subtraction cannot wrap, while pos_ + n could overflow
    // for a huge n. On failure neither dst nor pos_ changes.
    if (in_.size() - pos_ < n) {
        Fail("the data ends early");
        return false;
    }
    std::memcpy(dst, in_.data() + pos_, n);
    pos_ += n;
    return true;
}

bool BinaryReader::Count(uint32_t& n, size_t elementSize) {
    n = 0;
    Field(n);
    if (!ok()) return false;
    const size_t left = in_.size() - pos_;
    // Dividing avoids overflow: with 10 bytes left and 4-byte elements, 10 / 4 = 2, so a count of
    // 3 is refused. An element size of 0 leaves only the fixed cap.
    if (n > kBinaryMaxCount || (elementSize > 0 && n > left / elementSize)) {
        Fail("a count of " + std::to_string(n) + " does not fit the data");
        return false;
    }
    return true;
}

void BinaryReader::Field(bool& v) {
    unsigned char b = 0;
    if (!Take(&b, 1)) return;
    if (b > 1) {
        // Steps back so the message names the offending byte and not the one after it.
        --pos_;
        Fail("a yes/no value of " + std::to_string(b));
        return;
    }
    v = b == 1;
}

void BinaryReader::Field(uint32_t& v) {
    unsigned char b[4];
    if (!Take(b, 4)) return;
    v = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
        static_cast<uint32_t>(b[3]) << 24;
}

void BinaryReader::Field(int32_t& v) {
    // Read into a local first, so v keeps its value when the data ends early.
    uint32_t u = 0;
    Field(u);
    if (ok()) v = static_cast<int32_t>(u);
}

void BinaryReader::Field(int64_t& v) {
    uint32_t lo = 0, hi = 0;
    Field(lo);
    Field(hi);
    if (ok()) v = static_cast<int64_t>(static_cast<uint64_t>(hi) << 32 | lo);
}

void BinaryReader::Field(float& v) {
    uint32_t bits = 0;
    Field(bits);
    if (ok()) std::memcpy(&v, &bits, sizeof v);
}

void BinaryReader::Field(double& v) {
    uint32_t lo = 0, hi = 0;
    Field(lo);
    Field(hi);
    if (!ok()) return;
    const uint64_t bits = static_cast<uint64_t>(hi) << 32 | lo;
    std::memcpy(&v, &bits, sizeof v);
}

void BinaryReader::Field(std::string& v) {
    uint32_t n = 0;
    if (!Count(n, 1)) return;
    // Count has already checked that n bytes remain, so this stays inside the input. Zero bytes
    // within the text are kept.
    v.assign(in_.data() + pos_, n);
    pos_ += n;
}

void BinaryReader::Field(std::vector<bool>& list) {
    uint32_t n = 0;
    if (!Count(n, 1)) return;
    // Collected apart and moved over at the end, so a bad element leaves the caller's list whole.
    std::vector<bool> items;
    items.reserve(n);
    for (uint32_t i = 0; i < n && ok(); ++i) {
        bool b = false;
        Field(b);
        items.push_back(b);
    }
    if (ok()) list = std::move(items);
}

// Envelope.

std::string WrapRecord(std::string_view typeName, std::string_view payload, uint32_t recordVersion) {
    std::string out;
    WrapRecordInto(out, typeName, payload, recordVersion);
    return out;
}

// EncodeRecord moves this string out and puts it back when done. A nested encoding on the same
// thread meanwhile finds a moved-from string, which BinaryWriter clears before use.
std::string& EncodingScratch() {
    thread_local std::string scratch;
    return scratch;
}

// typeName and payload must not point into out, because out is emptied before they are copied.
void WrapRecordInto(std::string& out, std::string_view typeName, std::string_view payload,
                    uint32_t recordVersion) {
    out.clear();
    // The 24 is six 4-byte parts: magic, format, name length, record version, payload length and
    // checksum.
    out.reserve(24 + typeName.size() + payload.size());
    out.append(kMagic, sizeof kMagic);
    AppendU32(out, kBinaryFormatVersion);
    AppendU32(out, static_cast<uint32_t>(typeName.size()));
    out.append(typeName);
    AppendU32(out, recordVersion);
    AppendU32(out, static_cast<uint32_t>(payload.size()));
    out.append(payload);
    // The checksum is computed before its own bytes are appended, so it covers everything ahead of
    // it.
    AppendU32(out, Crc32(out));
}

// payload becomes a view into bytes, so it is valid only as long as they are. recordVersion may
// already be set when a later check returns false.
bool UnwrapRecord(std::string_view bytes, std::string_view typeName, std::string_view& payload,
                  uint32_t& recordVersion, std::string& reason) {
    if (bytes.empty()) {
        reason = "the file is empty";
        return false;
    }
    // 20 bytes is the smallest format 1 record: five 4-byte parts with an empty name and payload.
    if (bytes.size() < 20 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        reason = "not a saved record (wrong header)";
        return false;
    }
    const uint32_t format = ReadU32(bytes, 4);
    if (format != 1 && format != kBinaryFormatVersion) {
        reason = "format version " + std::to_string(format) + " is not one this game reads (1 to " +
                 std::to_string(kBinaryFormatVersion) + ")";
        return false;
    }
    // Format 1 had no record version.
    const size_t versionBytes = format == 1 ? 0 : 4;
    const uint32_t nameLength = ReadU32(bytes, 8);
    // Has to pass before the reads below, whose offsets depend on the name length.
    if (nameLength > kMaxTypeName || bytes.size() < 20 + versionBytes + static_cast<size_t>(nameLength)) {
        reason = "the header is cut short";
        return false;
    }
    recordVersion = format == 1 ? 1 : ReadU32(bytes, 12 + nameLength);
    // For "Progress" in format 2 this is 16 + 4 + 8 = 28, with the payload length at 24. A 10-byte
    // payload then makes the record 28 + 10 + 4 = 42 bytes; any other size, shorter or longer, is
    // refused.
    const size_t payloadAt = 16 + versionBytes + nameLength;
    const uint32_t payloadLength = ReadU32(bytes, payloadAt - 4);
    if (bytes.size() != payloadAt + payloadLength + 4) {
        reason = "the record is " + std::to_string(bytes.size()) + " bytes, its header says " +
                 std::to_string(payloadAt + static_cast<size_t>(payloadLength) + 4);
        return false;
    }
    // Checked before the name is compared, so a damaged name is reported as a bad checksum and not
    // as another type.
    if (Crc32(bytes.substr(0, bytes.size() - 4)) != ReadU32(bytes, bytes.size() - 4)) {
        reason = "the checksum does not match";
        return false;
    }
    const std::string_view stored = bytes.substr(12, nameLength);
    if (stored != typeName) {
        reason = "holds a " + std::string(stored) + ", not a " + std::string(typeName);
        return false;
    }
    payload = bytes.substr(payloadAt, payloadLength);
    return true;
}

}  // namespace engine
