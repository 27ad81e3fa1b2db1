/*
 * Checks the binary record format in both directions, including what happens to damaged and older
 * data. A type lists its fields once in Serialize, and the same list drives writing and reading,
 * so the order of the calls is the file layout. BinaryWriter gathers the payload; WrapRecord adds
 * the header and a checksum; EncodeRecord does both, and DecodeRecord returns either a complete
 * value or nothing with a reason. Tests that need bad contents behind a good checksum build the
 * payload by hand and wrap it themselves. The wallet types stand for successive layouts of one
 * record.
 */
#include "engine/persist/BinaryArchive.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The fixed underlying type keeps the stored size at four bytes on every platform.
enum class Slot : int32_t { NONE, BAT, BALL };

// An element with its own Serialize, to prove that records nest inside lists.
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

// Mixes plain values, an enum and four kinds of list. Comparing with the defaulted operator covers
// new members too, but one that is missing from Serialize comes back with its default value.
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

// The four bytes of a all differ, so a wrong byte order cannot go unnoticed.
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
    // One element more than the format allows. A list of bools keeps this cheap in memory.
    std::vector<bool> bits = std::vector<bool>(engine::kBinaryMaxCount + 1);
    template <class Archive>
    void Serialize(Archive& a) {
        a.Field(bits);
    }
};

// Every field differs from its default, so a field that was skipped on the way out or in shows up
// in the comparison.
Progress Sample() {
    Progress p;
    p.level = -7;
    // Too large for 32 bits, so a stamp cut to an int32_t would not survive.
    p.stamp = 1234567890123LL;
    p.rated = true;
    p.seconds = 2.5;
    p.slot = Slot::BALL;
    // Deliberately unsorted: the order of a list must be kept as it is.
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
    // The length is given because the text contains zero bytes, which would otherwise end it
    // early. 0x01020304 is stored as 04 03 02 01, and BALL, which is 2, as 02 00 00 00.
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
        // Writes the five fields ahead of the first list, so the four bytes added next are read as
        // the count of owned. F0 FF FF 7F is 2147483632, which must be refused before room is made
        // for it.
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
        // The payload is complete and the checksum covers the extra byte as well, so only the
        // check for unread bytes can catch it.
        trailing = engine::WrapRecord("Progress", w.payload() + "!");
    }
    std::string badBool;
    {
        engine::BinaryWriter w;
        Progress p;
        w.Field(p.level);
        w.Field(p.stamp);
        // Measures where rated begins by writing the two fields before it, so the offset does not
        // have to be counted by hand.
        const std::string head = w.payload();
        engine::BinaryWriter all;
        all.Field(p);
        std::string payload = all.payload();
        // A stored bool must be 0 or 1. The record is wrapped after this change, so the checksum
        // matches and the value itself is what gets refused.
        payload[head.size()] = 7;
        badBool = engine::WrapRecord("Progress", payload);
    }
    // The expected part of the reason shows that a case failed at the check it was meant for and
    // not at an earlier one.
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
        {"other type",
         [] {
             // A sound record saved under another name: the stored type name must match the one
             // asked for.
             std::string b, r;
             engine::EncodeRecord(Sample(), "Settings", b, r);
             return b;
         }(),
         "not a Progress"},
    };
    for (const Case& c : cases) {
        std::string reason;
        EXPECT_FALSE(engine::DecodeRecord<Progress>(c.bytes, "Progress", reason)) << c.what;
        EXPECT_NE(reason.find(c.reasonPart), std::string::npos) << c.what << ": " << reason;
    }
}

TEST(BinaryArchive, EveryTruncationAndEveryFlippedByteIsRefused) {
    const std::string good = Encoded(Sample());
    // Runs from the empty string up to one byte short of the full record.
    for (size_t n = 0; n < good.size(); ++n) {
        std::string reason;
        EXPECT_FALSE(engine::DecodeRecord<Progress>(good.substr(0, n), "Progress", reason)) << n;
    }
    for (size_t i = 0; i < good.size(); ++i) {
        std::string bytes = good;
        // XOR with a value other than zero always changes the byte. The loop covers the whole
        // record, so damage to the header or the checksum has to be noticed as well as damage to
        // the payload.
        bytes[i] = static_cast<char>(bytes[i] ^ 0x41);
        std::string reason;
        EXPECT_FALSE(engine::DecodeRecord<Progress>(bytes, "Progress", reason)) << i;
    }
}

TEST(BinaryArchive, WriterRefusesListsBeyondTheLimit) {
    // The text stands in for an earlier good encoding: a failed one must leave the output as it
    // was.
    std::string bytes = "kept", reason;
    EXPECT_FALSE(engine::EncodeRecord(Big{}, "Big", bytes, reason));
    EXPECT_NE(reason.find("longer than"), std::string::npos) << reason;
    EXPECT_EQ(bytes, "kept");
    // The failure leaves nothing behind for the next encoding.
    EXPECT_EQ(Encoded(Sample()), Encoded(Sample()));
}

