#include "game/data/GameDataFile.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

template <>
struct EnumInfo<BoosterType> {
    static constexpr std::array<std::string_view, 3> names = {"TRAMPOLINE", "FAN", "SPRINGBOXGLOVE"};
};

namespace {

using nlohmann::json;

// Reads json values into fields, collecting one message per problem with the field's path.
class Reader {
  public:
    Reader(std::string file, const TemplateLookup& templates)
        : file_(std::move(file)), templates_(templates) {}

    void Fail(const std::string& path, const std::string& message) {
        errors_.push_back(file_ + ": " + (path.empty() ? std::string("(top level)") : path) + ": " + message);
    }
    const std::vector<std::string>& errors() const { return errors_; }

    using FieldFn = std::function<void(const json&, const std::string&)>;
    struct Field {
        std::string_view name;
        FieldFn read;
    };

    void Object(const json& j, const std::string& path, const std::vector<Field>& fields) {
        if (!j.is_object()) return Expected(path, "an object", j);
        for (const auto& [key, value] : j.items()) {
            const std::string sub = path.empty() ? key : path + "." + key;
            auto it =
                std::find_if(fields.begin(), fields.end(), [&](const Field& f) { return f.name == key; });
            if (it == fields.end()) {
                Fail(sub, "unknown field");
                continue;
            }
            it->read(value, sub);
        }
    }

    template <typename T, typename Fn>
    void List(const json& j, const std::string& path, std::vector<T>& out, Fn readRow) {
        if (!j.is_array()) return Expected(path, "a list", j);
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) readRow(j[i], path + "[" + std::to_string(i) + "]", out[i]);
    }

    void Float(const json& j, const std::string& path, float& out) {
        if (!j.is_number()) return Expected(path, "a number", j);
        out = j.get<float>();
    }

    void Int(const json& j, const std::string& path, int32_t& out) {
        if (j.is_number_integer()) {
            const long long v = j.get<long long>();
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
                return Fail(path, "the whole number " + j.dump() + " is out of range");
            out = static_cast<int32_t>(v);
            return;
        }
        if (j.is_number_unsigned()) return Fail(path, "the whole number " + j.dump() + " is out of range");
        Expected(path, "a whole number", j);
    }

    void Bool(const json& j, const std::string& path, bool& out) {
        if (!j.is_boolean()) return Expected(path, "true or false", j);
        out = j.get<bool>();
    }

    void String(const json& j, const std::string& path, std::string& out) {
        if (!j.is_string()) return Expected(path, "a text", j);
        out = j.get<std::string>();
    }

    template <typename E>
    void Enum(const json& j, const std::string& path, E& out) {
        if (!j.is_string()) return Expected(path, "one of " + EnumNameList<E>(), j);
        if (!ParseEnum(j.get<std::string>(), out))
            Fail(path, "'" + j.get<std::string>() + "' is not one of " + EnumNameList<E>());
    }

    void Colour(const json& j, const std::string& path, engine::Color& out) {
        if (!j.is_array() || (j.size() != 3 && j.size() != 4) ||
            !std::all_of(j.begin(), j.end(), [](const json& c) { return c.is_number(); }))
            return Expected(path, "a colour [r, g, b] or [r, g, b, a]", j);
        out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
               j.size() == 4 ? j[3].get<float>() : 1.0f};
    }

    void TemplateRef(const json& j, const std::string& path, engine::Template& out) {
        if (j.is_null()) {
            out = {};
            return;
        }
        if (!j.is_string()) return Expected(path, "the name of an object template", j);
        if (!templates_) return;
        out = templates_(j.get<std::string>());
        if (!out.valid()) Fail(path, "no object template is named '" + j.get<std::string>() + "'");
    }

  private:
    void Expected(const std::string& path, const std::string& what, const json& found) {
        Fail(path, "expected " + what + ", found " + Describe(found));
    }
    static std::string Describe(const json& j) {
        std::string text = j.dump();
        if (text.size() > 40) text = text.substr(0, 37) + "...";
        return std::string(j.type_name()) + " " + text;
    }

    std::string file_;
    const TemplateLookup& templates_;
    std::vector<std::string> errors_;
};

void ReadLevelRow(Reader& r, const json& j, const std::string& path, LevelValuePercentageContainer& o) {
    r.Object(j, path,
             {{"name", [&](const json& v, const std::string& p) { r.String(v, p, o.name); }},
              {"_LevelID", [&](const json& v, const std::string& p) { r.Int(v, p, o._LevelID); }},
              {"_IncreMentPercentage",
               [&](const json& v, const std::string& p) { r.Float(v, p, o._IncreMentPercentage); }},
              {"_MyCost", [&](const json& v, const std::string& p) { r.Float(v, p, o._MyCost); }},
              {"strengthIncreMentPercentage",
               [&](const json& v, const std::string& p) { r.Float(v, p, o.strengthIncreMentPercentage); }}});
}

