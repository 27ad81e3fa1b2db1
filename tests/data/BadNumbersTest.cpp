// Numbers no loader may take as they come: too large for a double, beyond a float, not a number,
// outside the field's sensible range. The design file refuses them naming the field; the
// preference file is kept aside as damaged with the reason. Neither loader may crash.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/persist/PreferenceStore.h"
#include "game/data/GameDataFile.h"
#include "tests/data/MinimalDesign.h"
#include "tests/support/TempDir.h"

namespace {

const std::string& kMinimal = kMinimalDesign;

// kMinimal with `field: value` added at the top level.
std::string WithField(const std::string& field, const std::string& value) {
    return "{\"" + field + "\": " + value + ",\n" + std::string(kMinimal).substr(1);
}

}  // namespace

TEST(BadNumbers, TheDesignFileRefusesThemNamingTheField) {
    // For minBounceAngle the value starts at column 20, so the last character of 1e400 is at 24,
    // that of -1e400 at 25, and nan fails on its second letter at 21. 1e39 fits a double but not a
    // float, whose limit is near 3.4e38, while 1e30 fits a float and is stopped by the field's own
    // range. Converted carelessly to 32 bits, 4294967296 (2^32) would turn into 0 and
    // 18446744073709551615 (2^64 - 1) into -1, both of which look harmless.
    const struct {
        std::string field, value, expected;
    } cases[] = {
        {"minBounceAngle", "1e400", "GameData.json:1:24: syntax error: number overflow parsing '1e400'"},
        {"minBounceAngle", "-1e400", "GameData.json:1:25: syntax error: number overflow parsing '-1e400'"},
        {"minBounceAngle", "nan", "GameData.json:1:21: syntax error:"},
        {"minBounceAngle", "\"nan\"",
         "GameData.json: minBounceAngle: expected a number, found string \"nan\""},
        {"minBounceAngle", "1e39", "GameData.json: minBounceAngle: 1e+39 is out of range (0 to 180)"},
        {"radiusPercentage", "-1e39", "GameData.json: radiusPercentage: -1e+39 is out of range (0 to 1000)"},
        {"_IntialPerOneMeterPrice", "1e30", "GameData.json: _IntialPerOneMeterPrice: 1e+30 is out of range"},
        {"numberofBosstToBeSpawned", "-1",
         "GameData.json: numberofBosstToBeSpawned: the whole number -1 is out of range"},
        {"numberofBosstToBeSpawned", "4294967296", "the whole number 4294967296 is out of range"},
        {"numberofBosstToBeSpawned", "18446744073709551615",
         "the whole number 18446744073709551615 is out of range"},
        {"diamondInfo", "{\"perCoinAmount\": 2147483647}",
         "GameData.json: diamondInfo.perCoinAmount: the whole number 2147483647 is out of range (0 to "
         "1e+06)"},
        {"_LevelDistanceContainer", "[{\"_Level\": 2, \"_distance\": 1e39}]",
         "GameData.json: _LevelDistanceContainer[0]._distance: 1e+39 is out of range"},
        {"_LevelWiseBonusContainer", "[{\"_Level\": 2147483647}]",
         "GameData.json: _LevelWiseBonusContainer[0]._Level: the whole number 2147483647 is out of range"},
        {"_ParameterDataContainer", "[{\"_ParameterType\": \"STRENGTH\", \"_InitialCurrencyValue\": 3e38}]",
         "GameData.json: _ParameterDataContainer[0]._InitialCurrencyValue: 3e+38 is out of range"},
        {"redColor", "[1, 0, 1e39]", "GameData.json: redColor: a colour's parts lie in 0..1"},
    };
    for (const auto& c : cases) {
        GameDataScriptable d;
        std::string error;
        EXPECT_FALSE(ParseGameData(WithField(c.field, c.value), "GameData.json", d, error)) << c.value;
        // The expected text need only occur somewhere in the error, so an entry may stop before
        // the limits or the parser's own wording.
        EXPECT_NE(error.find(c.expected), std::string::npos)
            << "got: " << error << "\nwanted: " << c.expected;
    }
}

