#include "games/wheel/daily_wheel_reaction.h"
#include "games/wheel/daily_wheel_track.h"
#include "games/wheel/daily_wheel_view_utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/qt_printers.h"

namespace quorvinel {
namespace {

DailyWheelPrize prize(const char* type, qint64 value, const char* title = "", const char* rarity = "common") {
    DailyWheelPrize p;
    p.type = QString::fromUtf8(type);
    p.value = value;
    p.key = p.type + QString::number(value);
    p.title = QString::fromUtf8(title);
    p.rarity = QString::fromUtf8(rarity);
    return p;
}

QList<DailyWheelPrize> distinctPool(int n) {
    QList<DailyWheelPrize> out;
    for (int i = 0; i < n; ++i) out.append(prize("xp", 10 + i, "p"));
    return out;
}

TEST(DailyWheelTrack, LengthsAndStopIndicesForPoolsOfZeroToThirty) {
    for (int n = 0; n <= 30; ++n) {
        SCOPED_TRACE(n);
        DailyWheelPrize featured = prize("profile_frame", 0, "won, not on the track", "legendary");
        std::mt19937 rng(n);
        const DailyWheelTrack track = buildSpinTrack(distinctPool(n), featured, rng);
        const int base = std::max(1, std::min(n, 24));
        const int expectedLength = std::max(36, 10 * base);
        const int expectedStop = base == 1 ? 31 : base == 2 ? 30 : base == 3 ? 29 : base == 4 ? 32 : 36;
        EXPECT_EQ(track.cards.size(), expectedLength);
        EXPECT_EQ(track.stopIndex, expectedStop);
        // The server's prize stands at the stop card even though the pool lacks it.
        EXPECT_EQ(track.cards[track.stopIndex], featured);
        if (n > 0) EXPECT_EQ(std::count(track.cards.begin(), track.cards.end(), featured), 1);
        const QList<DailyWheelPrize> idle = buildIdleTrack(distinctPool(n));
        EXPECT_EQ(idle.size(), n == 0 ? 1 : std::clamp(std::max(std::min(n, 24), 18), 1, 24));
    }
}

TEST(DailyWheelTrack, UniqueCarouselByIdentityKeepsFirst24) {
    QList<DailyWheelPrize> pool = distinctPool(30);
    EXPECT_EQ(uniqueCarouselPrizes(pool), pool.mid(0, 24));
    DailyWheelPrize a = prize("xp", 5, "A");
    DailyWheelPrize b = a;
    b.subtitle = QStringLiteral("other");
    b.rarity = QStringLiteral("epic");
    DailyWheelPrize c = a;
    c.title = QStringLiteral("B");
    EXPECT_EQ(uniqueCarouselPrizes({a, b, c, a}), (QList<DailyWheelPrize>{a, c}));
    // Separators keep "ab"+"c" apart from "a"+"bc".
    DailyWheelPrize d = prize("xp", 1);
    d.key = QStringLiteral("ab");
    d.asset = QStringLiteral("c");
    DailyWheelPrize e = d;
    e.key = QStringLiteral("a");
    e.asset = QStringLiteral("bc");
    EXPECT_EQ(uniqueCarouselPrizes({d, e}).size(), 2);
}

TEST(DailyWheelTrack, EmptyPoolWithoutFeaturedUsesTheBasePrize) {
    std::mt19937 rng(1);
    const DailyWheelTrack track = buildSpinTrack({}, std::nullopt, rng);
    EXPECT_EQ(track.cards.size(), 36);
    EXPECT_EQ(track.stopIndex, 31);
    for (const DailyWheelPrize& p : track.cards) EXPECT_EQ(p, dailyWheelBasePrize());
    EXPECT_EQ(buildIdleTrack({}), QList<DailyWheelPrize>{dailyWheelBasePrize()});
}

TEST(DailyWheelTrack, StopIndexTable) {
    struct Case { qint64 n, k; int expected; };
    for (const Case& c : {Case{0, 5, 0}, Case{1, 5, 0}, Case{10, 5, 9}, Case{36, 5, 31}, Case{100, 8, 36},
                          Case{20, -3, 19}, Case{std::numeric_limits<qint64>::max(), 8, 36}}) {
        EXPECT_EQ(trackStopIndex(c.n, c.k), c.expected) << c.n << " " << c.k;
    }
}

TEST(DailyWheelTrack, ScoresAndFeaturedPrize) {
    struct Case { DailyWheelPrize p; qint64 score; };
    const qint64 max = std::numeric_limits<qint64>::max();
    for (const Case& c : {Case{prize("profile_frame", 0, "", "legendary"), 90080}, Case{prize("xp", 50000), 50000},
                          Case{prize("xp", 1000), 1000}, Case{prize("bonus_spins", 30), 1200},
                          Case{prize("profile_header", 0, "", "weird"), 90000},
                          // Only lower-cased: a rarity with blanks round it is not in the table.
                          Case{prize("profile_avatar", 0, "", " Epic "), 90000},
                          Case{prize("profile_avatar", 0, "", "Epic"), 90040},
                          Case{prize("coins", 5, "", "RARE"), 25},
                          Case{prize("bonus_spins", max / 2), max}, Case{prize("coins", max, "", "sponsor"), max}}) {
        EXPECT_EQ(prizeScore(c.p), c.score) << c.p.type.toStdString() << " " << c.p.value;
    }
    const DailyWheelPrize first = prize("xp", 100, "first");
    const DailyWheelPrize tie = prize("xp", 100, "tie");
    const DailyWheelPrize spins = prize("bonus_spins", 30);
    EXPECT_EQ(featuredPrize({first, tie}).title, "first");
    EXPECT_EQ(featuredPrize({prize("xp", 1000), spins, first}), spins);
}

TEST(DailyWheelTrack, IndexAtOffsets) {
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { double pitch, offset, extra; int expected; };
    for (const Case& c : {Case{128, 191.9, 0, 1}, Case{128, 192, 0, 2}, Case{0.0005, 500, 0, 0}, Case{-128, 256, 0, 2},
                          Case{nan, 10, 0, 0}, Case{128, nan, 0, 0}, Case{128, inf, 0, 0}, Case{128, 0, nan, 0},
                          Case{128, 1e300, 0, std::numeric_limits<int>::max()}}) {
        EXPECT_EQ(trackIndexAt(c.pitch, c.offset, c.extra), c.expected) << c.pitch << " " << c.offset;
    }
}

TEST(DailyWheelReaction, LinesTonesAndSounds) {
    struct Case {
        QList<DailyWheelPrize> wins;
        DailyWheelReactionTone tone;
        QString text;
        QString sound;
        double volume;
    };
    QList<DailyWheelPrize> ten;
    for (int i = 0; i < 9; ++i) ten.append(prize("xp", 10, "+10 XP"));
    ten.insert(4, prize("profile_frame", 0, "Рамка", "epic"));
    const QList<Case> cases = {
        {{prize("xp", 1000, "+1000 XP")}, DailyWheelReactionTone::Celebration,
         "Поздравляю, сэмпай! Твой выигрыш — +1000 XP.", kDailyWheelJackpotSound, 0.92},
        {{prize("bonus_spins", 12, "+12 прокруток")}, DailyWheelReactionTone::Encouragement,
         "Ничего страшного, сэмпай. Сегодня — +12 прокруток. В следующий раз обязательно повезёт!", kDailyWheelJackpotSound, 0.92},
        {{prize("xp", 20, "a"), prize("xp", 30, "b")}, DailyWheelReactionTone::Encouragement,
         "Пока без джекпота, сэмпай, но мы забрали +50 XP. Следующая попытка будет нашей!", kDailyWheelXpSound, 0.8},
        {ten, DailyWheelReactionTone::Celebration, "Вот это серия, сэмпай! Среди 10 наград — Рамка.", kDailyWheelXpSound, 0.8},
        {{prize("bonus_spins", 3, "s"), prize("profile_header", 0, "Шапка")}, DailyWheelReactionTone::Celebration,
         "Вот это серия, сэмпай! Среди 2 наград — Шапка.", kDailyWheelDecorSound, 0.8},
        {{prize("coins", 1, "c", " Legendary ")}, DailyWheelReactionTone::Celebration,
         "Поздравляю, сэмпай! Твой выигрыш — c.", kDailyWheelDecorSound, 0.8},
    };
    int counter = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const DailyWheelReaction r = buildSpinReaction(counter, c.wins, int(c.wins.size()));
        EXPECT_EQ(r.tone, c.tone);
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.id, QStringLiteral("reaction-") + QString::number(counter));
        const DailyWheelWinSound sound = winSoundFor(c.wins);
        EXPECT_EQ(sound.asset, c.sound);
        EXPECT_DOUBLE_EQ(sound.volume, c.volume);
    }
    EXPECT_EQ(counter, cases.size());
    EXPECT_TRUE(winSoundFor({}).asset.isEmpty());
}

