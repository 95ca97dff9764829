#include "daily_wheel_reaction.h"

#include "daily_wheel_sound.h"
#include "daily_wheel_track.h"

#include "core/texts/translate.h"

#include <limits>

namespace quorvinel {

namespace {

bool isJackpotPrize(const DailyWheelPrize& p) {
    return (p.type == u"xp" && p.value >= 1000) || (p.type == u"bonus_spins" && p.value >= 10);
}

// Sums of server values saturate instead of wrapping negative.
qint64 sumValues(const QList<DailyWheelPrize>& wins, QStringView type) {
    qint64 sum = 0;
    for (const DailyWheelPrize& p : wins) {
        if (p.type != type) continue;
        if (__builtin_add_overflow(sum, p.value, &sum))
            sum = p.value > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    }
    return sum;
}

}  // namespace

bool isValuablePrize(const DailyWheelPrize& prize) {
    if (isDecorationPrize(prize)) return true;
    if (prize.type == u"xp" && prize.value >= 1000) return true;
    if (prize.type == u"bonus_spins" && prize.value >= 25) return true;
    const QString r = prize.rarity.trimmed().toLower();
    return r == u"epic" || r == u"legendary" || r == u"mythic" || r == u"sponsor";
}

QString summarizeWinnings(const QList<DailyWheelPrize>& wins) {
    if (wins.isEmpty()) return translateText(QStringLiteral("награду"));
    if (wins.size() == 1) return translateText(wins.front().title);
    QStringList parts;
    const qint64 xpSum = sumValues(wins, u"xp");
    if (xpSum > 0) parts.append(QStringLiteral("+") + QString::number(xpSum) + QStringLiteral(" XP"));
    const qint64 spinSum = sumValues(wins, u"bonus_spins");
    if (spinSum > 0) parts.append(translateTextWith(QStringLiteral("+{count} прокруток"), {{QStringLiteral("count"), spinSum}}));
    QList<const DailyWheelPrize*> named;
    for (const DailyWheelPrize& p : wins)
        if (isDecorationPrize(p)) named.append(&p);
    for (const DailyWheelPrize& p : wins)
        if (!isDecorationPrize(p) && p.type != u"xp" && p.type != u"bonus_spins") named.append(&p);
    qsizetype added = 0;
    while (added < named.size() && parts.size() < 3) parts.append(translateText(named[added++]->title));
    const qsizetype rest = named.size() - added;
    if (rest > 0) parts.append(translateTextWith(QStringLiteral("ещё {count}"), {{QStringLiteral("count"), qint64(rest)}}));
    while (parts.size() > 4) parts.removeLast();
    return parts.join(QStringLiteral(" • "));
}

DailyWheelReaction buildSpinReaction(int& counter, const QList<DailyWheelPrize>& wins, int count) {
    DailyWheelReaction r;
    bool valuable = false;
    for (const DailyWheelPrize& p : wins) valuable = valuable || isValuablePrize(p);
    const QString summary = summarizeWinnings(wins);
    r.featured = featuredPrize(wins);
    const QString prizeKey = QStringLiteral("prize");
    if (valuable && wins.size() == 1) {
        r.text = translateTextWith(QStringLiteral("Поздравляю, сэмпай! Твой выигрыш — {prize}."), {{prizeKey, summary}});
    } else if (valuable) {
        r.text = translateTextWith(QStringLiteral("Вот это серия, сэмпай! Среди {count} наград — {prize}."),
                                   {{QStringLiteral("count"), qint64(wins.size())}, {prizeKey, translateText(r.featured.title)}});
    } else if (wins.size() == 1) {
        r.text = translateTextWith(
            QStringLiteral("Ничего страшного, сэмпай. Сегодня — {prize}. В следующий раз обязательно повезёт!"), {{prizeKey, summary}});
    } else {
        r.text = translateTextWith(
            QStringLiteral("Пока без джекпота, сэмпай, но мы забрали {prize}. Следующая попытка будет нашей!"), {{prizeKey, summary}});
    }
    ++counter;
    r.id = QStringLiteral("reaction-") + QString::number(counter);
    r.count = count;
    r.wins = wins;
    r.tone = valuable ? DailyWheelReactionTone::Celebration : DailyWheelReactionTone::Encouragement;
    return r;
}

QString winSoundAsset(const DailyWheelPrize& prize) {
    if (isJackpotPrize(prize)) return kDailyWheelJackpotSound;
    if (prize.type == u"xp" || prize.type == u"bonus_spins") return kDailyWheelXpSound;
    return kDailyWheelDecorSound;
}

DailyWheelWinSound winSoundFor(const QList<DailyWheelPrize>& wins) {
    if (wins.isEmpty()) return {};
    bool jackpot = false;
    bool xpOrSpins = false;
    bool decoration = false;
    for (const DailyWheelPrize& p : wins) {
        jackpot = jackpot || isJackpotPrize(p);
        xpOrSpins = xpOrSpins || p.type == u"xp" || p.type == u"bonus_spins";
        decoration = decoration || isDecorationPrize(p);
    }
    if (jackpot) return {kDailyWheelJackpotSound, 0.92};
    if (xpOrSpins && !decoration) return {kDailyWheelXpSound, 0.8};
    return {winSoundAsset(wins.back()), 0.8};
}

void playWinSound(const QList<DailyWheelPrize>& wins) {
    const DailyWheelWinSound sound = winSoundFor(wins);
    if (sound.asset.isEmpty()) return;
    launch([sound]() -> Task<void> { co_await DailyWheelSound::playAsset(sound.asset, sound.volume); });
}

}  // namespace quorvinel