void ReadParameter(Reader& r, const json& j, const std::string& path, ParameterDataContainer& o) {
    r.Object(
        j, path,
        {{"name", [&](const json& v, const std::string& p) { r.String(v, p, o.name); }},
         {"_ParameterType", [&](const json& v, const std::string& p) { r.Enum(v, p, o._ParameterType); }},
         {"_InitialParameterValue",
          [&](const json& v, const std::string& p) { r.Float(v, p, o._InitialParameterValue); }},
         {"_InitialCurrencyValue",
          [&](const json& v, const std::string& p) { r.Float(v, p, o._InitialCurrencyValue); }},
         {"_MaxClamp", [&](const json& v, const std::string& p) { r.Float(v, p, o._MaxClamp); }},
         {"intialStrength", [&](const json& v, const std::string& p) { r.Float(v, p, o.intialStrength); }},
         {"_LevelValuePercentageContainerList", [&](const json& v, const std::string& p) {
              r.List(v, p, o._LevelValuePercentageContainerList,
                     [&](const json& row, const std::string& rp, LevelValuePercentageContainer& out) {
                         ReadLevelRow(r, row, rp, out);
                     });
          }}});
}

void ReadLevelDistance(Reader& r, const json& j, const std::string& path, LevelDistanceContainer& o) {
    r.Object(j, path,
             {{"name", [&](const json& v, const std::string& p) { r.String(v, p, o.name); }},
              {"_Level", [&](const json& v, const std::string& p) { r.Int(v, p, o._Level); }},
              {"_distance", [&](const json& v, const std::string& p) { r.Float(v, p, o._distance); }}});
}

void ReadPriceGrowth(Reader& r, const json& j, const std::string& path, CurrenencyValuePercentageUpgrade& o) {
    r.Object(j, path,
             {{"name", [&](const json& v, const std::string& p) { r.String(v, p, o.name); }},
              {"_MinLevel", [&](const json& v, const std::string& p) { r.Int(v, p, o._MinLevel); }},
              {"_MaxLevel", [&](const json& v, const std::string& p) { r.Int(v, p, o._MaxLevel); }},
              {"_IncreMentPercentage",
               [&](const json& v, const std::string& p) { r.Float(v, p, o._IncreMentPercentage); }}});
}

void ReadLevelBonus(Reader& r, const json& j, const std::string& path, LevelWiseBonusContainer& o) {
    r.Object(
        j, path,
        {{"name", [&](const json& v, const std::string& p) { r.String(v, p, o.name); }},
         {"_Level", [&](const json& v, const std::string& p) { r.Int(v, p, o._Level); }},
         {"_StrengthInPerc", [&](const json& v, const std::string& p) { r.Float(v, p, o._StrengthInPerc); }},
         {"_CurrencyInPerc",
          [&](const json& v, const std::string& p) { r.Float(v, p, o._CurrencyInPerc); }}});
}

void ReadPickupCounts(Reader& r, const json& j, const std::string& path, DistaceWiseDiamondContainer& o) {
    r.Object(j, path,
             {{"name", [&](const json& v, const std::string& p) { r.String(v, p, o.name); }},
              {"minDistance", [&](const json& v, const std::string& p) { r.Int(v, p, o.minDistance); }},
              {"maxDistance", [&](const json& v, const std::string& p) { r.Int(v, p, o.maxDistance); }},
              {"perfectCount", [&](const json& v, const std::string& p) { r.Int(v, p, o.perfectCount); }},
              {"yellowCount", [&](const json& v, const std::string& p) { r.Int(v, p, o.yellowCount); }},
              {"greenCount", [&](const json& v, const std::string& p) { r.Int(v, p, o.greenCount); }}});
}

void ReadDiamondInfo(Reader& r, const json& j, const std::string& path, DiamondInfo& o) {
    r.Object(
        j, path,
        {{"perCoinAmount", [&](const json& v, const std::string& p) { r.Int(v, p, o.perCoinAmount); }},
         {"perDiamondAmount", [&](const json& v, const std::string& p) { r.Int(v, p, o.perDiamondAmount); }},
         {"coinProb", [&](const json& v, const std::string& p) { r.Int(v, p, o.coinProb); }},
         {"diamondProb", [&](const json& v, const std::string& p) { r.Int(v, p, o.diamondProb); }},
         {"distaceWiseDiamondContainerList", [&](const json& v, const std::string& p) {
              r.List(v, p, o.distaceWiseDiamondContainerList,
                     [&](const json& row, const std::string& rp, DistaceWiseDiamondContainer& out) {
                         ReadPickupCounts(r, row, rp, out);
                     });
          }}});
}

void ReadBooster(Reader& r, const json& j, const std::string& path, BoosterContainer& o) {
    r.Object(
        j, path,
        {{"name", [&](const json& v, const std::string& p) { r.String(v, p, o.name); }},
         {"boosterType", [&](const json& v, const std::string& p) { r.Enum(v, p, o.boosterType); }},
         {"prefab", [&](const json& v, const std::string& p) { r.TemplateRef(v, p, o.prefab); }},
         {"boosterRarity", [&](const json& v, const std::string& p) { r.Enum(v, p, o.boosterRarity); }}});
}

