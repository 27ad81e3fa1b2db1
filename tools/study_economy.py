"""Where a study's money comes from and goes: income by source per round, spending by upgrade and on
avatars, the wallet and the diamonds over rounds (percentile bands), the rounds a player saves before
each upgrade, and the prices the players paid, level by level. Read from rounds.csv rows alone."""

from collections import defaultdict

UPGRADES = ["strength", "speed", "bounce", "offline"]
# Income sources the rows record: column, name. Offline earnings are paid when a game starts after
# time away; simulated players never close the game, so the rows hold none.
SOURCES = [("reward", "distance"), ("pickup_coins", "pickups"), ("onboarding_coins", "onboarding")]


def quantile(xs, q):
    s = sorted(xs)
    if not s:
        return None
    pos = q * (len(s) - 1)
    lo = int(pos)
    hi = min(lo + 1, len(s) - 1)
    return s[lo] + (s[hi] - s[lo]) * (pos - lo)


def band(xs):
    return {"n": len(xs), "p10": quantile(xs, 0.1), "p50": quantile(xs, 0.5), "p90": quantile(xs, 0.9)}


def economy(rows):
    """Per group (skill, policy): the economy figures (see the module's note)."""
    groups = defaultdict(lambda: defaultdict(list))
    for r in rows:
        groups[(r["skill"], r["policy"])][r.get("player_id") or r["player"]].append(r)
    return {g: group_economy(players) for g, players in sorted(groups.items())}


def group_economy(players):
    for rs in players.values():
        rs.sort(key=lambda r: r["round"])
    all_rows = [r for rs in players.values() for r in rs]
    n = len(players)
    sources = [(c, name) for c, name in SOURCES if c in all_rows[0]]
    by_round = defaultdict(list)
    for r in all_rows:
        by_round[r["round"]].append(r)
    income = [{"round": k, "players": len(v), **{name: sum(r[c] for r in v) / len(v) for c, name in sources}}
              for k, v in sorted(by_round.items())]
    totals = {name: sum(r[c] for r in all_rows) for c, name in sources}
    whole = sum(totals.values())
    spent = {u: sum(r.get(f"spent_{u}", 0) for r in all_rows) / n for u in UPGRADES if f"spent_{u}" in all_rows[0]}
    if "spent_diamonds" in all_rows[0]:
        spent["avatars (diamonds)"] = sum(r["spent_diamonds"] for r in all_rows) / n
    wallet = [{"round": k, "coins": band([r["coins_after"] for r in v]),
               "diamonds": band([r["diamonds_after"] for r in v])} for k, v in sorted(by_round.items())]
    saving, prices = defaultdict(list), defaultdict(set)
    for rs in players.values():
        last_buy = 0
        for i, r in enumerate(rs):
            for u in UPGRADES:
                if r.get(f"spent_{u}", 0) <= 0:
                    continue
                # A price is known when the round bought one level (the first round's start level is
                # the new player's 1).
                if r[u] - (rs[i - 1][u] if i else 1) == 1:
                    prices[(u, r[u])].add(r[f"spent_{u}"])
                saving[(u, r[u])].append(r["round"] - last_buy)
            if r["spent_coins"] > 0:
                last_buy = r["round"]
    return {
        "players": n,
        "income_by_round": income,
        "income_share": {k: (v / whole if whole else None) for k, v in totals.items()},
        "spent_per_player": spent,
        "wallet_by_round": wallet,
        "rounds_saving_before": {f"{u} {lv}": {"players": len(v), "median": quantile(v, 0.5)}
                                 for (u, lv), v in sorted(saving.items())},
        "prices": {f"{u} {lv}": sorted(p) for (u, lv), p in sorted(prices.items())},
    }
