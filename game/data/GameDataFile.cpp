/*
 * Turns the text of the design file into a GameDataScriptable, or into messages that say what is
 * wrong and where. LoadGameDataFile reads the file and passes its text to ParseGameData, which
 * walks the JSON with a table of field readers for each kind of object. They all report into one
 * Reader, so a single pass gathers several problems instead of stopping at the first. The checks
 * that weigh rows against each other run only when that pass left no message, because they rely on
 * values of the right type and range. A refused file may leave `out` partly overwritten;
 * DesignReload therefore loads into a fresh object.
 */
#include "game/data/GameDataFile.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <sstream>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/persist/AtomicFile.h"
#include "engine/persist/JsonText.h"

// The names stand in value order because ParseEnum casts the index of the match to the enumerator:
// "FAN" at index 1 becomes value 1. The specialisation sits outside the unnamed namespace, since
// EnumInfo belongs to the global one, and ahead of ReadBooster, which uses it.
template <>
struct EnumInfo<BoosterType> {
    static constexpr std::array<std::string_view, 3> names = {"TRAMPOLINE", "FAN", "SPRINGBOXGLOVE"};
};

namespace {

using nlohmann::json;

// The sensible values of a number field, both ends included.
struct Range {
    // Doubles hold each 32-bit integer exactly, so one type serves both Float and Int. Int cuts
    // the ends to whole numbers, so a range meant for it needs whole ends.
    double lo, hi;
    // The stream's default format keeps messages short: kGrowth reads "-100 to 10000" and kPrice
    // "0 to 1e+06".
    std::string Text() const {
        std::ostringstream out;
        out << lo << " to " << hi;
        return out.str();
    }
};

// Limits that keep a whole game's sums inside 32-bit integers: a wallet adds rewards and pays prices
// for hundreds of rounds, and levels index the tables.
constexpr Range kPrice{0, 1e6};
constexpr Range kRewardPerMetre{0, 1000};  // coins or diamonds paid or earned at one time
constexpr Range kPercent{0, 100};          // a chance in percent
// At -100 the formula v + v * g / 100 gives exactly 0, and at 10000 it gives 101 times the base.
constexpr Range kGrowth{-100, 1e4};        // an increase in percent (a value never below zero)
constexpr Range kLevel{0, 1000};           // levels and level ids
constexpr Range kCount{0, 1000};           // pickups or boosters placed at once
constexpr Range kDistance{0, 1e7};         // metres
constexpr Range kSurface{0, 100};          // a surface's bounce factor
// Rolling friction takes friction * dt of the speed every physics step (0.02 s): above 50 it would
// turn the ball round instead of slowing it. Energy loss is the share of the speed a bounce keeps.
constexpr Range kFriction{0, 50};
constexpr Range kEnergyKept{0, 1};
// This is a coarse bound. CheckPlayableShots narrows strength, launch angle and bounce afterwards,
// once the level growth is known.
constexpr Range kPhysicsValue{-1e5, 1e5};  // forces and their bases
constexpr Range kAngle{0, 180};            // degrees
// Values past 100 are accepted although the draws end at 99; CheckRequiredRows counts them as 100.
constexpr Range kThreshold{0, 1000};       // a cumulative rarity threshold in percent
// The shipped file is about 13 KB; ten megabytes of design data is a mistake, not a table.
constexpr size_t kMaxDesignFileBytes = 10u << 20;
// A computed upgrade price above this is refused (the tables grow prices level by level).
constexpr double kMaxComputedPrice = 1e9;

// Reads json values into fields, collecting one message per problem with the field's path.
class Reader {
  public:
    // The lookup is held by reference, so it must outlive the reader. ParseGameData satisfies this
    // by keeping the reader as a local of the call that received the lookup.
    Reader(std::string file, const TemplateLookup& templates)
        : file_(std::move(file)), templates_(templates) {}

    // Notes the problem and returns, so reading goes on with the next value and nothing is thrown.
    // The file is refused later because the list is no longer empty. An empty path stands for the
    // root value.
    void Fail(const std::string& path, const std::string& message) {
        errors_.push_back(file_ + ": " + (path.empty() ? std::string("(top level)") : path) + ": " + message);
    }
    const std::vector<std::string>& errors() const { return errors_; }

    using FieldFn = std::function<void(const json&, const std::string&)>;
    // `name` does not own its text, so it has to point at something that lasts, such as the string
    // literals used below. `read` gets the value and its full path.
    struct Field {
        std::string_view name;
        FieldFn read;
    };

    // The keys in the file drive the loop, not the table. A field the file leaves out is therefore
    // never touched and keeps what it held before, while a key without a table entry is refused,
    // which catches misspelt names. Paths grow on the way down: key "_Level" under
    // "_LevelDistanceContainer[2]" is reported as "_LevelDistanceContainer[2]._Level".
    void Object(const json& j, const std::string& path, const std::vector<Field>& fields) {
        if (!j.is_object()) return Expected(path, "an object", j);
        for (const auto& item : j.items()) {
            const std::string& key = item.key();
            const json& value = item.value();
            const std::string sub = path.empty() ? key : path + "." + key;
            auto it =
                std::find_if(fields.begin(), fields.end(), [&](const Field& f) { return f.name == key; });
            if (it == fields.end()) {
                // Here the key can be any text from the file, unlike the known names that match
                // the table, so it goes through Printable before it enters a message.
                Fail(path.empty() ? engine::Printable(key) : path + "." + engine::Printable(key),
                     "unknown field");
                // Going on lets one pass report several unknown or wrong fields of the same
                // object.
                continue;
            }
            it->read(value, sub);
        }
    }