void ReadRarity(Reader& r, const json& j, const std::string& path, BoosterRarityContainer& o) {
    r.Object(j, path,
             {{"name", [&](const json& v, const std::string& p) { r.String(v, p, o.name); }},
              {"boosterRarity", [&](const json& v, const std::string& p) { r.Enum(v, p, o.boosterRarity); }},
              {"perc", [&](const json& v, const std::string& p) { r.Int(v, p, o.perc); }}});
}

void ReadSurface(Reader& r, const json& j, const std::string& path, PhysicsValueContainer& o) {
    r.Object(j, path,
             {{"name", [&](const json& v, const std::string& p) { r.String(v, p, o.name); }},
              {"objectType", [&](const json& v, const std::string& p) { r.Enum(v, p, o.objectType); }},
              {"friction", [&](const json& v, const std::string& p) { r.Float(v, p, o.friction); }},
              {"bounce", [&](const json& v, const std::string& p) { r.Float(v, p, o.bounce); }},
              {"energyLoss", [&](const json& v, const std::string& p) { r.Float(v, p, o.energyLoss); }}});
}

template <typename T>
auto RowReader(Reader& r, void (*read)(Reader&, const json&, const std::string&, T&)) {
    return [&r, read](const json& row, const std::string& path, T& out) { read(r, row, path, out); };
}

void ReadAsset(Reader& r, const json& j, GameDataScriptable& o) {
    r.Object(
        j, "",
        {{"_IntialPerOneMeterPrice",
          [&](const json& v, const std::string& p) { r.Float(v, p, o._IntialPerOneMeterPrice); }},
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
          [&](const json& v, const std::string& p) { r.Int(v, p, o.numberofBosstToBeSpawned); }},
         {"overallChanceToBeBoostSpawned",
          [&](const json& v, const std::string& p) { r.Float(v, p, o.overallChanceToBeBoostSpawned); }},
         {"radiusPercentage",
          [&](const json& v, const std::string& p) { r.Float(v, p, o.radiusPercentage); }},
         {"chancesOfSpawningInTrajctrory",
          [&](const json& v, const std::string& p) { r.Int(v, p, o.chancesOfSpawningInTrajctrory); }},
         {"chancesOfSpawningOutOfTrajctrory",
          [&](const json& v, const std::string& p) { r.Int(v, p, o.chancesOfSpawningOutOfTrajctrory); }},
         {"boosterContainer",
          [&](const json& v, const std::string& p) {
              r.List(v, p, o.boosterContainer, RowReader(r, &ReadBooster));
          }},
         {"boosterRarityContainerList",
          [&](const json& v, const std::string& p) {
              r.List(v, p, o.boosterRarityContainerList, RowReader(r, &ReadRarity));
          }},
         {"minBounceAngle", [&](const json& v, const std::string& p) { r.Float(v, p, o.minBounceAngle); }},
         {"physicsValueContainerList", [&](const json& v, const std::string& p) {
              r.List(v, p, o.physicsValueContainerList, RowReader(r, &ReadSurface));
          }}});
}

// The rows without which a round would stop on an empty lookup.
void CheckRequiredRows(Reader& r, const GameDataScriptable& o) {
    for (ObjectType t : {ObjectType::GROUND, ObjectType::ROAD, ObjectType::OTHER}) {
        const bool found = std::any_of(o.physicsValueContainerList.begin(), o.physicsValueContainerList.end(),
                                       [t](const PhysicsValueContainer& row) { return row.objectType == t; });
        if (!found)
            r.Fail("physicsValueContainerList",
                   "no row for " + EnumName(t) +
                       "; the ball needs a physics row for each of GROUND, ROAD and OTHER");
    }

    const auto& rarities = o.boosterRarityContainerList;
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
        covered = std::max(covered, upTo);
    }
}

std::string SyntaxError(const std::string& file, std::string_view text, const json::parse_error& e) {
    // e.byte counts from 1 and points at the offending character.
    const size_t at = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    std::string detail = e.what();
    // Drop the library's "[json.exception...] parse error at line L, column C: " prefix.
    if (const size_t colon = detail.find(": "); colon != std::string::npos) detail = detail.substr(colon + 2);
    return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": syntax error: " + detail;
}

}  // namespace

std::string GameDataFilePath(const std::string& contentDir) {
    return contentDir + "/data/GameData.json";
}

bool ParseGameData(std::string_view text, const std::string& fileLabel, GameDataScriptable& out,
                   std::string& error, const TemplateLookup& templates) {
    json root;
    try {
        root = json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const json::parse_error& e) {
        error = SyntaxError(fileLabel, text, e);
        return false;
    }
    Reader reader(fileLabel, templates);
    ReadAsset(reader, root, out);
    if (reader.errors().empty()) CheckRequiredRows(reader, out);
    if (reader.errors().empty()) return true;
    error.clear();
    for (const std::string& line : reader.errors()) {
        if (!error.empty()) error += '\n';
        error += line;
    }
    return false;
}

bool LoadGameDataFile(const std::string& path, GameDataScriptable& out, std::string& error,
                      const TemplateLookup& templates) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the design file";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = path + ": cannot read the design file";
        return false;
    }
    return ParseGameData(text.str(), path, out, error, templates);
}
