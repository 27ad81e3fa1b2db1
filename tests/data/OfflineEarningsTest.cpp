// What an absence pays: the OFFLINE level's rate a minute, up to the cap; nothing for an unknown
// start or a clock that went backwards.
#include <gtest/gtest.h>

#include "game/data/GameDataScriptable.h"
#include "game/data/OfflineEarnings.h"

TEST(OfflineEarnings, PaysTheLevelsRateUpToTheCap) {
    GameDataScriptable d;
    d.offlineEarnings.coinsPerMinute = {1.0f, 2.5f, 10.0f};
    d.offlineEarnings.capHours = 4.0f;
    const int64_t t0 = 1'700'000'000;
    const struct {
        int level;
        int64_t lastSeen, now, away, coins;
    } cases[] = {
        {1, t0, t0 + 3600, 3600, 60},             // an hour at 1 a minute
        {2, t0, t0 + 3600 + 59, 3659, 152},       // 60.98 minutes at 2.5, rounded down
        {3, t0, t0 + 10 * 3600, 4 * 3600, 2400},  // capped at four hours
        {7, t0, t0 + 600, 600, 100},              // past the table: its last rate
        {1, t0, t0 + 59, 59, 0},                  // under a minute's coin
        {1, t0, t0, 0, 0},                        // no time passed
        {1, t0, t0 - 3600, 0, 0},                 // the clock went back: nothing
        {1, 0, t0, 0, 0},                         // never seen before: nothing
    };
    for (const auto& c : cases) {
        const OfflinePay pay = OfflinePayFor(d, c.level, c.lastSeen, c.now);
        EXPECT_EQ(pay.awaySeconds, c.away) << c.level << " " << c.now - c.lastSeen;
        EXPECT_EQ(pay.coins, c.coins) << c.level << " " << c.now - c.lastSeen;
    }
    d.offlineEarnings.coinsPerMinute.clear();
    EXPECT_EQ(OfflinePayFor(d, 1, t0, t0 + 3600).coins, 0);  // a design without rates pays nothing
}

TEST(OfflineEarnings, AwayTextSaysHoursMinutesOrSeconds) {
    EXPECT_EQ(AwayText(40), "40 s");
    EXPECT_EQ(AwayText(12 * 60 + 5), "12 min");
    EXPECT_EQ(AwayText(2 * 3600 + 5 * 60), "2 h 05 min");
}
