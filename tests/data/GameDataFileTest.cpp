// Loading the design file: the shipped file, the class defaults, and every kind of refusal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "content/ContentTemplates.h"
#include "game/data/GameDataFile.h"
#include "tests/data/MinimalDesign.h"
#include "tests/support/TempDir.h"

namespace {

// SIXER_SOURCE_CONTENT_DIR is a macro the build must define; it points at the content directory in
// the source tree, so the test reads the design file kept there.
const std::string kShipped = GameDataFilePath(SIXER_SOURCE_CONTENT_DIR);

// A reference, so the shared text is not copied. Every edit goes through Replace, which works on
// its own copy and leaves this one whole for the next test.
const std::string& kMinimal = kMinimalDesign;

// Expects a refusal and hands back its message for the caller to check. The expectation is not
// fatal: if the text is accepted, the test is marked failed here with the whole text printed, and
// the caller goes on with whatever the error string holds. No template lookup is passed.
std::string Parse(const std::string& text, GameDataScriptable& out) {
    std::string error;
    EXPECT_FALSE(ParseGameData(text, "GameData.json", out, error)) << "accepted:\n" << text;
    return error;
}

// Changes the first occurrence only, in a copy taken by value. A pattern that is not found fails
// the test; otherwise a case would go on to parse the unchanged design and report a confusing
// result. ASSERT_NE cannot be used in a function that returns a value, so the if guards the
// replace against npos.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

// The one test that parses the shipped tables with the game's own template lookup, so a booster
// naming a template the content does not have is refused here. A designer who adds or removes a
// parameter or a level distance must change the exact counts below; the other tables only have
// lower bounds.
TEST(DesignFile, TheShippedFileLoadsWithEveryTable) {
    GameDataScriptable d;
    std::string error;
    ASSERT_TRUE(LoadGameDataFile(kShipped, d, error, FindContentTemplate)) << error;
    ASSERT_EQ(d._ParameterDataContainer.size(), 4u);
    for (const ParameterDataContainer& p : d._ParameterDataContainer)
        EXPECT_GE(p._LevelValuePercentageContainerList.size(), 20u) << p.name;
    EXPECT_EQ(d._LevelDistanceContainer.size(), 10u);
    EXPECT_FALSE(d._CurrenencyValuePercentageUpgrade.empty());
    EXPECT_FALSE(d._LevelWiseBonusContainer.empty());
    EXPECT_FALSE(d.diamondInfo.distaceWiseDiamondContainerList.empty());
    // Each rarity needs a booster whose prefab resolved to a template. The ASSERT stops the test
    // before the next line would dereference a null container.
    for (BoosterRarity r : {BoosterRarity::COMMON, BoosterRarity::RARE, BoosterRarity::EPIC}) {
        ASSERT_NE(d.GetBoosterContainerByrarity(r), nullptr);
        EXPECT_TRUE(d.GetBoosterContainerByrarity(r)->prefab.valid());
    }
    for (ObjectType t : {ObjectType::GROUND, ObjectType::ROAD, ObjectType::OTHER})
        EXPECT_NE(d.GetPhysicsValueContainer(t), nullptr);
}

// kMinimal sets none of the fields checked here except the ROAD energyLoss, so the values come
// from the initialisers of GameDataScriptable. Changing a default there changes what a short
// design file means, and this test has to follow.
TEST(DesignFile, FieldsLeftOutKeepTheClassDefaults) {
    GameDataScriptable d;
    std::string error;
    ASSERT_TRUE(ParseGameData(kMinimal, "GameData.json", d, error)) << error;
    EXPECT_FLOAT_EQ(d._IntialPerOneMeterPrice, 0.6f);
    EXPECT_EQ(d.diamondInfo.perCoinAmount, 20);
    EXPECT_EQ(d.diamondInfo.perDiamondAmount, 1);
    EXPECT_EQ(d.blueColor, engine::Color(0, 0, 1, 1));
    EXPECT_EQ(d.redColor, engine::Color(0, 0, 0, 0));
    EXPECT_FLOAT_EQ(d.overallChanceToBeBoostSpawned, 30.0f);
    EXPECT_FLOAT_EQ(d.radiusPercentage, 50.0f);
    EXPECT_EQ(d.chancesOfSpawningInTrajctrory, 25);
    EXPECT_EQ(d.chancesOfSpawningOutOfTrajctrory, 75);
    EXPECT_FLOAT_EQ(d.minBounceAngle, 10.0f);
    // GROUND's row has no energyLoss and keeps 1.0, while ROAD's row gives 0.9. Together they show
    // that a default is filled in row by row and does not overwrite a value that was read.
    EXPECT_FLOAT_EQ(d.GetPhysicsValueContainer(ObjectType::GROUND)->energyLoss, 1.0f);
    EXPECT_FLOAT_EQ(d.GetPhysicsValueContainer(ObjectType::ROAD)->energyLoss, 0.9f);
}

TEST(DesignFile, SyntaxErrorsNameFileLineAndColumn) {
    GameDataScriptable d;
    const std::string text = "{\n  \"minBounceAngle\": 10,\n  \"radiusPercentage\" 50\n}";
    const std::string error = Parse(text, d);
    // The column is that of the last character of the unexpected token (the 0 of 50).
    EXPECT_EQ(error.rfind("GameData.json:3:23: syntax error", 0), 0u) << error;
}

TEST(DesignFile, WrongTypesAndUnknownFieldsNameTheFieldPath) {
    struct Case {
        std::string from, to, expected;
    };
    // Each edit hits one known spot, and the index in the expected path follows from it: friction
    // 0.4 occurs only in the ROAD row, which is row 1, and OTHER is row 2. Putting a field in
    // front of "boosterContainer" adds it at the top level, so its path has no prefix.
    const Case cases[] = {
        {"\"perc\": 100", "\"perc\": \"100\"",
         "GameData.json: boosterRarityContainerList[0].perc: expected a whole number, found string \"100\""},
        {"\"perc\": 100", "\"perc\": 99.5",
         "GameData.json: boosterRarityContainerList[0].perc: expected a whole number"},
        {"\"friction\": 0.4", "\"fricton\": 0.4",
         "GameData.json: physicsValueContainerList[1].fricton: unknown field"},
        {"\"objectType\": \"OTHER\"", "\"objectType\": \"WATER\"",
         "GameData.json: physicsValueContainerList[2].objectType: 'WATER' is not one of GROUND, ROAD, OTHER"},
        {"\"boosterContainer\"", "\"minBounceAngle\": true, \"boosterContainer\"",
         "GameData.json: minBounceAngle: expected a number, found boolean true"},
        {"\"boosterContainer\"", "\"redColor\": [1, 0], \"boosterContainer\"",
         "GameData.json: redColor: expected a colour [r, g, b] or [r, g, b, a]"},
        {"\"boosterContainer\"", "\"diamondInfo\": {\"perCoinAmmount\": 5}, \"boosterContainer\"",
         "GameData.json: diamondInfo.perCoinAmmount: unknown field"},
    };
    for (const Case& c : cases) {
        GameDataScriptable d;
        const std::string error = Parse(Replace(kMinimal, c.from, c.to), d);
        // A search, not an equality, so an expected text may stop early. The 99.5 case does this
        // and leaves open how the number found is quoted.
        EXPECT_NE(error.find(c.expected), std::string::npos)
            << "got: " << error << "\nwanted: " << c.expected;
    }
}

// These documents have correct syntax and types; they are refused because the tables do not fit
// together. The checks therefore look across rows and across tables, and a new table the game
// depends on needs a case here.
TEST(DesignFile, RowsTheGameCannotRunWithoutAreRequired) {
    struct Case {
        std::string from, to, expected;
    };
    // The ROAD edit takes the trailing comma with it, so the list stays valid JSON and the missing
    // row is what gets reported. In the third case EPIC owns the range from 50 to 100, but the
    // only booster in kMinimal is COMMON, so a draw could pick a rarity with nothing to spawn.
    const Case cases[] = {
        {"{\"objectType\": \"ROAD\", \"friction\": 0.4, \"bounce\": 0.7, \"energyLoss\": 0.9},", "",
         "GameData.json: physicsValueContainerList: no row for ROAD"},
        {"\"perc\": 100", "\"perc\": 90",
         "GameData.json: boosterRarityContainerList[0].perc: the last threshold is 90; it must be at least "
         "100"},
        {"[{\"boosterRarity\": \"COMMON\", \"perc\": 100}]",
         "[{\"boosterRarity\": \"COMMON\", \"perc\": 50}, {\"boosterRarity\": \"EPIC\", \"perc\": 100}]",
         "GameData.json: boosterContainer: no booster of rarity EPIC, which the draw picks by "
         "boosterRarityContainerList[1]"},
        {"[{\"boosterRarity\": \"COMMON\", \"perc\": 100}]", "[]",
         "GameData.json: boosterRarityContainerList: the list is empty"},
    };
    for (const Case& c : cases) {
        GameDataScriptable d;
        const std::string error = Parse(Replace(kMinimal, c.from, c.to), d);
        EXPECT_NE(error.find(c.expected), std::string::npos)
            << "got: " << error << "\nwanted: " << c.expected;
    }
}

// The counterpart of the EPIC case above. Here both thresholds are 100, so the first row already
// covers the whole range and nothing is left for the second. The design is accepted although
// kMinimal has no RARE booster.
TEST(DesignFile, ARarityTheDrawNeverPicksNeedsNoBooster) {
    // RARE's threshold lies below COMMON's, so no draw reaches it.
    const std::string text =
        Replace(kMinimal, "[{\"boosterRarity\": \"COMMON\", \"perc\": 100}]",
                "[{\"boosterRarity\": \"COMMON\", \"perc\": 100}, {\"boosterRarity\": \"RARE\", "
                "\"perc\": 100}]");
    GameDataScriptable d;
    std::string error;
    EXPECT_TRUE(ParseGameData(text, "GameData.json", d, error)) << error;
}

TEST(DesignFile, TemplatesResolveByNameWhenALookupIsGiven) {
    const engine::Template trampoline("Trampoline", [](engine::GameObject&) {});
    // Stands in for FindContentTemplate and knows a single name. A default-made Template is the
    // answer for an unknown name, which the parser turns into a refusal. The lambda captures by
    // reference, so trampoline must outlive each parse that uses it.
    const TemplateLookup lookup = [&](std::string_view name) {
        return name == "Trampoline" ? trampoline : engine::Template();
    };
    GameDataScriptable d;
    std::string error;
    ASSERT_TRUE(ParseGameData(kMinimal, "GameData.json", d, error, lookup)) << error;
    EXPECT_EQ(d.boosterContainer[0].prefab.name(), "Trampoline");

    // A second object keeps the result of the accepted parse apart from the refused one. Only the
    // prefab value is edited; the booster's name and type stay as they were, so the message can
    // only be about the template.
    GameDataScriptable bad;
    EXPECT_FALSE(ParseGameData(Replace(kMinimal, "\"prefab\": \"Trampoline\"", "\"prefab\": \"Tramp\""),
                               "GameData.json", bad, error, lookup));
    EXPECT_NE(error.find("GameData.json: boosterContainer[0].prefab: no object template is named 'Tramp'"),
              std::string::npos)
        << error;
}

// The loader puts the path it was given in front of the message, where the parse tests pass a bare
// file name. The text is compared whole, so a change of wording has to be made here too.
TEST(DesignFile, AMissingFileIsReported) {
    GameDataScriptable d;
    std::string error;
    EXPECT_FALSE(LoadGameDataFile("/nonexistent/GameData.json", d, error));
    EXPECT_EQ(error, "/nonexistent/GameData.json: the design file is missing");
}

// Hostile documents: each is refused with a message that says where, and no message holds more
// than a short excerpt of what the file holds (a value nested 10^5 deep once overflowed the stack
// while being quoted).
TEST(DesignFile, HostileDocumentsAreRefusedWithAShortMessage) {
    // Gives balanced brackets: nested(3) is [[[]]]. The text would be well-formed JSON at every
    // depth, so only the depth limit can refuse it as a syntax error.
    const auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    struct Case {
        std::string text, expected;
    };
    const Case cases[] = {
        {Replace(kMinimal, "\"perc\": 100", "\"perc\": " + nested(100000)),
         "GameData.json:3:131: syntax error: nested too deeply (more than 64 levels)"},
        {Replace(kMinimal, "\"perc\": 100", "\"perc\": " + nested(1000000)), "nested too deeply"},
        // Deep but within the bound, in a field of the wrong type: quoted in a few bytes.
        {Replace(kMinimal, "\"perc\": 100", "\"perc\": " + nested(60)),
         "boosterRarityContainerList[0].perc: expected a whole number, found array [[[[[[[[[[["},
        {Replace(kMinimal, "\"perc\": 100", "\"perc\": [\"" + std::string(1 << 20, 'x') + "\"]"),
         "boosterRarityContainerList[0].perc: expected a whole number, found array [\"xxxxxx"},
        {Replace(kMinimal, "\"boosterContainer\"",
                 "\"minBounceAngle\": 10,\n  \"minBounceAngle\": 170,\n  \"boosterContainer\""),
         "GameData.json:3:3: syntax error: the key \"minBounceAngle\" appears twice in one object (line 2, "
         "column 3, and here)"},
        // Keys that are equal once read: the escape does not hide the second one.
        {Replace(kMinimal, "\"boosterContainer\"",
                 "\"minBounceAngle\": 10, \"min\\u0042ounceAngle\": 1, \"boosterContainer\""),
         "appears twice"},
    };
    for (const Case& c : cases) {
        GameDataScriptable d;
        const std::string error = Parse(c.text, d);
        EXPECT_NE(error.find(c.expected), std::string::npos)
            << "got: " << error.substr(0, 300) << "\nwanted: " << c.expected;
        // Bounds the message even when the offending value is a string of 1048576 characters. The
        // failure output is cut to 300 characters as well, so a broken excerpt does not flood the
        // test log.
        EXPECT_LT(error.size(), 300u) << error.substr(0, 300);
    }
    // The same key in two objects is no duplicate.
    GameDataScriptable d;
    // kMinimal repeats objectType, friction and bounce in its three physics rows, so a duplicate
    // check that kept one set of keys for the whole document would refuse it.
    std::string error;
    EXPECT_TRUE(ParseGameData(kMinimal, "GameData.json", d, error)) << error;
}

TEST(DesignFile, AFileFarLargerThanATableIsRefusedUnread) {
    TempDir dir;
    const std::string path = dir.File("GameData.json");
    WriteText(path, "{}");
    // The LL matters: 40 << 30 does not fit a 32-bit int. The result is 42949672960 bytes, the
    // size in the message, against a limit of 10 * 1024 * 1024 = 10485760. WriteText comes first
    // because truncate needs an existing file.
    ASSERT_EQ(::truncate(path.c_str(), 40LL << 30), 0);  // sparse: 40 GB that take no room
    GameDataScriptable d;
    std::string error;
    EXPECT_FALSE(LoadGameDataFile(path, d, error));
    EXPECT_EQ(error,
              path +
                  ": is 42949672960 bytes, more than the 10485760 it may hold (a design file holds tables "
                  "of a few kilobytes)");
}

TEST(DesignFile, OfflineEarningsNeedARateForEveryLevelAndABoundedPay) {
    // An OFFLINE parameter with three levels. Its level count is what the number of rates is
    // measured against, so the cases below depend on these three rows.
    const std::string offline =
        R"({"name": "Offline", "_ParameterType": "OFFLINE", "_InitialParameterValue": 0,
      "_InitialCurrencyValue": 100, "_LevelValuePercentageContainerList": [
        {"_LevelID": 1, "_IncreMentPercentage": 0}, {"_LevelID": 2, "_IncreMentPercentage": 0},
        {"_LevelID": 3, "_IncreMentPercentage": 0}]})";
    const std::string base =
        Replace(kMinimal, "{\n  \"boosterContainer\"",
                "{\n  \"_ParameterDataContainer\": [" + offline + "],\n  \"boosterContainer\"");
    // Adds an offlineEarnings object to a design that already has the OFFLINE levels. base is
    // captured by reference and never altered, so each case starts from the same text.
    auto with = [&](const std::string& earnings) {
        return Replace(base, "\"physicsValueContainerList\"",
                       "\"offlineEarnings\": " + earnings + ",\n  \"physicsValueContainerList\"");
    };
    GameDataScriptable ok;
    std::string error;
    ASSERT_TRUE(
        ParseGameData(with(R"({"coinsPerMinute": [1, 2.5, 4], "capHours": 4})"), "GameData.json", ok, error))
        << error;
    // Levels count from 1, so level 2 reads the second rate in the list.
    EXPECT_FLOAT_EQ(ok.OfflineCoinsPerMinute(2), 2.5f);
    EXPECT_FLOAT_EQ(ok.OfflineCoinsPerMinute(9), 4.0f);  // past the table: its last rate
    EXPECT_FLOAT_EQ(ok.offlineEarnings.capHours, 4.0f);

    // The pay limit is on rate times cap: 900 coins a minute for 168 hours is 900 * 168 * 60 =
    // 9072000, over 1000000, although 168 hours is accepted as a cap. The accepted design above
    // pays at most 4 * 4 * 60 = 960.
    const struct {
        std::string earnings, expected;
    } cases[] = {
        {R"({"coinsPerMinute": [1, 2], "capHours": 4})",
         "offlineEarnings.coinsPerMinute: has 2 rates, but the OFFLINE upgrade has 3 levels"},
        {R"({"coinsPerMinute": [1, 2, 900], "capHours": 168})",
         "offlineEarnings.coinsPerMinute[2]: pays more than 1000000 coins for one absence"},
        {R"({"coinsPerMinute": [1, 2, 3], "capHours": 200})",
         "offlineEarnings.capHours: 200 is out of range"},
        {R"({"coinsPerMinute": [1, -2, 3], "capHours": 4})",
         "offlineEarnings.coinsPerMinute[1]: -2 is out of range"},
        {R"({"coinsPerMinute": [1, 2, 3], "cap": 4})", "offlineEarnings.cap: unknown field"},
    };
    for (const auto& c : cases) {
        GameDataScriptable d;
        const std::string got = Parse(with(c.earnings), d);
        EXPECT_NE(got.find("GameData.json: " + c.expected), std::string::npos) << "got: " << got;
    }
}