    // Replaces the whole list rather than merging into it. Clearing before resizing makes each row
    // start from its defaults, so a field left out of a row cannot inherit a value from the old
    // row at that index. The size is final before the first row is read, which keeps the
    // references handed to `readRow` valid. A value that is not a list leaves `out` as it was.
    template <typename T, typename Fn>
    void List(const json& j, const std::string& path, std::vector<T>& out, Fn readRow) {
        if (!j.is_array()) return Expected(path, "a list", j);
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) readRow(j[i], path + "[" + std::to_string(i) + "]", out[i]);
    }

    // Numbers outside [lo, hi] are refused: a price of 1e30 or a level of 2^31 overflows later.
    void Float(const json& j, const std::string& path, float& out, Range range) {
        // Whole numbers pass this test too, so 5 and 5.0 are both accepted for a float field.
        if (!j.is_number()) return Expected(path, "a number", j);
        const double v = j.get<double>();
        // The test is a negated "inside" rather than "below or above", because every comparison
        // with NaN is false and NaN would slip through the second form.
        if (!(v >= range.lo && v <= range.hi))
            return Fail(path, engine::JsonExcerpt(j) + " is out of range (" + range.Text() + ")");
        out = static_cast<float>(v);
    }

    // Takes whole numbers only: 5.0 is stored as a floating-point value by the JSON library and is
    // refused here even though its fraction is zero.
    void Int(const json& j, const std::string& path, int32_t& out, Range range) {
        if (!j.is_number_integer()) return Expected(path, "a whole number", j);
        // The unsigned branch tests the upper end only, and the test after it covers the lower end
        // for both kinds. 18446744073709551615, for example, is compared as unsigned with the
        // upper end and refused, whereas the same bits read as signed would be -1.
        const bool inRange = j.is_number_unsigned() ? j.get<uint64_t>() <= static_cast<uint64_t>(range.hi)
                                                    : j.get<int64_t>() >= static_cast<int64_t>(range.lo) &&
                                                          j.get<int64_t>() <= static_cast<int64_t>(range.hi);
        // Unsigned first: a huge one read as signed would wrap into range.
        if (!inRange || j.get<int64_t>() < static_cast<int64_t>(range.lo))
            return Fail(path, "the whole number " + engine::JsonExcerpt(j) + " is out of range (" +
                                  range.Text() + ")");
        // The narrowing loses nothing as long as the range lies within 32 bits; the widest one
        // passed to Int below is kDistance, up to 10000000.
        out = static_cast<int32_t>(j.get<int64_t>());
    }

    void Bool(const json& j, const std::string& path, bool& out) {
        if (!j.is_boolean()) return Expected(path, "true or false", j);
        out = j.get<bool>();
    }

    void String(const json& j, const std::string& path, std::string& out) {
        if (!j.is_string()) return Expected(path, "a text", j);
        out = j.get<std::string>();
    }

    // Names must match exactly, including upper and lower case, and the numeric value of an
    // enumerator is not accepted. An unknown name leaves `out` alone and the message lists the
    // valid ones.
    template <typename E>
    void Enum(const json& j, const std::string& path, E& out) {
        if (!j.is_string()) return Expected(path, "one of " + EnumNameList<E>(), j);
        if (!ParseEnum(j.get<std::string>(), out))
            Fail(path,
                 "'" + engine::Printable(j.get<std::string>()) + "' is not one of " + EnumNameList<E>());
    }

    // The types of the parts are tested before their values, because `get<double>` on something
    // that is not a number throws. Without a fourth part the alpha is 1: [1, 0.5, 0] becomes (1,
    // 0.5, 0, 1).
    void Colour(const json& j, const std::string& path, engine::Color& out) {
        if (!j.is_array() || (j.size() != 3 && j.size() != 4) ||
            !std::all_of(j.begin(), j.end(), [](const json& c) { return c.is_number(); }))
            return Expected(path, "a colour [r, g, b] or [r, g, b, a]", j);
        if (!std::all_of(j.begin(), j.end(),
                         [](const json& c) { return c.get<double>() >= 0 && c.get<double>() <= 1; }))
            return Fail(path, "a colour's parts lie in 0..1, not " + Describe(j));
        out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
               j.size() == 4 ? j[3].get<float>() : 1.0f};
    }

    // A null clears the reference on purpose, so it is no error. When no lookup was given, a name
    // is only checked to be a text and `out` stays unchanged, which lets the data be checked where
    // no templates exist. With a lookup, an unknown name is an error.
    void TemplateRef(const json& j, const std::string& path, engine::Template& out) {
        if (j.is_null()) {
            out = {};
            return;
        }
        if (!j.is_string()) return Expected(path, "the name of an object template", j);
        if (!templates_) return;
        out = templates_(j.get<std::string>());
        if (!out.valid())
            Fail(path, "no object template is named '" + engine::Printable(j.get<std::string>()) + "'");
    }

  private:
    // Gives the type as well as an excerpt of the value, because a text that looks like a number
    // would otherwise leave the reader of the message guessing.
    void Expected(const std::string& path, const std::string& what, const json& found) {
        Fail(path, "expected " + what + ", found " + Describe(found));
    }
    static std::string Describe(const json& j) {
        return std::string(j.type_name()) + " " + engine::JsonExcerpt(j);
    }

    std::string file_;
    const TemplateLookup& templates_;
    std::vector<std::string> errors_;
};

