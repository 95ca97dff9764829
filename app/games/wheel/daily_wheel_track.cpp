#include "daily_wheel_track.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvinel {

namespace {

constexpr int kMaxDistinct = 24;
constexpr int kIdleMin = 18;
constexpr int kSpinRounds = 10;
constexpr int kSpinMinCards = 36;

QString carouselIdentity(const DailyWheelPrize& p) {
    const QChar sep(u'\0');
    return p.type + sep + p.key + sep + QString::number(p.value) + sep + p.asset + sep + p.lightAsset + sep +
           p.darkAsset + sep + p.title;
}

qint64 rarityBonus(const QString& rarity) {
    const QString r = rarity.toLower();
    if (r == u"uncommon") return 10;
    if (r == u"rare") return 20;
    if (r == u"epic") return 40;
    if (r == u"legendary") return 80;
    if (r == u"mythic") return 100;
    if (r == u"sponsor") return 120;
    return 0;
}

qint64 saturatingAdd(qint64 a, qint64 b) {
    qint64 out = 0;
    if (__builtin_add_overflow(a, b, &out)) return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return out;
}

qint64 saturatingMul(qint64 a, qint64 b) {
    qint64 out = 0;
    if (__builtin_mul_overflow(a, b, &out)) return (a < 0) != (b < 0) ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return out;
}

}  // namespace

const DailyWheelPrize& dailyWheelBasePrize() {
    static const DailyWheelPrize prize = [] {
        DailyWheelPrize p;
        p.type = QStringLiteral("xp");
        p.key = QStringLiteral("xp_10");
        p.value = 10;
        p.title = QStringLiteral("+10 XP");
        p.subtitle = QStringLiteral("Базовый приз");
        p.rarity = QStringLiteral("common");
        p.icon = QStringLiteral("bolt");
        p.maxStars = 5;
        return p;
    }();
    return prize;
}

bool isDecorationPrize(const DailyWheelPrize& prize) {
    return prize.type == u"profile_header" || prize.type == u"profile_frame" || prize.type == u"profile_avatar" ||
           prize.type == u"profile_background";
}

QList<DailyWheelPrize> uniqueCarouselPrizes(const QList<DailyWheelPrize>& prizes) {
    QList<DailyWheelPrize> out;
    QSet<QString> seen;
    for (const DailyWheelPrize& p : prizes) {
        if (out.size() >= kMaxDistinct) break;
        const QString id = carouselIdentity(p);
        if (seen.contains(id)) continue;
        seen.insert(id);
        out.append(p);
    }
    return out;
}

QList<DailyWheelPrize> buildIdleTrack(const QList<DailyWheelPrize>& carousel) {
    const QList<DailyWheelPrize> u = uniqueCarouselPrizes(carousel);
    if (u.isEmpty()) return {dailyWheelBasePrize()};
    QList<DailyWheelPrize> out;
    while (out.size() < kIdleMin) out.append(u);
    const qsizetype m = std::clamp<qsizetype>(std::max<qsizetype>(u.size(), kIdleMin), 1, kMaxDistinct);
    out.resize(m);
    return out;
}

int trackStopIndex(qint64 length, qint64 lead) {
    if (length <= 1) return 0;
    const qint64 t = std::clamp<qint64>(lead, 0, length - 1);
    return int(std::min<qint64>(length - 1, std::min<qint64>(36, std::max<qint64>(18, length - t))));
}

DailyWheelTrack buildSpinTrack(const QList<DailyWheelPrize>& pool, const std::optional<DailyWheelPrize>& featured,
                               std::mt19937& rng) {
    const DailyWheelPrize target = featured ? *featured : dailyWheelBasePrize();
    QList<DailyWheelPrize> base = uniqueCarouselPrizes(pool);
    if (base.isEmpty()) base = {target};
    DailyWheelTrack track;
    for (int round = 0; round < kSpinRounds; ++round) {
        QList<DailyWheelPrize> copy = base;
        std::shuffle(copy.begin(), copy.end(), rng);
        track.cards.append(copy);
    }
    while (track.cards.size() < kSpinMinCards) track.cards.append(base);
    const qint64 n = track.cards.size();
    const qint64 k = std::min<qint64>(base.size() + 4, 8);
    track.stopIndex = trackStopIndex(n, k);
    if (track.stopIndex < n) track.cards[track.stopIndex] = target;
    return track;
}

DailyWheelTrack buildSpinTrack(const QList<DailyWheelPrize>& pool, const std::optional<DailyWheelPrize>& featured) {
    std::random_device device;
    std::mt19937 rng(device());
    return buildSpinTrack(pool, featured, rng);
}

qint64 prizeScore(const DailyWheelPrize& prize) {
    if (isDecorationPrize(prize)) return 90000 + rarityBonus(prize.rarity);
    if (prize.type == u"xp") return prize.value;
    // A server value this large must not wrap round into a low score.
    if (prize.type == u"bonus_spins") return saturatingMul(prize.value, 40);
    return saturatingAdd(prize.value, rarityBonus(prize.rarity));
}

const DailyWheelPrize& featuredPrize(const QList<DailyWheelPrize>& wins) {
    Q_ASSERT(!wins.isEmpty());
    qsizetype best = 0;
    qint64 bestScore = prizeScore(wins.front());
    for (qsizetype i = 1; i < wins.size(); ++i) {
        const qint64 score = prizeScore(wins[i]);
        if (score > bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return wins[best];
}

int trackIndexAt(double pitch, double offset, double extra) {
    if (!std::isfinite(offset) || !std::isfinite(pitch) || !std::isfinite(extra)) return 0;
    if (std::abs(pitch) <= 0.001) return 0;
    const double index = std::floor(offset / std::abs(pitch) + extra + 0.5);
    // Huge offsets stay within int instead of overflowing the cast.
    return int(std::clamp(index, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

}  // namespace quorvinel