TEST(DesignFile, AvatarPricesCoverEveryLevel) {
    // Two levels, so avatarPrices must hold exactly two entries. The text ends in a comma because
    // it is put in front of the next field.
    const std::string levels =
        R"("_LevelDistanceContainer": [{"_Level": 1, "_distance": 0}, {"_Level": 2, "_distance": 100}],)";
    const std::string base =
        Replace(kMinimal, "{\n  \"boosterContainer\"", "{\n  " + levels + "\n  \"boosterContainer\"");
    auto with = [&](const std::string& prices) {
        return Replace(base, "\"physicsValueContainerList\"",
                       "\"avatarPrices\": " + prices + ",\n  \"physicsValueContainerList\"");
    };
    GameDataScriptable ok;
    std::string error;
    ASSERT_TRUE(ParseGameData(with("[0, 25]"), "GameData.json", ok, error)) << error;
    EXPECT_EQ(ok.avatarPrices, (std::vector<int32_t>{0, 25}));
    // One object serves three refused parses, since only the returned messages are looked at. The
    // last check stops at the path because 2.5 is refused for its type and the wording is left
    // open.
    GameDataScriptable d;
    EXPECT_NE(Parse(with("[0]"), d).find("GameData.json: avatarPrices: has 1 prices, but there are 2 levels"),
              std::string::npos);
    EXPECT_NE(
        Parse(with("[0, -5]"), d).find("GameData.json: avatarPrices[1]: the whole number -5 is out of range"),
        std::string::npos);
    EXPECT_NE(Parse(with("[0, 2.5]"), d).find("GameData.json: avatarPrices[1]:"), std::string::npos);
}