// This reader sets the pattern for those below: a table maps each accepted key to a lambda that
// writes one member with its limit. The lambdas hold `r` and `o` by reference, which is sound
// because Object runs them before the table goes away.
void ReadLevelRow(Reader& r, const json& j, const std::string& path, LevelValuePercentageContainer& o) {
    r.Object(j, path,
             {{"name", [&](const json& v, const std::string& p) { r.String(v, p, o.name); }},
              {"_LevelID", [&](const json& v, const std::string& p) { r.Int(v, p, o._LevelID, kLevel); }},
              {"_IncreMentPercentage",
               [&](const json& v, const std::string& p) { r.Float(v, p, o._IncreMentPercentage, kGrowth); }},
              {"_MyCost",
               [&](const json& v, const std::string& p) {
                   // This takes the wider limit for computed prices, 1e9, not the 1e6 of a base
                   // price.
                   r.Float(v, p, o._MyCost, Range{0, kMaxComputedPrice});
               }},
              {"strengthIncreMentPercentage",
               [&](const json& v, const std::string& p) {
                   r.Float(v, p, o.strengthIncreMentPercentage, kGrowth);
               }},
              {"pitchPercentage", [&](const json& v, const std::string& p) {
                   // The member is optional and its presence has a meaning: CheckPitchPercentages
                   // and CheckPlayableShots treat a row without it differently from a row with 0.
                   // It is therefore set only when the key appears. A refused number stores 0
                   // here, but by then the message has already refused the file.
                   float pitch = 0.0f;
                   r.Float(v, p, pitch, kGrowth);
                   o.pitchPercentage = pitch;
               }}});
}

// Nests a list inside a row, so the path passed down names both levels, as in
// "_ParameterDataContainer[0]._LevelValuePercentageContainerList[4]._LevelID". `_ParameterType`
// matters beyond this reader, since the later checks find the strength, speed, bounce and offline
// parameters by it.
void ReadParameter(Reader& r, const json& j, const std::string& path, ParameterDataContainer& o) {
    r.Object(
        j, path,
        {{"name", [&](const json& v, const std::string& p) { r.String(v, p, o.name); }},
         {"_ParameterType", [&](const json& v, const std::string& p) { r.Enum(v, p, o._ParameterType); }},
         {"_InitialParameterValue",
          [&](const json& v, const std::string& p) {
              r.Float(v, p, o._InitialParameterValue, kPhysicsValue);
          }},
         {"_InitialCurrencyValue",
          [&](const json& v, const std::string& p) { r.Float(v, p, o._InitialCurrencyValue, kPrice); }},
         {"_MaxClamp",
          [&](const json& v, const std::string& p) { r.Float(v, p, o._MaxClamp, kPhysicsValue); }},
         {"intialStrength",
          [&](const json& v, const std::string& p) { r.Float(v, p, o.intialStrength, kPhysicsValue); }},
         {"_LevelValuePercentageContainerList", [&](const json& v, const std::string& p) {
              r.List(v, p, o._LevelValuePercentageContainerList,
                     [&](const json& row, const std::string& rp, LevelValuePercentageContainer& out) {
                         ReadLevelRow(r, row, rp, out);
                     });
          }}});
}

void ReadLevelDistance(Reader& r, const json& j, const std::string& path, LevelDistanceContainer& o) {
    r.Object(
        j, path,
        {{"name", [&](const json& v, const std::string& p) { r.String(v, p, o.name); }},
         {"_Level", [&](const json& v, const std::string& p) { r.Int(v, p, o._Level, kLevel); }},
         {"_distance", [&](const json& v, const std::string& p) { r.Float(v, p, o._distance, kDistance); }}});
}

// Both level ends belong to the range. CheckComputedPrices takes the first row that covers a
// level, so the order of the rows matters where ranges overlap.
void ReadPriceGrowth(Reader& r, const json& j, const std::string& path, CurrenencyValuePercentageUpgrade& o) {
    r.Object(j, path,
             {{"name", [&](const json& v, const std::string& p) { r.String(v, p, o.name); }},
              {"_MinLevel", [&](const json& v, const std::string& p) { r.Int(v, p, o._MinLevel, kLevel); }},
              {"_MaxLevel", [&](const json& v, const std::string& p) { r.Int(v, p, o._MaxLevel, kLevel); }},
              {"_IncreMentPercentage", [&](const json& v, const std::string& p) {
                   r.Float(v, p, o._IncreMentPercentage, kGrowth);
               }}});
}

// `_StrengthInPerc` also counts towards the launch speed: CheckPlayableShots applies the largest
// one in the list to the strongest shot.
void ReadLevelBonus(Reader& r, const json& j, const std::string& path, LevelWiseBonusContainer& o) {
    r.Object(j, path,
             {{"name", [&](const json& v, const std::string& p) { r.String(v, p, o.name); }},
              {"_Level", [&](const json& v, const std::string& p) { r.Int(v, p, o._Level, kLevel); }},
              {"_StrengthInPerc",
               [&](const json& v, const std::string& p) { r.Float(v, p, o._StrengthInPerc, kGrowth); }},
              {"_CurrencyInPerc",
               [&](const json& v, const std::string& p) { r.Float(v, p, o._CurrencyInPerc, kGrowth); }}});
}

// The distances are whole metres here, so a fraction is refused, unlike `_distance` in the level
// table.
void ReadPickupCounts(Reader& r, const json& j, const std::string& path, DistaceWiseDiamondContainer& o) {
    r.Object(
        j, path,
        {{"name", [&](const json& v, const std::string& p) { r.String(v, p, o.name); }},
         {"minDistance", [&](const json& v, const std::string& p) { r.Int(v, p, o.minDistance, kDistance); }},
         {"maxDistance", [&](const json& v, const std::string& p) { r.Int(v, p, o.maxDistance, kDistance); }},
         {"perfectCount", [&](const json& v, const std::string& p) { r.Int(v, p, o.perfectCount, kCount); }},
         {"yellowCount", [&](const json& v, const std::string& p) { r.Int(v, p, o.yellowCount, kCount); }},
         {"greenCount", [&](const json& v, const std::string& p) { r.Int(v, p, o.greenCount, kCount); }}});
}