// Encoding reuses the buffer it is given: what it held before, longer or shorter, leaves no trace.
TEST(BinaryArchive, EncodingIntoAUsedBufferGivesTheSameBytes) {
    const std::string sample = Encoded(Sample()), empty = Encoded(Progress{});
    std::string bytes(500, 'x'), reason;
    ASSERT_TRUE(engine::EncodeRecord(Sample(), "Progress", bytes, reason)) << reason;
    EXPECT_EQ(bytes, sample);
    // The buffer now holds the longer sample, so any bytes left over would appear after the
    // shorter record.
    ASSERT_TRUE(engine::EncodeRecord(Progress{}, "Progress", bytes, reason)) << reason;
    EXPECT_EQ(bytes, empty);
}

// One record through three releases: release 1 saved {coins}; release 2 added {gems} at the end;
// release 3 stores coins in hundreds (a change of meaning: version 3, with a migration).
struct WalletV1 {
    int32_t coins = 0;
    template <class Archive>
    void Serialize(Archive& a) {
        a.Field(coins);
    }
};
struct WalletV2 {
    int32_t coins = 0;
    // A new field has to go last in Serialize. An older payload ends before it, and the field then
    // keeps the default given here.
    int32_t gems = 5;
    template <class Archive>
    void Serialize(Archive& a) {
        a.Field(coins);
        a.Field(gems);
    }
};
struct WalletV3 {
    // The layout is the same as before but the first number means something else, which a reader
    // cannot tell from the bytes. Only the version reveals it.
    static constexpr uint32_t kRecordVersion = 3;
    int32_t hundreds = 0;
    int32_t gems = 5;
    // Left out of Serialize: it only notes the calls to Migrate for the test.
    std::vector<int32_t> migratedFrom;
    template <class Archive>
    void Serialize(Archive& a) {
        a.Field(hundreds);
        a.Field(gems);
    }
    // Runs after the stored fields are read, so hundreds still holds single coins on entry.
    // Running it on a current record would divide a second time.
    void Migrate(uint32_t fromVersion) {
        migratedFrom.push_back(static_cast<int32_t>(fromVersion));
        hundreds /= 100;  // versions 1 and 2 stored single coins here
    }
};

// Writes with the old type and reads with the new one. Both use the same record name, as otherwise
// the name check would refuse the data before its version mattered.
template <class From, class To>
std::optional<To> Upgrade(const From& old, std::string& reason) {
    std::string bytes;
    EXPECT_TRUE(engine::EncodeRecord(old, "Wallet", bytes, reason)) << reason;
    return engine::DecodeRecord<To>(bytes, "Wallet", reason);
}

TEST(BinaryArchive, OlderRecordsReadWithDefaultsAndMigrations) {
    std::string reason;
    const auto v2 = Upgrade<WalletV1, WalletV2>(WalletV1{1234}, reason);
    ASSERT_TRUE(v2) << reason;
    EXPECT_EQ(v2->coins, 1234);
    EXPECT_EQ(v2->gems, 5);  // added after the file was written

    const auto fromV1 = Upgrade<WalletV1, WalletV3>(WalletV1{1234}, reason);
    ASSERT_TRUE(fromV1) << reason;
    // 1234 / 100 in whole numbers is 12; the remaining 34 coins are dropped.
    EXPECT_EQ(fromV1->hundreds, 12);
    EXPECT_EQ(fromV1->gems, 5);
    EXPECT_EQ(fromV1->migratedFrom, std::vector<int32_t>{1});

    const auto fromV2 = Upgrade<WalletV2, WalletV3>(WalletV2{500, 9}, reason);
    ASSERT_TRUE(fromV2) << reason;
    EXPECT_EQ(fromV2->hundreds, 5);
    EXPECT_EQ(fromV2->gems, 9);

    // The current version is read as it is, without a migration.
    const auto same = Upgrade<WalletV3, WalletV3>(WalletV3{7, 1, {}}, reason);
    ASSERT_TRUE(same) << reason;
    EXPECT_EQ(same->hundreds, 7);
    EXPECT_TRUE(same->migratedFrom.empty());

    // A newer release's record is refused (and so kept aside by the callers), never misread.
    EXPECT_FALSE((Upgrade<WalletV3, WalletV2>(WalletV3{7, 1, {}}, reason)));
    // The reader has no kRecordVersion and so knows version 1 only; the reason names both
    // versions.
    EXPECT_NE(reason.find("version 3, which this game (version 1) does not know"), std::string::npos)
        << reason;
}

TEST(BinaryArchive, AFieldCutInHalfIsStillDamage) {
    // Only a payload that ends between two fields stands for an older layout.
    engine::BinaryWriter w;
    w.Field(int32_t{1234});
    // Six bytes in all. The first four alone would be a valid older record, with gems at its
    // default of 5; the two extra bytes make it damage.
    const std::string halfGems = w.payload() + std::string(2, '\0');  // two of the four bytes of gems
    std::string reason;
    // Wrapped with a correct checksum, so the refusal must come from reading the fields.
    EXPECT_FALSE(engine::DecodeRecord<WalletV2>(engine::WrapRecord("Wallet", halfGems), "Wallet", reason));
    EXPECT_NE(reason.find("ends early"), std::string::npos) << reason;
}

}  // namespace
