#include "engine/persist/BinaryArchive.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

enum class Slot : int32_t { NONE, BAT, BALL };

struct Item {
    std::string name;
    float weight = 0.0f;
    bool operator==(const Item&) const = default;
    template <class Archive>
    void Serialize(Archive& a) {
        a.Field(name);
        a.Field(weight);
    }
};

struct Progress {
    int32_t level = 1;
    int64_t stamp = -1;
    bool rated = false;
    double seconds = 0.0;
    Slot slot = Slot::NONE;
    std::vector<int32_t> owned;
    std::vector<Slot> random;
    std::vector<Item> items;
    std::vector<bool> flags;
    bool operator==(const Progress&) const = default;
    template <class Archive>
    void Serialize(Archive& a) {
        a.Field(level);
        a.Field(stamp);
        a.Field(rated);
        a.Field(seconds);
        a.Field(slot);
        a.Field(owned);
        a.Field(random);
        a.Field(items);
        a.Field(flags);
    }
};

struct Two {
    int32_t a = 0x01020304;
    Slot b = Slot::BALL;
    template <class Archive>
    void Serialize(Archive& ar) {
        ar.Field(a);
        ar.Field(b);
    }
};

struct Big {
    std::vector<bool> bits = std::vector<bool>(engine::kBinaryMaxCount + 1);
    template <class Archive>
    void Serialize(Archive& a) {
        a.Field(bits);
    }
};

Progress Sample() {
    Progress p;
    p.level = -7;
    p.stamp = 1234567890123LL;
    p.rated = true;
    p.seconds = 2.5;
    p.slot = Slot::BALL;
    p.owned = {3, 1, 2};
    p.random = {Slot::BALL, Slot::BAT};
    p.items = {{"willow", 1.25f}, {"", 0.0f}};
    p.flags = {true, false, true};
    return p;
}

std::string Encoded(const Progress& p) {
    std::string bytes, reason;
    EXPECT_TRUE(engine::EncodeRecord(p, "Progress", bytes, reason)) << reason;
    return bytes;
}

TEST(BinaryArchive, RoundTripKeepsEveryFieldAndListOrder) {
    const Progress p = Sample();
    std::string reason;
    const auto back = engine::DecodeRecord<Progress>(Encoded(p), "Progress", reason);
    ASSERT_TRUE(back) << reason;
    EXPECT_EQ(*back, p);
}

TEST(BinaryArchive, IntegersAreLittleEndianInDeclarationOrder) {
    engine::BinaryWriter w;
    w.Field(Two{});
    EXPECT_EQ(w.payload(), std::string("\x04\x03\x02\x01\x02\x00\x00\x00", 8));
}

// Every way a file can be wrong reads as nothing, with a reason.
TEST(BinaryArchive, DamagedDataDecodesAsNothing) {
    const std::string good = Encoded(Sample());
    std::string badCrc = good;
    badCrc[badCrc.size() - 10] ^= 0x10;
    std::string badMagic = good;
    badMagic[0] = 'X';
    std::string longer = good + "x";
    // A list count no data could hold, wrapped with a correct checksum.
    std::string hugeCount;
    {
        engine::BinaryWriter w;
        Progress p;
        w.Field(p.level);
        w.Field(p.stamp);
        w.Field(p.rated);
        w.Field(p.seconds);
        w.Field(p.slot);
        hugeCount = engine::WrapRecord("Progress", w.payload() + std::string("\xF0\xFF\xFF\x7F", 4));
    }
    std::string trailing;
    {
        engine::BinaryWriter w;
        w.Field(Sample());
        trailing = engine::WrapRecord("Progress", w.payload() + "!");
    }
    std::string badBool;
    {
        engine::BinaryWriter w;
        Progress p;
        w.Field(p.level);
        w.Field(p.stamp);
        const std::string head = w.payload();
        engine::BinaryWriter all;
        all.Field(p);
        std::string payload = all.payload();
        payload[head.size()] = 7;
        badBool = engine::WrapRecord("Progress", payload);
    }
    struct Case {
        const char* what;
        std::string bytes;
        const char* reasonPart;
    };
    const Case cases[] = {
        {"empty", "", "empty"},
        {"random bytes", "\x13\x37 this is no record at all, just noise \xff\xfe", "header"},
        {"wrong magic", badMagic, "header"},
        {"bad checksum", badCrc, "checksum"},
        {"extra byte", longer, "header says"},
        {"absurd count", hugeCount, "count"},
        {"bytes left over", trailing, "left over"},
        {"bool not 0 or 1", badBool, "yes/no"},
        {"other type", [] {
             std::string b, r;
             engine::EncodeRecord(Sample(), "Settings", b, r);
             return b;
         }(), "not a Progress"},
    };
    for (const Case& c : cases) {
        std::string reason;
        EXPECT_FALSE(engine::DecodeRecord<Progress>(c.bytes, "Progress", reason)) << c.what;
        EXPECT_NE(reason.find(c.reasonPart), std::string::npos) << c.what << ": " << reason;
    }
}

TEST(BinaryArchive, EveryTruncationAndEveryFlippedByteIsRefused) {
    const std::string good = Encoded(Sample());
    for (size_t n = 0; n < good.size(); ++n) {
        std::string reason;
        EXPECT_FALSE(engine::DecodeRecord<Progress>(good.substr(0, n), "Progress", reason)) << n;
    }
    for (size_t i = 0; i < good.size(); ++i) {
        std::string bytes = good;
        bytes[i] = static_cast<char>(bytes[i] ^ 0x41);
        std::string reason;
        EXPECT_FALSE(engine::DecodeRecord<Progress>(bytes, "Progress", reason)) << i;
    }
}

TEST(BinaryArchive, WriterRefusesListsBeyondTheLimit) {
    std::string bytes, reason;
    EXPECT_FALSE(engine::EncodeRecord(Big{}, "Big", bytes, reason));
    EXPECT_NE(reason.find("longer than"), std::string::npos) << reason;
}

}  // namespace