// This fills a single object in place, so a key that is left out keeps the value `o` already had.
// The nested list, when given, is replaced as a whole.
void ReadDiamondInfo(Reader& r, const json& j, const std::string& path, DiamondInfo& o) {
    r.Object(
        j, path,
        {{"perCoinAmount",
          [&](const json& v, const std::string& p) { r.Int(v, p, o.perCoinAmount, kPrice); }},
         {"perDiamondAmount",
          [&](const json& v, const std::string& p) { r.Int(v, p, o.perDiamondAmount, kPrice); }},
         {"coinProb", [&](const json& v, const std::string& p) { r.Int(v, p, o.coinProb, kPercent); }},
         {"diamondProb", [&](const json& v, const std::string& p) { r.Int(v, p, o.diamondProb, kPercent); }},
         {"distaceWiseDiamondContainerList", [&](const json& v, const std::string& p) {
              r.List(v, p, o.distaceWiseDiamondContainerList,
                     [&](const json& row, const std::string& rp, DistaceWiseDiamondContainer& out) {
                         ReadPickupCounts(r, row, rp, out);
                     });
          }}});
}

// The rarity links this row to the thresholds in boosterRarityContainerList: CheckRequiredRows
// refuses the file when a rarity that can be drawn has no booster.
void ReadBooster(Reader& r, const json& j, const std::string& path, BoosterContainer& o) {
    r.Object(
        j, path,
        {{"name", [&](const json& v, const std::string& p) { r.String(v, p, o.name); }},
         {"boosterType", [&](const json& v, const std::string& p) { r.Enum(v, p, o.boosterType); }},
         {"prefab", [&](const json& v, const std::string& p) { r.TemplateRef(v, p, o.prefab); }},
         {"boosterRarity", [&](const json& v, const std::string& p) { r.Enum(v, p, o.boosterRarity); }}});
}

// `perc` is a running threshold, not the chance of the row itself. Thresholds 60, 90 and 100 give
// draws 0..59, 60..89 and 90..99, which are chances of 60, 30 and 10 percent.
void ReadRarity(Reader& r, const json& j, const std::string& path, BoosterRarityContainer& o) {
    r.Object(j, path,
             {{"name", [&](const json& v, const std::string& p) { r.String(v, p, o.name); }},
              {"boosterRarity", [&](const json& v, const std::string& p) { r.Enum(v, p, o.boosterRarity); }},
              {"perc", [&](const json& v, const std::string& p) { r.Int(v, p, o.perc, kThreshold); }}});
}

// `bounce` is a factor on the ball's own bounce, so its range alone does not make a surface
// playable. CheckPlayableShots multiplies the largest one by the ball's highest bounce.
void ReadSurface(Reader& r, const json& j, const std::string& path, PhysicsValueContainer& o) {
    r.Object(
        j, path,
        {{"name", [&](const json& v, const std::string& p) { r.String(v, p, o.name); }},
         {"objectType", [&](const json& v, const std::string& p) { r.Enum(v, p, o.objectType); }},
         {"friction", [&](const json& v, const std::string& p) { r.Float(v, p, o.friction, kFriction); }},
         {"bounce", [&](const json& v, const std::string& p) { r.Float(v, p, o.bounce, kSurface); }},
         {"energyLoss",
          [&](const json& v, const std::string& p) { r.Float(v, p, o.energyLoss, kEnergyKept); }}});
}

// The rates are bare numbers rather than objects, so the row callback calls Float directly. Their
// position in the list is all that ties them to a level, and CheckOfflineEarnings compares their
// count with the levels of the OFFLINE upgrade.
void ReadOfflineEarnings(Reader& r, const json& j, const std::string& path, OfflineEarningsInfo& o) {
    r.Object(j, path,
             {{"coinsPerMinute",
               [&](const json& v, const std::string& p) {
                   r.List(v, p, o.coinsPerMinute, [&](const json& row, const std::string& rp, float& out) {
                       r.Float(row, rp, out, kRewardPerMetre);
                   });
               }},
              {"capHours", [&](const json& v, const std::string& p) {
                   // A week at most: a longer absence pays as a week.
                   r.Float(v, p, o.capHours, Range{0, 168});
               }}});
}

// Binds the shared Reader to one of the row functions above, giving the callback shape that List
// expects. The row type is deduced from the function pointer, so a reader for the wrong list fails
// to compile. The result refers to `r` and must not outlive it.
template <typename T>
auto RowReader(Reader& r, void (*read)(Reader&, const json&, const std::string&, T&)) {
    return [&r, read](const json& row, const std::string& path, T& out) { read(r, row, path, out); };
}

