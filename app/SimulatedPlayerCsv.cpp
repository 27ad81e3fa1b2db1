/*
 * Writes one played round as a line of comma-separated values and supplies the header line that
 * names its columns. The two functions share no table of columns, so a column added or moved has
 * to change in the header text, the format string and the argument list together. Neither line
 * ends in a newline, and text fields go out unquoted, so they must hold no comma.
 */
#include "app/SimulatedPlayerCsv.h"

#include <cstdio>

namespace app {

std::string RoundCsvHeader() {
    return "player,player_id,seed,round,skill,policy,strength,speed,bounce,offline,main_level,marker_angle,"
           "grade,launch_"
           "speed,"
           "distance,bounces,boosters,booster_lift,coins_before,diamonds_before,spent_coins,pickup_coins,"
           "pickup_diamonds,reward,"
           "coins_after,diamonds_after,level_up,spent_strength,spent_speed,spent_bounce,spent_offline,"
           "onboarding_coins,onboarding_diamonds,pickups_laid,pickups_collected,spent_diamonds";
}

std::string RoundCsvLine(const RoundRow& r) {
    // Stays empty when the round has no lift, so the column is blank and can be told from a
    // measured 0.00.
    char lift[32] = "";
    if (r.boosterLift) std::snprintf(lift, sizeof lift, "%.2f", static_cast<double>(*r.boosterLift));
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "%d,%s,%u,%d,%s,%s,%d,%d,%d,%d,%d,%.2f,%s,%.3f,%d,%d,%d,%s,%lld,%lld,%lld,%lld,%lld,%lld,%"
                  "lld,%lld,%d,%lld,%lld,%lld,%lld,%lld,%lld,%d,%d,%lld",
                  r.player, r.playerId.c_str(), static_cast<unsigned>(r.seed), r.round, r.skill.c_str(),
                  r.policy.c_str(), r.strength, r.speed, r.bounce, r.offline, r.mainLevel,
                  static_cast<double>(r.markerAngle), r.grade.c_str(), static_cast<double>(r.launchSpeed),
                  r.distance, r.bounces, r.boosters, lift, r.coinsBefore, r.diamondsBefore, r.spentCoins,
                  r.pickupCoins, r.pickupDiamonds, r.reward, r.coinsAfter, r.diamondsAfter, r.levelUp ? 1 : 0,
                  r.spentStrength, r.spentSpeed, r.spentBounce, r.spentOffline, r.onboardingCoins,
                  r.onboardingDiamonds, r.pickupsLaid, r.pickupsCollected, r.spentDiamonds);
    return buf;
}

}  // namespace app
