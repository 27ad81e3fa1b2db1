// The design-data loader: any text loads or is refused with a message naming the file, one line a
// problem and every line short (never a whole value quoted), never a crash; what loads has only
// finite numbers.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/data/GameDataFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    GameDataScriptable design;
    std::string error;
    if (!ParseGameData(text, "GameData.json", design, error)) {
        if (error.rfind("GameData.json", 0) != 0) std::abort();
        for (size_t from = 0; from < error.size();) {
            const size_t end = std::min(error.find('\n', from), error.size());
            if (end - from > 1000) std::abort();
            from = end + 1;
        }
        return 0;
    }
    design.SetAllUpdateValueOfParameter();
    for (const ParameterDataContainer& p : design._ParameterDataContainer)
        for (const LevelValuePercentageContainer& row : p._LevelValuePercentageContainerList)
            if (!std::isfinite(row._MyCost) || row._MyCost < 0) std::abort();
    return 0;
}