// Starts the walk with an empty path, so top-level fields appear in messages without a prefix.
// This table decides what the file may contain: a new design field needs an entry here, or Object
// refuses it as unknown. The order of the keys in the file makes no difference.
void ReadAsset(Reader& r, const json& j, GameDataScriptable& o) {
    r.Object(j, "",
             {{"_IntialPerOneMeterPrice",
               [&](const json& v, const std::string& p) {
                   r.Float(v, p, o._IntialPerOneMeterPrice, kRewardPerMetre);
               }},
              {"_ParameterDataContainer",
               [&](const json& v, const std::string& p) {
                   r.List(v, p, o._ParameterDataContainer, RowReader(r, &ReadParameter));
               }},
              {"_LevelDistanceContainer",
               [&](const json& v, const std::string& p) {
                   r.List(v, p, o._LevelDistanceContainer, RowReader(r, &ReadLevelDistance));
               }},
              {"_CurrenencyValuePercentageUpgrade",
               [&](const json& v, const std::string& p) {
                   r.List(v, p, o._CurrenencyValuePercentageUpgrade, RowReader(r, &ReadPriceGrowth));
               }},
              {"_LevelWiseBonusContainer",
               [&](const json& v, const std::string& p) {
                   r.List(v, p, o._LevelWiseBonusContainer, RowReader(r, &ReadLevelBonus));
               }},
              {"diamondInfo",
               [&](const json& v, const std::string& p) { ReadDiamondInfo(r, v, p, o.diamondInfo); }},
              {"equippedtexteColor",
               [&](const json& v, const std::string& p) { r.Colour(v, p, o.equippedtexteColor); }},
              {"orangeSelctionColor",
               [&](const json& v, const std::string& p) { r.Colour(v, p, o.orangeSelctionColor); }},
              {"redColor", [&](const json& v, const std::string& p) { r.Colour(v, p, o.redColor); }},
              {"greencolor", [&](const json& v, const std::string& p) { r.Colour(v, p, o.greencolor); }},
              {"blueColor", [&](const json& v, const std::string& p) { r.Colour(v, p, o.blueColor); }},
              {"vfxParticleBatUnlock",
               [&](const json& v, const std::string& p) { r.TemplateRef(v, p, o.vfxParticleBatUnlock); }},
              {"spawnOnlyOnPerfect",
               [&](const json& v, const std::string& p) { r.Bool(v, p, o.spawnOnlyOnPerfect); }},
              {"spawnOnNextBounce",
               [&](const json& v, const std::string& p) { r.Bool(v, p, o.spawnOnNextBounce); }},
              {"fakeSpawnOnFirstBouncePoint",
               [&](const json& v, const std::string& p) { r.Bool(v, p, o.fakeSpawnOnFirstBouncePoint); }},
              {"numberofBosstToBeSpawned",
               [&](const json& v, const std::string& p) { r.Int(v, p, o.numberofBosstToBeSpawned, kCount); }},
              {"overallChanceToBeBoostSpawned",
               [&](const json& v, const std::string& p) {
                   r.Float(v, p, o.overallChanceToBeBoostSpawned, kPercent);
               }},
              {"radiusPercentage",
               [&](const json& v, const std::string& p) {
                   r.Float(v, p, o.radiusPercentage, Range{0, 1000});
               }},
              {"chancesOfSpawningInTrajctrory",
               [&](const json& v, const std::string& p) {
                   r.Int(v, p, o.chancesOfSpawningInTrajctrory, kPercent);
               }},
              {"chancesOfSpawningOutOfTrajctrory",
               [&](const json& v, const std::string& p) {
                   r.Int(v, p, o.chancesOfSpawningOutOfTrajctrory, kPercent);
               }},
              {"boosterContainer",
               [&](const json& v, const std::string& p) {
                   r.List(v, p, o.boosterContainer, RowReader(r, &ReadBooster));
               }},
              {"boosterRarityContainerList",
               [&](const json& v, const std::string& p) {
                   r.List(v, p, o.boosterRarityContainerList, RowReader(r, &ReadRarity));
               }},
              {"minBounceAngle",
               [&](const json& v, const std::string& p) { r.Float(v, p, o.minBounceAngle, kAngle); }},
              {"physicsValueContainerList",
               [&](const json& v, const std::string& p) {
                   r.List(v, p, o.physicsValueContainerList, RowReader(r, &ReadSurface));
               }},
              {"offlineEarnings",
               [&](const json& v, const std::string& p) { ReadOfflineEarnings(r, v, p, o.offlineEarnings); }},
              {"avatarPrices", [&](const json& v, const std::string& p) {
                   r.List(v, p, o.avatarPrices, [&](const json& row, const std::string& rp, int32_t& out) {
                       r.Int(row, rp, out, kPrice);
                   });
               }}});
}

// The upgrade prices grow level by level from the base price (as computed at start); every one must
// stay a sensible price.
void CheckComputedPrices(Reader& r, const GameDataScriptable& o) {
    for (size_t i = 0; i < o._ParameterDataContainer.size(); ++i) {
        const ParameterDataContainer& p = o._ParameterDataContainer[i];
        // The price compounds, each level growing from the one before. A base of 100 with 10
        // percent on levels 1 to 3 gives 110, 121 and 133.1.
        double price = p._InitialCurrencyValue;
        for (size_t j = 0; j < p._LevelValuePercentageContainerList.size(); ++j) {
            // The level comes from the row's position, counted from 1, and not from its
            // `_LevelID`.
            const auto level = static_cast<int32_t>(j) + 1;
            for (const CurrenencyValuePercentageUpgrade& g : o._CurrenencyValuePercentageUpgrade) {
                // The first matching row wins and the break stops a second one from being added on
                // top. A level that no row covers keeps the price of the level before.
                if (g._MinLevel <= level && level <= g._MaxLevel) {
                    price += price * (g._IncreMentPercentage / 100.0);
                    break;
                }
            }
            // Limits on single fields cannot catch this case: a base of 1000000 and a growth of
            // 100 percent are both allowed, yet the price doubles at each level and reaches
            // 1024000000 at level 10, above the limit.
            if (price > kMaxComputedPrice) {
                std::ostringstream text;
                text << "the price of level " << level << " grows to " << price << ", above "
                     << kMaxComputedPrice
                     << "; lower the base price or the growth in _CurrenencyValuePercentageUpgrade";
                r.Fail("_ParameterDataContainer[" + std::to_string(i) + "]._InitialCurrencyValue",
                       text.str());
                // Later levels would mostly repeat the same complaint, so one message per
                // parameter is enough.
                break;
            }
        }
    }
}

