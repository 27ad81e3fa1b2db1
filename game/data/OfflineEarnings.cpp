#include "game/data/OfflineEarnings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/data/GameDataScriptable.h"

OfflinePay OfflinePayFor(const GameDataScriptable& design, int32_t offlineLevel, int64_t lastSeen,
                         int64_t now) {
    OfflinePay pay;
    if (lastSeen <= 0 || now <= lastSeen) return pay;
    pay.sinceSeconds = now - lastSeen;
    const double cap = std::max(0.0, static_cast<double>(design.offlineEarnings.capHours)) * 3600.0;
    pay.awaySeconds = static_cast<int64_t>(std::min(static_cast<double>(pay.sinceSeconds), cap));
    // The rate as the designer wrote it (146.2, not the float nearest to it, 146.19999...).
    const double rate =
        std::round(std::max(0.0, static_cast<double>(design.OfflineCoinsPerMinute(offlineLevel))) * 1e4) /
        1e4;
    // Whole coins, rounded down; the loader keeps rate x cap within a wallet's sums.
    pay.coins = static_cast<int32_t>(std::floor(rate * static_cast<double>(pay.awaySeconds) / 60.0));
    return pay;
}

std::string AwayText(int64_t seconds) {
    char text[48];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%lld h %02lld min", static_cast<long long>(seconds / 3600),
                      static_cast<long long>(seconds / 60 % 60));
    else if (seconds >= 60)
        std::snprintf(text, sizeof text, "%lld min", static_cast<long long>(seconds / 60));
    else
        std::snprintf(text, sizeof text, "%lld s", static_cast<long long>(seconds));
    return text;
}