// The speed rows may give the launch pitch its own growth: on every row or none, on speed rows only.
TEST(DesignFile, ThePitchHasItsOwnGrowthOnEverySpeedRowOrNone) {
    // Row 1 always carries a pitchPercentage of 0. row2 is pasted inside the second row and must
    // be empty or begin with a comma; empty gives the half-filled list that is refused.
    auto with = [&](const std::string& type, const std::string& row2) {
        const std::string parameters = R"("_ParameterDataContainer": [{"_ParameterType": ")" + type +
                                       R"(", "_InitialParameterValue": -20, "intialStrength": 10,
          "_LevelValuePercentageContainerList": [
            {"_LevelID": 1, "_IncreMentPercentage": 0, "pitchPercentage": 0},
            {"_LevelID": 2, "_IncreMentPercentage": 50)" +
                                       row2 + "}]}],";
        return Replace(kMinimal, "{\n  \"boosterContainer\"",
                       "{\n  " + parameters + "\n  \"boosterContainer\"");
    };
    GameDataScriptable ok;
    std::string error;
    ASSERT_TRUE(ParseGameData(with("SPEED", ", \"pitchPercentage\": 10"), "GameData.json", ok, error))
        << error;
    // The two growths are separate. The pitch takes pitchPercentage: -20 * 1.10 = -22. The
    // strength takes _IncreMentPercentage: 10 * 1.50 = 15, and the plain percentage getter returns
    // that same 50.
    EXPECT_FLOAT_EQ(ok.GetUpgradeValueForparameter(ParameterType::SPEED, 2), -22.0f);
    EXPECT_FLOAT_EQ(ok.GetStrengthBySpeedParameter(2), 15.0f);
    EXPECT_FLOAT_EQ(ok.GetUpgradePercForparameter(ParameterType::SPEED, 2), 50.0f);

    const std::string at = "GameData.json: _ParameterDataContainer[0]._LevelValuePercentageContainerList";
    struct Case {
        std::string type, row2, expected;
    };
    // 400 percent turns -20 into -20 * 5 = -100, past the limit of 89 degrees either way, and the
    // message names the starting value instead of the row. For STRENGTH the error is at row 0,
    // because that row has a pitchPercentage too.
    const Case cases[] = {
        {"SPEED", "",
         at + "[1]: has no pitchPercentage while row 0 has one; give it on every speed row or on none"},
        {"STRENGTH", ", \"pitchPercentage\": 10",
         at + "[0].pitchPercentage: only the SPEED rows have a launch pitch, not STRENGTH's"},
        {"SPEED", ", \"pitchPercentage\": 400",
         "GameData.json: _ParameterDataContainer[0]._InitialParameterValue: the launch angle at level 2 is "
         "-100 "
         "degrees; it lies within -89 to 89"},
        {"SPEED", ", \"pitchPercentage\": \"x\"", at + "[1].pitchPercentage: expected a number"},
    };
    for (const Case& c : cases) {
        GameDataScriptable d;
        const std::string got = Parse(with(c.type, c.row2), d);
        EXPECT_NE(got.find(c.expected), std::string::npos) << "got: " << got << "\nwanted: " << c.expected;
    }
}