// What a round can play. The launch speed is the strength and the speed upgrade's extra strength,
// grown by the level bonus and by the meter (at most +60 % on the sweet spot): 300 m/s before the
// meter is at most 480 m/s, five times the strongest shipped shot, and even launched straight up with
// the bounciest ball allowed it lands and settles within about seven minutes of game time (the last
// guard ends a flight at ten, FlightBounds.h). Faster, a shot flies for hours: at 80 km/s it never
// came down. The pitch must leave the bat, not point back into it. A bounce keeps the ball's bounce
// times the surface's of the vertical speed: above 0.8 the ball bounces on for many minutes.
constexpr double kMaxBaseLaunchSpeed = 300;  // m/s, before the meter
constexpr double kMaxPitch = 89;             // degrees either side of level
constexpr double kMaxBounceKept = 0.8;       // of the vertical speed, per bounce

// The launch pitch has its own growth on every speed row or on none (a table half one way would
// drop the angle back to the swing's growth at some levels), and only the speed rows have one.
void CheckPitchPercentages(Reader& r, const GameDataScriptable& o) {
    // Each parameter is judged on its own. One whose rows give no pitch growth at all passes at
    // once; otherwise the first row that has one serves as the reference for the rest.
    for (size_t i = 0; i < o._ParameterDataContainer.size(); ++i) {
        const ParameterDataContainer& p = o._ParameterDataContainer[i];
        const std::vector<LevelValuePercentageContainer>& rows = p._LevelValuePercentageContainerList;
        const auto at = [&](size_t j) {
            return "_ParameterDataContainer[" + std::to_string(i) + "]._LevelValuePercentageContainerList[" +
                   std::to_string(j) + "]";
        };
        const auto given = std::find_if(rows.begin(), rows.end(),
                                        [](const auto& row) { return row.pitchPercentage.has_value(); });
        if (given == rows.end()) continue;
        const auto g = static_cast<size_t>(given - rows.begin());
        if (p._ParameterType != ParameterType::SPEED) {
            r.Fail(at(g) + ".pitchPercentage",
                   "only the SPEED rows have a launch pitch, not " + EnumName(p._ParameterType) + "'s");
            continue;
        }
        // Each row without a value gets its own message. If rows 0 and 1 have none and row 2 has
        // one, two messages appear, both naming row 2.
        for (size_t j = 0; j < rows.size(); ++j)
            if (!rows[j].pitchPercentage)
                r.Fail(at(j), "has no pitchPercentage while row " + std::to_string(g) +
                                  " has one; give it on every speed row or on none");
    }
}

