#include "core/texts/translate.h"
#include "shell/watch/episode_list_model.h"
#include "shell/watch/watch_tab_layout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvinel::watch {
namespace {

using enums::AppFormFactor;

AnimeDetails titleWith(std::initializer_list<const char16_t*> titles) {
    AnimeDetails::Fields f;
    f.id = 77;
    int i = 0;
    for (const char16_t* title : titles) {
        f.episodes.append({QString::fromUtf16(title), QStringLiteral("https://video.example.invalid/%1.m3u8").arg(i++)});
    }
    return AnimeDetails(f);
}

AnimeDetails listTitle(int count) {
    AnimeDetails::Fields f;
    f.id = 78;
    for (int n = 1; n <= count; ++n) {
        f.episodes.append({QStringLiteral("%1 серия").arg(n), QStringLiteral("https://video.example.invalid/%1").arg(n)});
    }
    return AnimeDetails(f);
}

class EpisodeListModelTest : public ::testing::Test {
protected:
    void SetUp() override { setAppLanguageSource([] { return QStringLiteral("ru"); }); }
    void TearDown() override { setAppLanguageSource({}); }
};

TEST_F(EpisodeListModelTest, NormalisedSearchForms) {
    const struct {
        const char16_t* text;
        const char16_t* form;
    } cases[] = {
        {u"Серия 12 – 13", u"12-13"},
        {u"12-13", u"12-13"},
        {u"12 — 13 серии", u"12-13серии"},  // "серии" is not one of the dropped words
        {u"  Episode 5 ", u"5"},
        {u"EP 7", u"7"},
        {u"step 7", u"step7"},       // "ep" inside a word stays
        {u"серия12", u"серия12"},    // a digit beside the word: not a whole word
        {u"Серія 4", u"4"},
        {u"12 , 5", u"12.5"},
        {u"«Финал»", u"финал"},
        {u"&quot;Финал&quot; &amp; титры", u"финал&титры"},
        {u"   ", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(normalizeEpisodeSearchText(QString::fromUtf16(c.text)), QString::fromUtf16(c.form));
    }
}

TEST_F(EpisodeListModelTest, SearchMatchesNumbersLabelsAndTitles) {
    const EpisodeListModel model(titleWith({u"7 серия", u"17 серия", u"70 серия", u"8 серия", u"12-13", u"Фильм",
                                            u"Финал"}));
    const struct {
        const char* query;
        QList<int> visible;
    } cases[] = {
        {"7", {0, 1, 2, 6}},    // numbers containing 7; "Финал" at index 6 stands for episode 7
        {"13", {4}},            // one of the range's numbers
        {"12", {4}},
        {"", {0, 1, 2, 3, 4, 5, 6}},
        {"  ", {0, 1, 2, 3, 4, 5, 6}},
        {"99", {}},
        {"финал", {6}},         // the title's label form
        {"123456789012345678901234567890", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(model.visibleEpisodeOrder(QString::fromUtf8(c.query)), c.visible);
    }
    EXPECT_FALSE(model.matchesEpisodeSearch(-1, QStringLiteral("7")));
    EXPECT_FALSE(model.matchesEpisodeSearch(7, QString()));
    EXPECT_TRUE(model.matchesEpisodeSearch(6, QString()));

    // "1" over twelve plain episodes: 1, 10, 11 and 12.
    EXPECT_EQ(EpisodeListModel(listTitle(12)).visibleEpisodeOrder(QStringLiteral("1")), (QList<int>{0, 9, 10, 11}));
}

TEST_F(EpisodeListModelTest, ShortLabelsAndLabelsWithTitles) {
    const EpisodeListModel model(titleWith({u"12 серия", u"Серия 12", u"Финал", u"12-13", u"1-600", u"Фильм",
                                            u"Том &amp; Джерри", u"5"}));
    EXPECT_EQ(model.episodeShortLabelOf(0), "12");
    EXPECT_EQ(model.episodeShortLabelOf(3), "12-13");
    EXPECT_EQ(model.episodeShortLabelOf(4), "1");  // over 500 apart: not a range
    EXPECT_EQ(model.episodeShortLabelOf(5), "Фильм");
    EXPECT_EQ(model.episodeShortLabelOf(99), "");

    const struct {
        int index;
        const char16_t* label;
    } cases[] = {
        {0, u"12 серия"},
        {1, u"12 серия"},
        {2, u"3 серия • Финал"},
        {3, u"12-13 серия"},
        {6, u"7 серия • Том & Джерри"},
        {7, u"5 серия"},
        {-1, u"Серия не выбрана"},
        {8, u"Серия не выбрана"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(model.episodeLabelWithTitle(c.index), QString::fromUtf16(c.label));
    }
    EXPECT_EQ(model.entryTitle(6), "Том & Джерри");
}

TEST_F(EpisodeListModelTest, WatchedCounterCountsDistinctEpisodes) {
    const AnimeDetails ranged = titleWith({u"1-3", u"3", u"Фильм"});
    EXPECT_EQ(ranged.distinctEpisodeCount(), 3);
    EXPECT_EQ(ranged.distinctEpisodeCountsUpTo(), (QList<int>{3, 3, 3}));
    EXPECT_EQ(ranged.watchedEpisodeCountUpTo(0), 3);
    EXPECT_EQ(ranged.watchedEpisodeCountUpTo(-1), 0);
    EXPECT_EQ(ranged.watchedEpisodeCountUpTo(40), 3);  // clamped to the list

    const AnimeDetails films = titleWith({u"Фильм", u"OVA", u"Special 2"});
    EXPECT_EQ(films.distinctEpisodeCount(), 0);
    EXPECT_EQ(films.watchedEpisodeCountUpTo(2), 0);
    EXPECT_TRUE(AnimeDetails().distinctEpisodeCountsUpTo().isEmpty());

    const AnimeDetails plain = listTitle(12);
    EXPECT_EQ(plain.distinctEpisodeCount(), 12);
    EXPECT_EQ(plain.watchedEpisodeCountUpTo(2), 3);
}

TEST_F(EpisodeListModelTest, BestMatchTriesLabelThenNumberThenFirstVisible) {
    const EpisodeListModel model(titleWith({u"Фильм", u"12 серия", u"12 серия (повтор)", u"199 серия", u"12-13"}));
    EXPECT_EQ(model.bestEpisodeSearchMatch(QStringLiteral("12")), 1);  // the label form; the first index wins
    EXPECT_EQ(model.bestEpisodeSearchMatch(QStringLiteral("13")), 4);
    EXPECT_EQ(model.bestEpisodeSearchMatch(QStringLiteral("0")), 0);   // no label "0": the film's number 0
    EXPECT_EQ(model.bestEpisodeSearchMatch(QStringLiteral("99")), 3);  // only the first visible entry
    EXPECT_EQ(model.bestEpisodeSearchMatch(QStringLiteral("  ")), std::nullopt);
    EXPECT_EQ(model.bestEpisodeSearchMatch(QStringLiteral("5")), std::nullopt);
    // Too long for a number: nothing, never a wrapped-round episode.
    EXPECT_EQ(model.bestEpisodeSearchMatch(QStringLiteral("4294967308")), std::nullopt);
    EXPECT_EQ(model.bestEpisodeSearchMatch(QString(30, u'1')), std::nullopt);
    EXPECT_EQ(model.indexByNumber().value(12), 1);
}

TEST_F(EpisodeListModelTest, OrdersIndicesAndInitialPosition) {
    EpisodeListModel model(listTitle(4));
    EXPECT_EQ(model.episodeOrder(), (QList<int>{0, 1, 2, 3}));
    model.setNewestFirst(true);
    EXPECT_EQ(model.episodeOrder(), (QList<int>{3, 2, 1, 0}));
    EXPECT_EQ(model.visibleEpisodeOrder(QStringLiteral("2")), (QList<int>{1}));
    EXPECT_EQ(model.episodeIndexOf(model.anime().episodes()[2]), 2);
    EXPECT_EQ(model.episodeIndexOf(AnimeEpisodeLink{QStringLiteral("x"), QStringLiteral("y")}), -1);
    EXPECT_EQ(model.episodeIndexOf(std::nullopt), -1);
    // The same record listed twice: the later place is the one it names.
    AnimeDetails::Fields twice;
    twice.episodes = {{QStringLiteral("1 серия"), QStringLiteral("a")}, {QStringLiteral("2 серия"), QStringLiteral("b")},
                      {QStringLiteral("1 серия"), QStringLiteral("a")}};
    const EpisodeListModel repeated{AnimeDetails(twice)};
    EXPECT_EQ(repeated.episodeIndexOf(repeated.anime().episodes()[0]), 2);
    EXPECT_EQ(repeated.episodeIndexOf(repeated.anime().episodes()[1]), 1);
    EXPECT_EQ(model.episodeNumberAt(3), 4);
    EXPECT_EQ(model.episodeNumberAt(4), std::nullopt);

    const struct {
        int current;
        QList<int> visible;
        int position;
    } cases[] = {{2, {3, 2, 1, 0}, 1}, {-1, {0, 1}, 0}, {5, {0, 1}, 0}, {1, {}, 0}, {0, {0}, 0}};
    for (const auto& c : cases) EXPECT_EQ(EpisodeListModel::initialEpisodeListIndex(c.current, c.visible), c.position);
}

TEST(WatchTabLayoutTest, ChoosesTheLayoutForScreenAndBox) {
    const struct {
        AppFormFactor formFactor;
        QSizeF screen;
        QSizeF box;
        WatchTabLayout layout;
        bool phoneLandscape;
    } cases[] = {
        {AppFormFactor::Phone, {390, 844}, {390, 700}, WatchTabLayout::Portrait, false},
        {AppFormFactor::Phone, {844, 390}, {844, 300}, WatchTabLayout::PhoneLandscape, true},
        {AppFormFactor::Phone, {1024, 600}, {1024, 500}, WatchTabLayout::Wide, false},
        {AppFormFactor::Tablet, {1024, 600}, {1024, 500}, WatchTabLayout::Wide, false},
        {AppFormFactor::Desktop, {1280, 820}, {1280, 700}, WatchTabLayout::Wide, false},
        {AppFormFactor::Desktop, {390, 844}, {390, 700}, WatchTabLayout::Portrait, false},
        {AppFormFactor::Phone, {390, 844}, {390, 559}, WatchTabLayout::Compact, false},
        {AppFormFactor::Phone, {390, 844}, {390, 560}, WatchTabLayout::Portrait, false},
        {AppFormFactor::Phone, {390, 844}, {339, 700}, WatchTabLayout::Compact, false},
        {AppFormFactor::Phone, {390, 844}, {340, 700}, WatchTabLayout::Portrait, false},
        {AppFormFactor::Phone, {860, 1000}, {860, 900}, WatchTabLayout::Portrait, false},  // wide but portrait
        // A size that is not a number counts as landscape, and a phone's is not wide.
        {AppFormFactor::Phone, {std::nan(""), 400}, {844, 300}, WatchTabLayout::PhoneLandscape, true},
        {AppFormFactor::Tablet, {std::nan(""), 400}, {844, 300}, WatchTabLayout::Compact, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2 in %3x%4")
                         .arg(c.screen.width()).arg(c.screen.height()).arg(c.box.width()).arg(c.box.height())
                         .toStdString());
        const WatchTabLayoutChoice choice = chooseWatchTabLayout({c.formFactor, c.screen, std::nullopt, c.box});
        EXPECT_EQ(choice.layout, c.layout);
        EXPECT_EQ(choice.phoneLandscape, c.phoneLandscape);
    }
    // The layout scope, not the screen, decides: a small landscape scope on
    // a large screen is a phone in landscape; a portrait scope is portrait.
    const auto scoped = chooseWatchTabLayout({AppFormFactor::Phone, {1280, 820}, QSizeF(700, 500), {700, 500}});
    EXPECT_EQ(scoped.layout, WatchTabLayout::PhoneLandscape);
    const auto upright = chooseWatchTabLayout({AppFormFactor::Phone, {1280, 820}, QSizeF(500, 700), {500, 700}});
    EXPECT_EQ(upright.layout, WatchTabLayout::Portrait);
    EXPECT_TRUE(upright.screenLandscape);

    EXPECT_TRUE(isCompactPhonePortrait({390, 844}));
    EXPECT_TRUE(isCompactPhonePortrait({600, 960}));
    EXPECT_FALSE(isCompactPhonePortrait({800, 1280}));
    EXPECT_FALSE(isCompactPhonePortrait({844, 390}));
    EXPECT_FALSE(isCompactPhonePortrait({400, 400})) << "a square screen is not narrower than high";
}

TEST(WatchTabLayoutTest, ListKeys) {
    EXPECT_EQ(episodeListKey(false, false, 3, 12), "episodes-inner-asc-portrait-inner-v3-12");
    EXPECT_EQ(episodeListKey(true, true, 0, 0), "episodes-inner-desc-landscape-inner-v0-0");
}

}  // namespace
}  // namespace quorvinel::watch