TEST(DailyWheelReaction, SummaryParts) {
    struct Case { QList<DailyWheelPrize> wins; QString text; };
    const qint64 max = std::numeric_limits<qint64>::max();
    for (const Case& c : QList<Case>{
             {{}, "награду"},
             {{prize("xp", 5, "+5 XP")}, "+5 XP"},
             {{prize("xp", 100), prize("xp", 50), prize("bonus_spins", 3), prize("profile_frame", 0, "Рамка профиля"),
               prize("profile_avatar", 0, "Аватар")},
              "+150 XP • +3 прокруток • Рамка профиля • ещё 1"},
             {{prize("coins", 1, "Монеты"), prize("profile_header", 0, "Шапка"), prize("profile_frame", 0, "Рамка"),
               prize("profile_avatar", 0, "Фото"), prize("coins", 2, "Ещё монеты")},
              "Шапка • Рамка • Фото • ещё 2"},
             {{prize("xp", max), prize("xp", max)}, "+" + QString::number(max) + " XP"},
         }) {
        EXPECT_EQ(summarizeWinnings(c.wins), c.text);
    }
}

TEST(DailyWheelViewUtils, LabelsColoursAndAges) {
    EXPECT_EQ(dailyWheelKindShortLabel(prize("XP", 1)), "Приз");
    EXPECT_EQ(dailyWheelKindShortLabel(prize("bonus_spins", 1)), "Крутилки");
    EXPECT_EQ(dailyWheelOrbitRarityColor(" Legendary "), QColor("#FFC857"));
    EXPECT_EQ(dailyWheelOrbitRarityColor("mythic"), QColor("#91A6C8"));
    EXPECT_TRUE(dailyWheelLightRendering(false, true));
    EXPECT_FALSE(dailyWheelLightRendering(false, false));

    const QDateTime now = QDateTime::fromSecsSinceEpoch(1700000000);
    struct Case { qint64 ageSeconds; QString text; std::optional<qint64> refresh; };
    for (const Case& c : QList<Case>{{59, "сейчас", 1}, {60, "1 мин", 60}, {-10, "сейчас", 60}, {3599, "59 мин", 1},
                                     {23 * 3600 + 59 * 60, "23 ч", 60}, {86400, "недавно", std::nullopt}}) {
        DailyWheelWinner win;
        win.createdAt = now.toSecsSinceEpoch() - c.ageSeconds;
        EXPECT_EQ(dailyWheelWinAgeText(win, now), c.text) << c.ageSeconds;
        const auto refresh = dailyWheelWinAgeRefreshIn(win, now);
        EXPECT_EQ(refresh ? std::optional<qint64>(refresh->count()) : std::nullopt, c.refresh) << c.ageSeconds;
    }
    DailyWheelWinner never;
    EXPECT_EQ(dailyWheelWinAgeText(never, now), "недавно");
    EXPECT_FALSE(dailyWheelWinAgeRefreshIn(never, now));
}

}  // namespace
}  // namespace quorvinel