// Judges the extremes that the tables can produce rather than single fields, since values that are
// each in range can still combine into a shot no round can follow. The highest strength, extra
// strength and level bonus are put together whatever level each comes from. Each problem is
// reported with the level that causes it, so the row to change can be found.
void CheckPlayableShots(Reader& r, const GameDataScriptable& o) {
    // Keeps the smallest and largest value seen and the level of each for the messages. The first
    // value sets both ends, so a table of negative values does not leave `hi` at 0. On a tie the
    // earlier level stays. `any` tells an empty table from one whose values are 0.
    struct Spread {
        double lo = 0, hi = 0;
        int32_t loLevel = 0, hiLevel = 0;
        bool any = false;
        void Add(double v, int32_t level) {
            if (!any || v < lo) lo = v, loLevel = level;
            if (!any || v > hi) hi = v, hiLevel = level;
            any = true;
        }
    };
    // A parameter's value at every level row: base + base * growth / 100 (the pitch's own growth
    // where the speed rows give one).
    const auto values = [&](ParameterType type, float ParameterDataContainer::*base, size_t& index,
                            bool pitch = false) {
        // `base` is a pointer to a member, so the same loop serves strength, extra strength, pitch
        // and bounce. The search ends at the first parameter of the wanted type, and `index`
        // reports where it stood so that a message can name it.
        Spread out;
        for (size_t i = 0; i < o._ParameterDataContainer.size(); ++i) {
            const ParameterDataContainer& p = o._ParameterDataContainer[i];
            if (p._ParameterType != type) continue;
            index = i;
            const double v = p.*base;
            for (const LevelValuePercentageContainer& row : p._LevelValuePercentageContainerList) {
                // With a base angle of 40, a row growth of 10 and a pitch growth of 5, the launch
                // angle is 42 and not 44. A row without a pitch growth falls back to the general
                // one.
                const double growth =
                    pitch && row.pitchPercentage ? *row.pitchPercentage : row._IncreMentPercentage;
                out.Add(v + v * (growth / 100.0), row._LevelID);
            }
            break;
        }
        return out;
    };
    const auto where = [](size_t i, const char* field) {
        return "_ParameterDataContainer[" + std::to_string(i) + "]." + field;
    };
    // Streams print 300 where std::to_string would print 300.000000.
    const auto number = [](double v) {
        std::ostringstream text;
        text << v;
        return text.str();
    };
    size_t strengthAt = 0, speedAt = 0, bounceAt = 0;
    const Spread strength =
        values(ParameterType::STRENGTH, &ParameterDataContainer::_InitialParameterValue, strengthAt);
    const Spread extra = values(ParameterType::SPEED, &ParameterDataContainer::intialStrength, speedAt);
    const Spread pitch =
        values(ParameterType::SPEED, &ParameterDataContainer::_InitialParameterValue, speedAt, true);
    const Spread bounce =
        values(ParameterType::BOUNCE, &ParameterDataContainer::_InitialParameterValue, bounceAt);
    Spread bonus;
    for (const LevelWiseBonusContainer& row : o._LevelWiseBonusContainer)
        bonus.Add(row._StrengthInPerc, row._Level);
    if (!bonus.any) bonus.Add(0, 0);

    if (strength.any && strength.lo < 0)
        r.Fail(where(strengthAt, "_InitialParameterValue"),
               "the strength at level " + std::to_string(strength.loLevel) + " is " + number(strength.lo) +
                   "; a shot's strength is never below 0 (the ball would fly backwards)");
    if (extra.any && extra.lo < 0)
        r.Fail(where(speedAt, "intialStrength"), "the speed upgrade's extra strength at level " +
                                                     std::to_string(extra.loLevel) + " is " +
                                                     number(extra.lo) + "; it is never below 0");
    // A strength of 200 with 20 extra and a bonus of 25 percent gives 220 * 1.25 = 275 m/s and
    // passes; with a bonus of 40 percent it gives 308 and is refused. A missing table counts as 0
    // here.
    const double fastest = (strength.hi + extra.hi) * (1.0 + bonus.hi / 100.0);
    if (fastest > kMaxBaseLaunchSpeed)
        r.Fail(where(strengthAt, "_InitialParameterValue"),
               "the strongest shot (strength " + number(strength.hi) + " at level " +
                   std::to_string(strength.hiLevel) + ", extra " + number(extra.hi) + " at speed level " +
                   std::to_string(extra.hiLevel) + ", level bonus " + number(bonus.hi) + " %) launches at " +
                   number(fastest) + " m/s before the meter, above the " + number(kMaxBaseLaunchSpeed) +
                   " m/s a round can follow");
    if (pitch.any && (pitch.lo < -kMaxPitch || pitch.hi > kMaxPitch)) {
        // One message is enough: when both ends are out of bounds, the low one is named.
        const bool low = pitch.lo < -kMaxPitch;
        r.Fail(where(speedAt, "_InitialParameterValue"),
               "the launch angle at level " + std::to_string(low ? pitch.loLevel : pitch.hiLevel) + " is " +
                   number(low ? pitch.lo : pitch.hi) + " degrees; it lies within -" + number(kMaxPitch) +
                   " to " + number(kMaxPitch));
    }
    // The ball may land on any listed surface, so the bounciest one decides. Without rows this
    // stays 0 and the test below passes, but CheckRequiredRows then refuses the missing surfaces.
    double surfaceBounce = 0;
    for (const PhysicsValueContainer& row : o.physicsValueContainerList)
        surfaceBounce = std::max<double>(surfaceBounce, row.bounce);
    if (bounce.any && bounce.lo < 0)
        r.Fail(where(bounceAt, "_InitialParameterValue"), "the bounce at level " +
                                                              std::to_string(bounce.loLevel) + " is " +
                                                              number(bounce.lo) + "; it is never below 0");
    // The ball's bounce is in percent and the surface's is a plain factor. A bounce of 90 on a
    // surface of 0.8 keeps 0.72 and passes, while on a surface of 1 it keeps 0.9 and is refused.
    if (bounce.any && bounce.hi / 100.0 * surfaceBounce > kMaxBounceKept)
        r.Fail(where(bounceAt, "_InitialParameterValue"),
               "the bounce at level " + std::to_string(bounce.hiLevel) + " (" + number(bounce.hi) +
                   " %) times the bounciest surface (" + number(surfaceBounce) + ") keeps " +
                   number(bounce.hi / 100.0 * surfaceBounce) +
                   " of the ball's height speed at every bounce; above " + number(kMaxBounceKept) +
                   " the ball never settles");
}

// Every OFFLINE level that can be bought has its own rate, and the most one absence can pay stays a
// sensible amount of coins.
void CheckOfflineEarnings(Reader& r, const GameDataScriptable& o) {
    const OfflineEarningsInfo& e = o.offlineEarnings;
    // An empty list of rates is allowed, and there is then nothing to check.
    if (e.coinsPerMinute.empty()) return;
    size_t levels = 0;
    for (const ParameterDataContainer& p : o._ParameterDataContainer)
        if (p._ParameterType == ParameterType::OFFLINE) levels = p._LevelValuePercentageContainerList.size();
    // Rates beyond the last level are accepted; only too few are refused. Without an OFFLINE
    // parameter `levels` stays 0 and this test passes.
    if (e.coinsPerMinute.size() < levels)
        r.Fail("offlineEarnings.coinsPerMinute",
               "has " + std::to_string(e.coinsPerMinute.size()) + " rates, but the OFFLINE upgrade has " +
                   std::to_string(levels) + " levels; give every level its rate");
    // The rate is per minute and the cap is in hours, hence the 60. At a cap of 24 hours a rate of
    // 690 pays at most 993600 coins and passes, while 700 would pay 1008000 and is refused.
    for (size_t i = 0; i < e.coinsPerMinute.size(); ++i)
        if (static_cast<double>(e.coinsPerMinute[i]) * 60.0 * static_cast<double>(e.capHours) > kPrice.hi)
            r.Fail("offlineEarnings.coinsPerMinute[" + std::to_string(i) + "]",
                   "pays more than " + std::to_string(static_cast<long long>(kPrice.hi)) +
                       " coins for one absence of capHours; lower the rate or the cap");
}

