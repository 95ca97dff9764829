#include "shell/title/taxonomy_chip_fitting.h"
#include "shell/title/title_phone_layout.h"
#include "shell/title/watch_order_summary.h"

#include <gtest/gtest.h>

#include <QHash>

#include <cmath>
#include <limits>

namespace quorvinel {
namespace title_info_phone_test {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(TitlePhoneLayoutTest, LayoutChoiceReadsTheLayoutSize) {
    struct Case {
        QSizeF size;
        TitleFormFactor form;
        TitleInfoLayoutKind kind;
    };
    const Case cases[] = {
        {{420, 900}, TitleFormFactor::Phone, TitleInfoLayoutKind::PhonePortrait},
        {{900, 420}, TitleFormFactor::Phone, TitleInfoLayoutKind::PhoneLandscape},
        {{1100, 820}, TitleFormFactor::Desktop, TitleInfoLayoutKind::Compact},
        {{1179, 820}, TitleFormFactor::Desktop, TitleInfoLayoutKind::Compact},
        {{1180, 820}, TitleFormFactor::Desktop, TitleInfoLayoutKind::Wide},
        {{800, 1200}, TitleFormFactor::Tablet, TitleInfoLayoutKind::Wide},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(titleInfoLayoutFor(c.size, c.form), c.kind) << c.size.width() << "x" << c.size.height();
    }
}

TEST(TitlePhoneLayoutTest, OngoingByBadgeElseCategorySix) {
    const auto title = [](std::optional<QString> badge, QList<AnimeCategory> categories) {
        AnimeDetails::Fields f;
        f.badgeCode = badge;
        f.categories = categories;
        return AnimeDetails(f);
    };
    EXPECT_TRUE(isTitleOngoing(title(QStringLiteral(" Ongoing "), {})));
    EXPECT_FALSE(isTitleOngoing(title(QStringLiteral("full"), {{6, {}}})));
    EXPECT_TRUE(isTitleOngoing(title(QStringLiteral("  "), {{4, {}}, {6, {}}})));
    EXPECT_FALSE(isTitleOngoing(title(std::nullopt, {{4, {}}})));
}

TEST(TitlePhoneLayoutTest, PortraitPeoplePlacement) {
    struct Case {
        bool ongoing, showChars, hasChars, showShots, hasShots;
        bool charsInHeader, shotsInHeader, galleryBelow, allowTaxonomy;
    };
    const Case cases[] = {
        // Ongoing: never in the header, below it instead.
        {true, true, true, true, true, false, false, true, false},
        // Characters in the header, screenshots below.
        {false, true, true, true, true, true, false, true, false},
        // No characters: the screenshots move into the header.
        {false, true, false, true, true, false, true, false, false},
        // Nothing to show: the taxonomy may stand in the header.
        {false, true, false, false, true, false, false, false, true},
    };
    for (const Case& c : cases) {
        const PhonePortraitPeople p = phonePortraitPeopleFor(c.ongoing, c.showChars, c.hasChars, c.showShots, c.hasShots);
        SCOPED_TRACE(::testing::Message() << c.ongoing << c.showChars << c.hasChars << c.showShots << c.hasShots);
        EXPECT_EQ(p.charactersInHeader, c.charsInHeader);
        EXPECT_EQ(p.screenshotsInHeader, c.shotsInHeader);
        EXPECT_EQ(p.galleryBelow, c.galleryBelow);
        EXPECT_EQ(p.allowTaxonomyInHeader, c.allowTaxonomy);
    }
    EXPECT_DOUBLE_EQ(phonePortraitPadding(420), 15.96);
    EXPECT_DOUBLE_EQ(phonePortraitPadding(300), 14);
    EXPECT_DOUBLE_EQ(phonePortraitPadding(kNaN), 14);
    EXPECT_DOUBLE_EQ(phonePortraitPadding(1000), 19);
    EXPECT_EQ(headerRatingValue(7.2, 0, 8.6), std::optional<double>(8.6));
    EXPECT_EQ(headerRatingValue(7.2, 3, 8.6), std::optional<double>(7.2));
}

TEST(TitlePhoneLayoutTest, LandscapePoster) {
    struct Case {
        double w, h;
        bool next;
        double padding, posterHeight, posterWidth;
    };
    const Case cases[] = {
        {900, 400, false, 10, 380, 2.0 / 3.0 * 380},  // 900 < 980: compact measures, share 0.30 = 270 capped
        {1200, 500, false, 12, 476, 2.0 / 3.0 * 476},
        {600, 500, true, 10, 480, 180},  // the share decides
        {600, 200, true, 10, 180, 120},  // 2/3 × height under 148 stays
        {600, 50, true, 10, 96, 64},
        {600, kNaN, true, 10, 540, 180},
        {kInf, 400, false, 12, 376, 2.0 / 3.0 * 376},
    };
    for (const Case& c : cases) {
        const PhoneLandscapeLayout l = phoneLandscapeLayoutFor(c.w, c.h, true, c.next);
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        EXPECT_DOUBLE_EQ(l.padding, c.padding);
        EXPECT_DOUBLE_EQ(l.posterHeight, c.posterHeight);
        EXPECT_DOUBLE_EQ(l.posterWidth, c.posterWidth);
        EXPECT_EQ(l.peopleBelow, c.next);
        EXPECT_EQ(l.peopleInInfoHeader, !c.next);
    }
}

TEST(TitlePhoneLayoutTest, CompactLayoutAndTheTournamentCards) {
    CompactInfoInput in;
    in.width = 1000;
    in.height = 760;
    in.titleLayoutSize = QSizeF(1000, 800);
    in.peopleAvailable = true;
    const CompactInfoLayout roomy = compactInfoLayoutFor(in);
    EXPECT_DOUBLE_EQ(roomy.w, 968);
    EXPECT_NEAR(roomy.g, 571.2, 1e-9);
    EXPECT_TRUE(roomy.roomy);
    EXPECT_FALSE(roomy.peopleBesideByShape);  // wider than tall
    EXPECT_TRUE(roomy.peopleInInfoColumn);
    EXPECT_TRUE(roomy.listStatusInInfoColumn);

    struct Case {
        bool mayLoad;
        TournamentCardsLoad cards;
        bool inColumn;
    };
    for (const Case& c : {Case{true, TournamentCardsLoad::Pending, false}, Case{true, TournamentCardsLoad::WithCards, false},
                          Case{true, TournamentCardsLoad::Empty, true}, Case{false, TournamentCardsLoad::Pending, true}}) {
        const CompactTopPart top = compactTopPartFor(roomy, c.mayLoad, c.cards);
        EXPECT_EQ(top.listStatusInInfoColumn, c.inColumn);
        EXPECT_EQ(top.peopleInInfoColumn, c.inColumn);
    }

    // Narrow and tall: people beside the poster by shape, the list card under it.
    in.width = 500;
    in.height = 800;
    in.titleLayoutSize = QSizeF(500, 900);
    const CompactInfoLayout narrow = compactInfoLayoutFor(in);
    EXPECT_FALSE(narrow.roomy);
    EXPECT_TRUE(narrow.peopleBesideByShape);
    EXPECT_FALSE(narrow.listStatusInInfoColumn);
    EXPECT_DOUBLE_EQ(narrow.peopleNeed, 396);
    // A short tab never gets them, whatever its width.
    in.height = 559;
    EXPECT_FALSE(compactInfoLayoutFor(in).peopleInInfoColumn);
    in.height = kNaN;
    EXPECT_FALSE(compactInfoLayoutFor(in).peopleInInfoColumn);

    // Unbounded: the layout size's.
    in.width = kInf;
    in.height = kInf;
    in.titleLayoutSize = QSizeF(1000, 800);
    EXPECT_TRUE(compactInfoLayoutFor(in).roomy);

    // What the people need beside the poster.
    in.width = 1000;
    in.nextReleaseKnown = true;
    in.hasCategories = true;
    in.hasFranchise = true;
    in.showCharacters = in.showScreenshots = in.hasCharacters = in.hasScreenshots = true;
    EXPECT_DOUBLE_EQ(compactInfoLayoutFor(in).peopleNeed, 480 + 70 + 50 + 14);
    in.width = 500;
    EXPECT_DOUBLE_EQ(compactInfoLayoutFor(in).peopleNeed, 396 + 50 + 14);
}

TEST(TitlePhoneLayoutTest, HeaderPosterAndHeight) {
    struct Case {
        double w, screenW, screenH, k;
        bool allowTaxonomy, countdown, people, themes, genres, film;
        double fraction, posterWidth, height;
        bool taxonomyInHeader;
    };
    const Case cases[] = {
        // W 300 at 1.6: fraction 0.45 and 0.15 × W more.
        {300, 300, 640, 1.6, false, false, false, true, true, false, 0.45, 135, 202.5 + 72 + 45, false},
        {300, 300, 640, 1.0, false, false, false, false, false, false, 0.5, 150, 225, false},
        {340, 340, 700, 1.0, false, false, false, false, false, false, 0.47, 159.8, 239.7, false},
        {400, 400, 800, 1.0, false, false, false, false, false, false, 0.48, 192, 288, false},
        {1000, 1000, 1400, 1.0, false, false, false, false, false, false, 0.48, 240, 360, false},
        {200, 200, 600, 1.0, false, false, false, false, false, false, 0.5, 116, 174, false},
        // Unbounded: the screen's width, else 360.
        {kInf, 390, 844, 1.0, false, false, false, false, false, false, 0.48, 187.2, 280.8, false},
        {kNaN, 0, 0, 1.0, false, false, false, false, false, false, 0.48, 172.8, 259.2, false},
        // Landscape: 24 %, 145..230, never the taxonomy.
        {900, 900, 400, 1.0, true, false, false, true, true, false, 0.24, 216, 324, false},
        {300, 900, 400, 1.0, true, false, false, true, true, false, 0.24, 145, 217.5, false},
        {2000, 2000, 900, 1.0, true, false, false, true, true, false, 0.24, 230, 345, false},
        // A film with both strips at 1.8: 120 more, and 12 for the strips.
        {400, 400, 800, 1.8, true, false, false, true, true, true, 0.48, 192, 288 + 96 + 12 + 120, true},
        {400, 400, 800, 1.8, true, false, false, false, true, true, 0.48, 192, 288 + 96 + 12 + 64, true},
        // Narrow with one strip: (k − 1) × 40.
        {300, 300, 640, 1.6, true, false, false, false, true, false, 0.45, 135, 202.5 + 72 + 45 + 12 + 24, true},
        // A countdown or people keep the strips out.
        {400, 400, 800, 1.0, true, true, false, true, true, false, 0.48, 192, 288, false},
        {400, 400, 800, 1.0, true, false, true, true, true, false, 0.48, 192, 288, false},
        // A text scale beyond 1.8 or not a number.
        {400, 400, 800, 3.0, false, false, false, false, false, false, 0.48, 192, 288 + 96, false},
        {400, 400, 800, kNaN, false, false, false, false, false, false, 0.48, 192, 288, false},
    };
    for (const Case& c : cases) {
        MobileHeaderInput in;
        in.width = c.w;
        in.screenWidth = c.screenW;
        in.screenHeight = c.screenH;
        in.textScale = c.k;
        in.allowTaxonomyInHeader = c.allowTaxonomy;
        in.showCountdown = c.countdown;
        in.hasPeopleSection = c.people;
        in.hasThemes = c.themes;
        in.hasGenres = c.genres;
        in.film = c.film;
        const MobileHeaderLayout l = mobileHeaderLayoutFor(in);
        SCOPED_TRACE(::testing::Message() << "W " << c.w << " k " << c.k);
        EXPECT_DOUBLE_EQ(l.posterFraction, c.fraction);
        EXPECT_NEAR(l.posterWidth, c.posterWidth, 1e-9);
        EXPECT_NEAR(l.posterHeight, 1.5 * c.posterWidth, 1e-9);
        EXPECT_NEAR(l.headerHeight, c.height, 1e-9);
        EXPECT_EQ(l.taxonomyInHeader, c.taxonomyInHeader);
    }
}

TEST(TitlePhoneLayoutTest, HeaderColumnSlots) {
    struct Case {
        double maxHeight, maxWidth, k, people, countdown;
    };
    const Case cases[] = {
        {300, 160, 1.0, 105, 111},
        {100, 160, 1.0, 90, 100},
        {100, 200, 1.0, 90, 110},
        {100, 300, 1.0, 90, 78},
        {400, 300, 1.0, 118, 128},
        {500, 300, 1.5, 118, 150},
        {kInf, 300, 1.0, 118, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.maxHeight << " " << c.maxWidth << " " << c.k);
        EXPECT_DOUBLE_EQ(headerPeopleTopHeight(c.maxHeight, c.k), c.people);
        EXPECT_DOUBLE_EQ(headerCountdownTopHeight(c.maxHeight, c.maxWidth, c.k), c.countdown);
    }
    EXPECT_DOUBLE_EQ(headerTaxonomyStripFor(391, 1.0).height, 56);
    EXPECT_DOUBLE_EQ(headerTaxonomyStripFor(390, 1.0).height, 54);
    EXPECT_DOUBLE_EQ(headerTaxonomyStripFor(390, 1.4).height, 54 + 14);
    EXPECT_DOUBLE_EQ(headerTaxonomyStripFor(390, 1.0).gap, 5);
    EXPECT_TRUE(metadataCardCompact(390));
    EXPECT_FALSE(metadataCardCompact(391));
}

TEST(TitlePhoneLayoutTest, ActionsBarScoreStatusAndHeight) {
    struct Case {
        std::optional<double> rating;
        std::optional<double> shown;
        const char* colour;
    };
    const Case cases[] = {
        {10.4, 10.0, "#43C77B"}, {7.46, 7.46, "#F2C94C"}, {8.0, 8.0, "#43C77B"}, {5.99, 5.99, "#FF963D"},
        {3.0, 3.0, "#FF963D"},   {2.9, 2.9, "#FF5C6C"},   {0.0, std::nullopt, ""}, {-1.0, std::nullopt, ""},
        {std::nullopt, std::nullopt, ""}, {kNaN, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const std::optional<double> shown = shownTitleScore(c.rating);
        EXPECT_EQ(shown, c.shown) << c.rating.value_or(-99);
        if (shown) EXPECT_EQ(titleScoreColor(*shown), QString::fromLatin1(c.colour));
    }
    EXPECT_EQ(QString::number(*shownTitleScore(7.46), 'f', 1), "7.5");
    EXPECT_DOUBLE_EQ(actionsBarHeight(2.0), 58 + 28 * 0.6);
    EXPECT_DOUBLE_EQ(actionsBarHeight(1.3), 58 + 28 * 0.3);
    EXPECT_DOUBLE_EQ(actionsBarHeight(0.5), 58);

    EXPECT_EQ(actionsBarStatusLabel(6, QStringLiteral("Что угодно")), "Смотрю");
    EXPECT_EQ(actionsBarStatusLabel(0, QStringLiteral("Не в списке")), "Добавить");
    EXPECT_EQ(actionsBarSubLabel(0), "В список");
    EXPECT_EQ(actionsBarSubLabel(1), "В списках");
    EXPECT_EQ(actionsBarStatusLabel(9, QStringLiteral("  Свой  ")), "Свой");
    EXPECT_EQ(actionsBarStatusLabel(9, QStringLiteral("  ")), "Добавить");
}

TEST(TitlePhoneLayoutTest, CharacterAvatarAndTwoLineNames) {
    const CharacterAvatarSize tile = characterAvatarSizeFor(120, 200, false);
    EXPECT_NEAR(tile.diameter, 56.4, 1e-9);
    EXPECT_DOUBLE_EQ(tile.ring, 7);
    EXPECT_DOUBLE_EQ(characterAvatarSizeFor(300, 60, true).diameter, 38);
    EXPECT_DOUBLE_EQ(characterAvatarSizeFor(300, 100, true).diameter, 44);
    EXPECT_DOUBLE_EQ(characterAvatarSizeFor(kInf, 60, false).diameter, 38);
    EXPECT_DOUBLE_EQ(characterAvatarSizeFor(kInf, 200, false).diameter, 58);
    EXPECT_DOUBLE_EQ(characterAvatarSizeFor(kNaN, 60, false).ring, 6);

    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case& c : {Case{"Монки Д. Луффи", "Монки\nД. Луффи"}, Case{"  Наруто ", "Наруто"},
                          Case{"Эрен \t  Йегер", "Эрен\nЙегер"}, Case{"", ""}}) {
        EXPECT_EQ(splitNameInTwoLines(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    }
}

TEST(TitlePhoneLayoutTest, FavoriteBadgeEnabledAndLabel) {
    struct Case {
        bool favorite, busy, locked, hasToggle;
        bool enabled;
        const char* label;
    };
    const Case cases[] = {
        // A favourite can always be removed, locked or not.
        {true, false, true, true, true, "Убрать персонажа из избранного"},
        {false, false, true, true, false, "Недоступно для текущего уровня"},
        {false, false, false, true, true, "Добавить персонажа в избранное"},
        // Busy or without a toggle: no tap, whatever the rest.
        {true, true, false, true, false, "Убрать персонажа из избранного"},
        {false, false, false, false, false, "Добавить персонажа в избранное"},
    };
    for (const Case& c : cases) {
        const FavoriteBadgeLook look = favoriteBadgeLookFor(c.favorite, c.busy, c.locked, true, c.hasToggle);
        SCOPED_TRACE(c.label);
        EXPECT_EQ(look.enabled, c.enabled);
        EXPECT_EQ(look.label, QString::fromUtf8(c.label));
    }
    EXPECT_DOUBLE_EQ(favoriteBadgeLookFor(false, false, false, true, true).size, 22);
    EXPECT_DOUBLE_EQ(favoriteBadgeLookFor(false, false, false, false, true).iconSize, 14);
}

// Label widths as the test says, so every fit is exact.
class ChipFitTest : public ::testing::Test {
protected:
    TaxonomyChipFit fit(QStringList labels, double width, bool compact = false) {
        return fitTaxonomyChips(labels, width, compact, [this](const QString& label) { return widths.value(label, 10); });
    }
    QHash<QString, double> widths{{"a", 28}, {"b", 28}, {"c", 28}, {"long", 180}, {"+12", 40}, {"huge", 80}};
};

TEST_F(ChipFitTest, AllChipsWithinTheTolerance) {
    EXPECT_EQ(fit({"a", "b"}, 100).widths, (QList<double>{48, 48}));
    EXPECT_EQ(fit({"a", "b"}, 99.5).hidden, 0);
    const TaxonomyChipFit dropped = fit({"a", "b"}, 99.4);
    EXPECT_EQ(dropped.widths, (QList<double>{48}));
    EXPECT_EQ(dropped.hidden, 1);
    EXPECT_DOUBLE_EQ(dropped.moreWidth, 34);  // "+1" measures 10: 30, at least 34
    EXPECT_EQ(fit({"a", "b", "c"}, kInf).hidden, 0);
    EXPECT_EQ(fit({}, 200), TaxonomyChipFit{});
}

TEST_F(ChipFitTest, MoreChipWidthAndNarrowing) {
    // Twelve hidden: "+12" measures 40, kept at 54.
    QStringList many{"a"};
    for (int i = 0; i < 12; ++i) many << QStringLiteral("long");
    const TaxonomyChipFit wide = fit(many, 120);
    EXPECT_EQ(wide.hidden, 12);
    EXPECT_DOUBLE_EQ(wide.moreWidth, 54);
    EXPECT_EQ(wide.widths, (QList<double>{48}));

    // Visible chips narrow to 0.62 × W before one more is dropped.
    const TaxonomyChipFit capped = fit({"long", "long"}, 250);
    EXPECT_EQ(capped.widths, (QList<double>{155}));
    EXPECT_EQ(capped.hidden, 1);
}

TEST_F(ChipFitTest, LastResortAndSingleChips) {
    // At 80 nothing fits: the first chip shrinks to W − more − gap, at least 42.
    const TaxonomyChipFit last = fit({"huge", "huge", "huge"}, 80);
    EXPECT_EQ(last.widths, (QList<double>{42}));
    EXPECT_EQ(last.hidden, 2);
    EXPECT_DOUBLE_EQ(last.moreWidth, 34);

    struct Case {
        double label;
        double width;
        bool compact;
        double chip;
    };
    for (const Case& c : {Case{300, 200, false, 200}, Case{10, 200, true, 42}, Case{30.2, 200, false, 49},
                          Case{30.2, 200, true, 43}, Case{300, kInf, true, 312}}) {
        widths[QStringLiteral("x")] = c.label;
        const TaxonomyChipFit one = fit({"x"}, c.width, c.compact);
        EXPECT_TRUE(one.single);
        EXPECT_EQ(one.hidden, 0);
        EXPECT_EQ(one.widths, (QList<double>{c.chip})) << c.label;
    }
}

AnimeDetails franchiseTitle(QStringList titles, QString type = {}, QString current = {}, QString year = {},
                            int episodes = 0) {
    AnimeDetails::Fields f;
    f.id = 9107;
    if (!type.isEmpty()) f.type = type;
    if (!current.isEmpty()) f.currentEpisodeLabel = current;
    if (!year.isEmpty()) f.year = year;
    for (int i = 0; i < episodes; ++i) f.episodes.append({QStringLiteral("%1 серия").arg(i + 1), QStringLiteral("x")});
    for (const QString& t : titles) {
        FranchiseEntry e;
        const QStringList parts = t.split(QLatin1Char('|'));
        e.title = parts[0];
        if (parts.size() > 1) e.details = parts[1];
        if (parts.size() > 2) e.postId = parts[2].toLongLong();
        if (parts.size() > 3) e.year = parts[3];
        f.chronology << e;
    }
    return AnimeDetails(f);
}

TEST(WatchOrderSummaryTest, SeasonsEpisodesAndYears) {
    struct Case {
        AnimeDetails title;
        const char* summary;
    };
    const Case cases[] = {
        {franchiseTitle({"Атака титанов", "Атака титанов 2 сезон", "Атака титанов 3 сезон"}), "2 сезона"},
        {franchiseTitle({"Ветер", "Ветер 2 сезон", "Ветер|2 СЕЗОН"}), "1 сезон"},
        {franchiseTitle({"Ветер", "  "}), "1 сезон"},
        // «эп.» is no episode word here; «24 серия» is.
        {franchiseTitle({"Ветер 1 сезон|— ТВ, 2019", "Ветер 2 сезон|— ТВ, 2021", "Ветер 3 сезон|— ТВ, 2023"},
                        QStringLiteral("ТВ (24 эп.)"), QStringLiteral("24 серия")),
         "3 сезона  ·  24 эпизода  ·  2019–2023"},
        {franchiseTitle({"Ветер"}, QStringLiteral("ТВ (24 эп.)")), "1 сезон"},
        // The episode list wins when longer.
        {franchiseTitle({"Ветер"}, {}, QStringLiteral("12 серия"), {}, 30), "1 сезон  ·  30 эпизодов"},
        // The title's own entry names the count.
        {franchiseTitle({"Ветер|ТВ (13 эпизодов)|9107", "Другое|100 серий|5"}, QStringLiteral("ТВ (24 эп.)")),
         "1 сезон  ·  13 эпизодов"},
        // The title's year alone, whatever the entries span.
        {franchiseTitle({"Ветер|2013", "Ветер 2 сезон|2023"}, {}, {}, QStringLiteral("2016")), "1 сезон  ·  2016"},
        {franchiseTitle({"Ветер|||2013", "Ветер 12019 сезон 2|20234"}), "1 сезон  ·  2013"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(watchOrderSummary(c.title), QString::fromUtf8(c.summary));
    }
}

TEST(WatchOrderSummaryTest, EpisodeCountsAndYears) {
    EXPECT_EQ(maxEpisodeCountIn({std::nullopt, QStringLiteral(" "), QStringLiteral("0 серий"),
                                 QStringLiteral("12 серий и 24 episodes"), QStringLiteral("99 серий")}),
              std::optional<int>(24));
    EXPECT_EQ(maxEpisodeCountIn({QStringLiteral("ТВ (24 эп.)")}), std::nullopt);
    std::set<int> years;
    collectYears(QStringLiteral("1999, 2100, 12019, 2024"), years);
    collectYears(std::nullopt, years);
    EXPECT_EQ(years, (std::set<int>{1999, 2024}));
}

}  // namespace title_info_phone_test
}  // namespace quorvinel

namespace quorvinel {
namespace title_info_phone_test {

TEST(TitlePhoneLayoutTest, CommentsSheetRuleAndTitle) {
    EXPECT_TRUE(commentsSheetMayOpen(true, true, true));
    EXPECT_FALSE(commentsSheetMayOpen(false, true, true));
    EXPECT_FALSE(commentsSheetMayOpen(true, false, true));
    EXPECT_FALSE(commentsSheetMayOpen(true, true, false));
    EXPECT_EQ(commentsSheetTitle(std::nullopt), "Комментарии");
    EXPECT_EQ(commentsSheetTitle(0), "Комментарии (0)");
    EXPECT_EQ(commentsSheetTitle(12), "Комментарии (12)");
}

}  // namespace title_info_phone_test
}  // namespace quorvinel
