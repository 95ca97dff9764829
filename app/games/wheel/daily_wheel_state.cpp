#include "daily_wheel_state.h"

#include "daily_wheel_values.h"

#include "core/values/json_value_readers.h"

namespace quorvinel {

using namespace wheel;

namespace {

qint64 positiveOr(qint64 value, qint64 fallback) { return value > 0 ? value : fallback; }
qint64 nonZeroOr(qint64 value, qint64 fallback) { return value == 0 ? fallback : value; }

}  // namespace

DailyWheelTask DailyWheelTask::fromJson(const Json& map) {
    DailyWheelTask t;
    t.type = readText(pick(map, {"type"}));
    t.key = readText(pick(map, {"key"}));
    t.title = readText(pick(map, {"title"}));
    if (t.title.isEmpty()) t.title = QStringLiteral("Задание");
    t.description = readText(pick(map, {"description", "subtitle"}));
    t.levels = readInteger(pick(map, {"levels"}));
    t.claimed = readFlag4(pick(map, {"claimed"}));
    t.progress = readInteger(pick(map, {"progress"}));
    t.target = readInteger(pick(map, {"target"}));
    return t;
}

DailyWheelUpgrade DailyWheelUpgrade::fromJson(const Json& map) {
    DailyWheelUpgrade u;
    u.type = readText(pick(map, {"type"}));
    u.title = readText(pick(map, {"title"}));
    if (u.title.isEmpty()) {
        u.title = u.type == u"xp" ? readText(pick(map, {"key"})).toUpper() : QStringLiteral("Прокачка");
    }
    u.baseValue = readInteger(pick(map, {"base_value", "baseValue"}));
    u.value = readInteger(pick(map, {"value"}));
    u.bonusValue = readInteger(pick(map, {"bonus_value", "bonusValue"}));
    u.count = readInteger(pick(map, {"count"}));
    u.stars = readInteger(pick(map, {"stars"}));
    u.maxStars = nonZeroOr(readInteger(pick(map, {"max_stars", "maxStars"})), 5);
    u.nextTarget = readInteger(pick(map, {"next_target", "nextTarget"}));
    u.progress = readInteger(pick(map, {"progress"}));
    u.target = readInteger(pick(map, {"target"}));
    u.durationDays = readInteger(pick(map, {"duration_days", "durationDays"}));
    u.chanceBonusPercent = readDecimal(pick(map, {"chance_bonus_percent", "chanceBonusPercent"}));
    return u;
}

DailyWheelBonus DailyWheelBonus::fromJson(const Json& map) {
    DailyWheelBonus b;
    b.type = readText(pick(map, {"type"}));
    b.key = readText(pick(map, {"key"}));
    b.title = readText(pick(map, {"title"}));
    if (b.title.isEmpty()) b.title = QStringLiteral("Бонус");
    b.description = readText(pick(map, {"description", "subtitle"}));
    b.spins = readInteger(pick(map, {"spins", "value"}));
    b.claimable = readFlag4(pick(map, {"claimable"}));
    b.claimed = readFlag4(pick(map, {"claimed"}));
    b.requiresAd = readFlag4(pick(map, {"requires_ad", "requiresAd"}));
    b.adUrl = readText(pick(map, {"ad_url", "adUrl", "reward_ad_url", "rewardAdUrl"}));
    b.adSkipDelaySeconds = positiveOr(
        readInteger(pick(map, {"ad_skip_delay_seconds", "adSkipDelaySeconds", "skip_delay_seconds", "skipDelaySeconds"})),
        10);
    b.progress = readInteger(pick(map, {"progress"}));
    b.target = readInteger(pick(map, {"target"}));
    return b;
}

DailyWheelLevelInfo DailyWheelLevelInfo::fromJson(const Json& wheelProgress, const Json& upgradeProgress) {
    const Json& w = mapOrEmpty(wheelProgress);
    const Json& u = mapOrEmpty(upgradeProgress);
    DailyWheelLevelInfo l;
    l.level = readInteger(pick(w, {"level"}));
    l.baseLevel = readInteger(pick(w, {"base_level", "baseLevel"}));
    l.bonusLevels = readInteger(pick(w, {"bonus_levels", "bonusLevels"}));
    l.spinProgress = readInteger(pick(w, {"spin_progress", "spinProgress"}));
    l.spinLevelNeed = nonZeroOr(readInteger(pick(w, {"spin_level_need", "spinLevelNeed"})), 50);
    l.luckBonusPercent = readDecimal(pick(w, {"luck_bonus_percent", "luckBonusPercent"}));
    l.jackpotBonusPercent = readDecimal(pick(w, {"jackpot_bonus_percent", "jackpotBonusPercent"}));
    l.theme = readText(pick(w, {"theme"}));
    if (l.theme.isEmpty()) l.theme = QStringLiteral("starter");
    l.rewards = readMapList<DailyWheelTask>(pick(w, {"rewards"}), DailyWheelTask::fromJson);
    l.xpCards = readMapList<DailyWheelUpgrade>(pick(u, {"xp_cards", "xpCards"}), DailyWheelUpgrade::fromJson);
    l.decorCards = readMapList<DailyWheelUpgrade>(pick(u, {"decor_cards", "decorCards"}), DailyWheelUpgrade::fromJson);
    return l;
}

DailyWheelHistoryPage DailyWheelHistoryPage::fromJson(const Json& map) {
    DailyWheelHistoryPage page;
    page.items = readMapList<DailyWheelSpinRecord>(pick(map, {"items", "history"}), DailyWheelSpinRecord::fromJson);
    page.hasMore = readFlag4(pick(map, {"has_more", "hasMore"}));
    return page;
}

DailyWheelState DailyWheelState::fromJson(const Json& map) {
    DailyWheelState s;
    s.serverTime = readInteger(pick(map, {"server_time", "serverTime"}));
    s.dayKey = readInteger(pick(map, {"day_key", "dayKey"}));
    s.weekKey = readInteger(pick(map, {"week_key", "weekKey"}));
    s.nextResetAt = readInteger(pick(map, {"next_reset_at", "nextResetAt"}));
    s.weekResetAt = readInteger(pick(map, {"week_reset_at", "weekResetAt"}));
    s.maxSpins = readInteger(pick(map, {"max_spins", "maxSpins"}));
    s.baseMaxSpins = nonZeroOr(readInteger(pick(map, {"base_max_spins", "baseMaxSpins"})), s.maxSpins);
    s.bonusSpinsBalance = readInteger(pick(map, {"bonus_spins_balance", "bonusSpinsBalance"}));
    s.bonusSpinsUsedToday = readInteger(pick(map, {"bonus_spins_used_today", "bonusSpinsUsedToday"}));
    s.visitStreakDays = readInteger(pick(map, {"visit_streak_days", "visitStreakDays"}));
    s.streakCycle = readInteger(pick(map, {"streak_cycle", "streakCycle"}));
    s.spinsToday = readInteger(pick(map, {"spins_today", "spinsToday"}));
    s.remainingSpins = readInteger(pick(map, {"remaining_spins", "remainingSpins"}));
    s.nextSpinNo = readInteger(pick(map, {"next_spin_no", "nextSpinNo"}));
    s.carousel = readMapList<DailyWheelPrize>(pick(map, {"carousel"}), DailyWheelPrize::fromJson);
    s.history = readMapList<DailyWheelSpinRecord>(pick(map, {"history"}), DailyWheelSpinRecord::fromJson);
    s.historyHasMore = readFlag3(pick(map, {"history_has_more", "historyHasMore"}));
    s.historyOffset = readInteger(pick(map, {"history_offset", "historyOffset"}));
    s.historyLimit = nonZeroOr(readInteger(pick(map, {"history_limit", "historyLimit"})), 10);
    s.historyFilter = readText(pick(map, {"history_filter", "historyFilter"}));
    if (s.historyFilter.isEmpty()) s.historyFilter = QStringLiteral("all");
    s.topWins = readMapList<DailyWheelWinner>(pick(map, {"top_wins", "topWins"}), DailyWheelWinner::fromJson);
    s.bonuses = readMapList<DailyWheelBonus>(pick(map, {"bonuses"}), DailyWheelBonus::fromJson);
    if (const Json& totals = pick(map, {"totals"}); totals.is_object()) {
        for (const auto& [key, value] : totals.items()) {
            s.totals.append({QString::fromStdString(key), readInteger(value)});
        }
    }
    // The ad block: the first key that is not null; a value other than a map is an empty block.
    const Json& ad = mapOrEmpty(pick(map, {"reward_ad", "rewardAd", "ad_config", "adConfig"}));
    s.rewardAdUrl = readText(pick(ad, {"url", "raw_url", "rawUrl"}));
    s.adSkipDelaySeconds = positiveOr(readInteger(pick(ad, {"skip_delay_seconds", "skipDelaySeconds"})), 10);
    s.levelInfo = DailyWheelLevelInfo::fromJson(pick(map, {"wheel_progress", "wheelProgress"}),
                                                pick(map, {"upgrade_progress", "upgradeProgress"}));
    const QList<DailyWheelPrize> listed =
        readMapList<DailyWheelPrize>(pick(map, {"wins", "win_prizes", "winPrizes"}), DailyWheelPrize::fromJson);
    if (const Json& win = jsonValueAt(map, "win"); win.is_object()) {
        s.win = DailyWheelPrize::fromJson(win);
    } else if (!listed.isEmpty()) {
        s.win = listed.first();
    }
    s.wins = listed;
    if (s.wins.isEmpty() && s.win) s.wins.append(*s.win);
    return s;
}

qint64 DailyWheelState::total(const QString& key) const {
    for (const auto& [name, value] : totals) {
        if (name == key) return value;
    }
    return 0;
}

DailyWheelState DailyWheelState::withTopWins(QList<DailyWheelWinner> wins) const {
    DailyWheelState copy = *this;
    copy.topWins = std::move(wins);
    return copy;
}

}  // namespace quorvinel