// The rows without which a round would stop on an empty lookup.
void CheckRequiredRows(Reader& r, const GameDataScriptable& o) {
    // These checks only add messages and change no data, so they do not depend on each other's
    // order, and a failure in one does not hide problems found by the next.
    CheckComputedPrices(r, o);
    CheckPitchPercentages(r, o);
    CheckPlayableShots(r, o);
    CheckOfflineEarnings(r, o);
    // Each level brings an avatar; a price list, when given, prices every one.
    if (!o.avatarPrices.empty() && o.avatarPrices.size() < o._LevelDistanceContainer.size())
        r.Fail("avatarPrices", "has " + std::to_string(o.avatarPrices.size()) + " prices, but there are " +
                                   std::to_string(o._LevelDistanceContainer.size()) +
                                   " levels, each with an avatar; give every avatar its price");
    // Each missing surface gets its own message, so one load shows all the rows still to be added.
    for (ObjectType t : {ObjectType::GROUND, ObjectType::ROAD, ObjectType::OTHER}) {
        const bool found = std::any_of(o.physicsValueContainerList.begin(), o.physicsValueContainerList.end(),
                                       [t](const PhysicsValueContainer& row) { return row.objectType == t; });
        if (!found)
            r.Fail("physicsValueContainerList",
                   "no row for " + EnumName(t) +
                       "; the ball needs a physics row for each of GROUND, ROAD and OTHER");
    }

    const auto& rarities = o.boosterRarityContainerList;
    // Returning here also protects the code below: with an empty list, size() - 1 would wrap round
    // to a huge index.
    if (rarities.empty()) {
        r.Fail("boosterRarityContainerList",
               "the list is empty; the booster draw needs thresholds (perc) ending at 100 or more");
        return;
    }
    const size_t last = rarities.size() - 1;
    if (rarities[last].perc < 100)
        r.Fail("boosterRarityContainerList[" + std::to_string(last) + "].perc",
               "the last threshold is " + std::to_string(rarities[last].perc) +
                   "; it must be at least 100 so that every draw from 0 to 99 picks a rarity");

    // A row is picked for the draws from the highest earlier threshold up to its own (draws 0..99).
    int32_t covered = 0;
    // With thresholds 50, 40 and 100, row 0 takes draws 0..49, row 1 takes none and row 2 takes
    // 50..99. Row 1 can never be picked, so its rarity needs no booster.
    for (size_t i = 0; i < rarities.size(); ++i) {
        const int32_t upTo = std::min<int32_t>(rarities[i].perc, 100);
        if (upTo > covered) {
            const BoosterRarity rarity = rarities[i].boosterRarity;
            const bool found =
                std::any_of(o.boosterContainer.begin(), o.boosterContainer.end(),
                            [rarity](const BoosterContainer& b) { return b.boosterRarity == rarity; });
            if (!found)
                r.Fail("boosterContainer", "no booster of rarity " + EnumName(rarity) +
                                               ", which the draw picks by boosterRarityContainerList[" +
                                               std::to_string(i) + "]");
        }
        // The maximum keeps a lower threshold from pulling the covered part back, which would make
        // a later row seem to own draws that an earlier one already takes.
        covered = std::max(covered, upTo);
    }
}

}  // namespace

std::string GameDataFilePath(const std::string& contentDir) {
    return contentDir + "/data/GameData.json";
}

// Works on text alone, so data can be checked without a file; `fileLabel` only serves to start the
// messages. On success `error` is left as it was, so the return value is what tells the outcome.
bool ParseGameData(std::string_view text, const std::string& fileLabel, GameDataScriptable& out,
                   std::string& error, const TemplateLookup& templates) {
    Reader reader(fileLabel, templates);
    engine::JsonError syntax;
    const auto read = [&](const json& root) {
        ReadAsset(reader, root, out);
        // The row checks wait for clean fields, because a refused value leaves its field at an
        // earlier or default value and would set off misleading messages.
        if (reader.errors().empty()) CheckRequiredRows(reader, out);
    };
    if (!engine::ReadJsonText(text, engine::JsonComments::Allowed, read, syntax)) {
        error = syntax.line == 0 ? fileLabel + ": cannot be read (" + syntax.message + ")"
                                 : fileLabel + ":" + std::to_string(syntax.line) + ":" +
                                       std::to_string(syntax.column) + ": syntax error: " + syntax.message;
        return false;
    }
    if (reader.errors().empty()) return true;
    error.clear();
    for (const std::string& line : reader.errors()) {
        // Messages are joined one to a line, with no newline after the last.
        if (!error.empty()) error += '\n';
        error += line;
    }
    return false;
}

// Each read failure returns before anything is parsed, so in those cases `out` is untouched. The
// path doubles as the label in the messages of ParseGameData.
bool LoadGameDataFile(const std::string& path, GameDataScriptable& out, std::string& error,
                      const TemplateLookup& templates) {
    std::string text, reason;
    switch (engine::ReadWholeFile(path, text, reason, kMaxDesignFileBytes)) {
        case engine::ReadResult::Missing:
            error = path + ": the design file is missing";
            return false;
        case engine::ReadResult::TooLarge:
            error = reason + " (a design file holds tables of a few kilobytes)";
            return false;
        case engine::ReadResult::Failed:
            error = reason;
            return false;
        case engine::ReadResult::Ok:
            break;
    }
    return ParseGameData(text, path, out, error, templates);
}