TEST(BadNumbers, PricesThatGrowPastAnyWalletAreRefused) {
    // Each level doubles the price: level 31 would cost 100 * 2^31 coins.
    std::string levels;
    // Rows are separated by a comma before each one but the first, since JSON allows no trailing
    // comma.
    for (int i = 1; i <= 31; ++i)
        levels += std::string(i > 1 ? "," : "") + "{\"_LevelID\": " + std::to_string(i) + "}";
    // The value passed here closes its own list and then carries a second top-level field, the
    // growth range. Levels 1 to 31 all lie in the range 1 to 40, so each one grows by 100 percent.
    const std::string text =
        WithField("_ParameterDataContainer",
                  "[{\"_ParameterType\": \"STRENGTH\", \"_InitialCurrencyValue\": 100, "
                  "\"_LevelValuePercentageContainerList\": [" +
                      levels +
                      "]}],"
                      "\"_CurrenencyValuePercentageUpgrade\": "
                      "[{\"_MinLevel\": 1, \"_MaxLevel\": 40, \"_IncreMentPercentage\": 100}]");
    GameDataScriptable d;
    std::string error;
    EXPECT_FALSE(ParseGameData(text, "GameData.json", d, error));
    // The error names the first level past the limit, not the last row. Level 23 costs 100 * 2^23
    // = 838860800 and is accepted; level 24 costs 1677721600 and is refused, although it would
    // still fit a 32-bit int. The initial price of 100 is fine by itself, yet it is the field
    // named.
    EXPECT_NE(error.find("_ParameterDataContainer[0]._InitialCurrencyValue: the price of level 24 grows to"),
              std::string::npos)
        << error;
}

TEST(BadNumbers, APreferenceFileWithThemIsKeptAsideWithTheReason) {
    // The integers are one step outside the 32-bit range at either end, and 1.5 must be refused
    // rather than cut to 1.
    const struct {
        std::string body, reason;
    } cases[] = {
        {R"("int": {"A": 1e999})", "number overflow parsing '1e999'"},
        {R"("int": {"A": -1e400})", "number overflow parsing '-1e400'"},
        {R"("float": {"A": 1e39})", R"("float" value "A" is out of range for a 32-bit float)"},
        {R"("float": {"A": -1e39})", R"("float" value "A" is out of range for a 32-bit float)"},
        {R"("float": {"A": nan})", "not valid JSON: parse error at line 1, column"},
        {R"("int": {"A": 2147483648})", R"("int" value "A" is not a 32-bit integer)"},
        {R"("int": {"A": -2147483649})", R"("int" value "A" is not a 32-bit integer)"},
        {R"("int": {"A": 1.5})", R"("int" value "A" is not a 32-bit integer)"},
    };
    for (const auto& c : cases) {
        // A new directory for each case keeps a .damaged file of an earlier case from satisfying
        // the check below.
        TempDir dir;
        const std::string path = dir.File("p.json");
        const std::string text = R"({"format": "sixer-preferences", "version": 1, )" + c.body + "}";
        WriteText(path, text);
        // The capture has to exist before the store, because the constructor reads the file and
        // logs the reason.
        engine::ScopedLogCapture log;
        engine::PreferenceStore s(path);
        EXPECT_EQ(s.size(), 0u) << text;
        EXPECT_EQ(ReadText(path + ".damaged"), text);
        // This is an ASSERT because the next line indexes the first entry.
        ASSERT_EQ(log.sink().lines.size(), 1u) << text;
        EXPECT_NE(log.sink().lines[0].text.find(c.reason), std::string::npos) << log.sink().lines[0].text;
    }
}

TEST(BadNumbers, APreferenceFormatThatIsNotATextIsNotAPreferenceFile) {
    // The version is good each time, so only the format can be at fault. The last value holds the
    // right text, but inside a list, which must not count as a match.
    for (const char* format : {"5", "{}", "null", "[\"sixer-preferences\"]"}) {
        TempDir dir;
        const std::string path = dir.File("p.json");
        WriteText(path, std::string(R"({"version": 1, "format": )") + format + "}");
        engine::ScopedLogCapture log;
        engine::PreferenceStore s(path);
        ASSERT_EQ(log.sink().lines.size(), 1u) << format;
        EXPECT_NE(log.sink().lines[0].text.find("(not a preference file)"), std::string::npos)
            << log.sink().lines[0].text;
    }
}
