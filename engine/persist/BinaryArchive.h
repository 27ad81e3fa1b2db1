#pragma once
// A small versioned binary encoding for saved records.
//
// A record lists its fields once, in declaration order, and the same list writes and reads it:
//
//   struct Progress {
//       int32_t level = 1;
//       std::vector<int32_t> owned;
//       SlotType slot = SlotType::NONE;
//       template <class Archive> void Serialize(Archive& a) { a.Field(level); a.Field(owned); a.Field(slot);
//       }
//   };
//   std::string bytes, reason;
//   EncodeRecord(progress, "Progress", bytes, reason);
//   std::optional<Progress> back = DecodeRecord<Progress>(bytes, "Progress", reason);
//
// Encoding: the magic "SXBN", the format version (2), the record's type name, the record's own
// version, the payload length, the payload and a CRC-32 of everything before it. Format 1 (the
// first release) had no record version: it reads as record version 1. In the payload, integers are
// little-endian, enumerations are their 32-bit values, bools one byte (0 or 1), floats their IEEE
// bits, texts and lists a 32-bit count and then their bytes or elements, nested records their fields.
//
// Records evolve without losing saves:
// - A field added at the end of a record reads with its default from a payload that ends before it.
// - Any other change raises the record's `static constexpr uint32_t kRecordVersion` (1 when absent).
//   Serialize may ask `a.version()` (the version being read, or the current one when writing) to
//   read an older layout, and a member `void Migrate(uint32_t fromVersion)` is called after a record
//   of an older version was read, to bring it up to date.
// - A record of a newer version than the program knows is refused.
//
// Anything that does not decode exactly (wrong magic, format or type, short data, bad checksum,
// absurd counts, bytes left over) decodes as nothing with a reason, never allocating more than the
// data could hold.
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

inline constexpr uint32_t kBinaryFormatVersion = 2;
// Longest text and longest list an encoded record may hold.
inline constexpr uint32_t kBinaryMaxCount = 1u << 24;

class BinaryWriter;
class BinaryReader;

template <class T>
concept SerializableRecord = std::is_class_v<T> && requires(T& t, BinaryWriter& w, BinaryReader& r) {
    t.Serialize(w);
    t.Serialize(r);
};

// Writes fields into a payload. After a failure (a text or list too long) it writes nothing more.
class BinaryWriter {
  public:
    BinaryWriter() = default;
    // Writes into `storage`, emptied first; its capacity is kept, and TakePayload hands it back.
    explicit BinaryWriter(std::string storage) : out_(std::move(storage)) { out_.clear(); }

    void Field(const bool& v);
    void Field(const int32_t& v);
    void Field(const uint32_t& v);
    void Field(const int64_t& v);
    void Field(const float& v);
    void Field(const double& v);
    void Field(const std::string& v);
    template <class E>
    requires std::is_enum_v<E>
    void Field(const E& v) {
        static_assert(sizeof(E) <= 4, "enumerations are stored as 32-bit values");
        Field(static_cast<int32_t>(v));
    }
    template <class T>
    void Field(const std::vector<T>& list) {
        if (!Count(list.size(), "list")) return;
        for (const T& item : list) Field(item);
    }
    template <SerializableRecord R>
    void Field(const R& record) {
        // Serialize is written once for both directions; the writer only reads the fields.
        const_cast<R&>(record).Serialize(*this);
    }
    // std::vector<bool> hands out proxies; store it element by element.
    void Field(const std::vector<bool>& list);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& payload() const { return out_; }
    std::string TakePayload() { return std::move(out_); }
    // The version of the record being written.
    uint32_t version() const { return version_; }
    void SetVersion(uint32_t version) { version_ = version; }

  private:
    bool Count(size_t n, const char* what);
    void PutU32(uint32_t v);
    void PutU64(uint64_t v);

    std::string out_;
    std::string error_;
    uint32_t version_ = 1;
};

// Reads fields from a payload. After the first failure every field keeps its value and error() says
// what went wrong and where.
class BinaryReader {
  public:
    explicit BinaryReader(std::string_view payload, uint32_t version = 1) : in_(payload), version_(version) {}

    void Field(bool& v);
    void Field(int32_t& v);
    void Field(uint32_t& v);
    void Field(int64_t& v);
    void Field(float& v);
    void Field(double& v);
    void Field(std::string& v);
    template <class E>
    requires std::is_enum_v<E>
    void Field(E& v) {
        static_assert(sizeof(E) <= 4, "enumerations are stored as 32-bit values");
        int32_t raw = 0;
        Field(raw);
        if (ok()) v = static_cast<E>(raw);
    }
    template <class T>
    void Field(std::vector<T>& list) {
        uint32_t n = 0;
        if (!Count(n, MinimumSize<T>())) return;
        std::vector<T> items;
        if constexpr (MinimumSize<T>() > 0) items.reserve(n);
        for (uint32_t i = 0; i < n && ok(); ++i) {
            items.emplace_back();
            Field(items.back());
        }
        if (ok()) list = std::move(items);
    }
    void Field(std::vector<bool>& list);
    template <SerializableRecord R>
    void Field(R& record) {
        record.Serialize(*this);
    }

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    bool atEnd() const { return pos_ == in_.size(); }
    size_t position() const { return pos_; }
    // The version of the record being read.
    uint32_t version() const { return version_; }

  private:
    // Fewest bytes one element can take, to refuse counts the remaining data cannot hold.
    template <class T>
    static constexpr size_t MinimumSize() {
        if constexpr (std::is_same_v<T, bool>)
            return 1;
        else if constexpr (std::is_arithmetic_v<T>)
            return sizeof(T);
        else if constexpr (std::is_enum_v<T>)
            return 4;
        else if constexpr (SerializableRecord<T>)
            return 0;  // a record may hold no fields
        else
            return 4;  // texts and lists start with a count
    }
    bool Count(uint32_t& n, size_t elementSize);
    bool Take(void* dst, size_t n);
    void Fail(const std::string& what);

    std::string_view in_;
    size_t pos_ = 0;
    std::string error_;
    uint32_t version_ = 1;
};

// Reads the fields of the outermost record: once the payload has ended (between two fields), the
// fields after it keep their defaults, as they were added after the file was written.
class RecordReader {
  public:
    explicit RecordReader(BinaryReader& reader) : r_(reader) {}
    template <class T>
    void Field(T& v) {
        if (ended_ || (r_.ok() && r_.atEnd())) {
            ended_ = true;
            return;
        }
        r_.Field(v);
    }
    uint32_t version() const { return r_.version(); }

  private:
    BinaryReader& r_;
    bool ended_ = false;
};

template <class T>
constexpr uint32_t RecordVersion() {
    if constexpr (requires { T::kRecordVersion; })
        return T::kRecordVersion;
    else
        return 1;
}

// CRC-32 (the zlib polynomial).
uint32_t Crc32(std::string_view bytes);

// Wraps a payload in the header and checksum.
std::string WrapRecord(std::string_view typeName, std::string_view payload, uint32_t recordVersion = 1);
// The same into `out` (emptied first, its capacity kept).
void WrapRecordInto(std::string& out, std::string_view typeName, std::string_view payload,
                    uint32_t recordVersion);
// A payload buffer kept per thread between encodings.
std::string& EncodingScratch();
// Checks the header and checksum and hands back the payload and the record's version; false with a
// reason otherwise.
bool UnwrapRecord(std::string_view bytes, std::string_view typeName, std::string_view& payload,
                  uint32_t& recordVersion, std::string& reason);

// Encodes into `bytes`'s own storage (its old contents replaced; left alone on failure): once the
// buffers have held a record this size, encoding asks the heap for nothing.
template <SerializableRecord T>
bool EncodeRecord(const T& record, std::string_view typeName, std::string& bytes, std::string& reason) {
    std::string& scratch = EncodingScratch();
    BinaryWriter w(std::move(scratch));
    w.SetVersion(RecordVersion<T>());
    w.Field(record);
    const bool ok = w.ok();
    if (ok)
        WrapRecordInto(bytes, typeName, w.payload(), RecordVersion<T>());
    else
        reason = w.error();
    scratch = w.TakePayload();
    return ok;
}

template <SerializableRecord T>
std::optional<T> DecodeRecord(std::string_view bytes, std::string_view typeName, std::string& reason) {
    std::string_view payload;
    uint32_t version = 0;
    if (!UnwrapRecord(bytes, typeName, payload, version, reason)) return std::nullopt;
    if (version > RecordVersion<T>() || version == 0) {
        reason = "the " + std::string(typeName) + " record is of version " + std::to_string(version) +
                 ", which this game (version " + std::to_string(RecordVersion<T>()) + ") does not know";
        return std::nullopt;
    }
    T record{};
    BinaryReader r(payload, version);
    RecordReader top(r);
    record.Serialize(top);
    if (!r.ok()) {
        reason = r.error();
        return std::nullopt;
    }
    if (!r.atEnd()) {
        reason = std::to_string(payload.size() - r.position()) + " bytes left over after the " +
                 std::string(typeName) + " record";
        return std::nullopt;
    }
    if constexpr (requires { record.Migrate(version); }) {
        if (version < RecordVersion<T>()) record.Migrate(version);
    }
    return record;
}

}  // namespace engine
