#include "core/titles/anime_details.h"
#include "core/titles/episode_semantics.h"

#include "core/texts/translate.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using Kind = EpisodeSemanticKind;

AnimeDetails withEpisodes(std::initializer_list<const char16_t*> titles) {
    AnimeDetails::Fields f;
    f.id = 1;
    int n = 0;
    for (const char16_t* title : titles) {
        f.episodes.append({QString::fromUtf16(title), QStringLiteral("https://cdn.example.invalid/%1.m3u8").arg(n++)});
    }
    return AnimeDetails(std::move(f));
}

TEST(EpisodeLabelTest, ClassifiesByTheFirstRuleThatApplies) {
    struct Case {
        const char16_t* title;
        int index;
        Kind kind;
        const char16_t* label;
        QStringList numberTexts;
        std::optional<int> number;
        std::optional<int> second;
        std::optional<int> rangeEnd;
    };
    const std::optional<int> none;
    const Case cases[] = {
        {u"1-12", 0, Kind::RegularRange, u"1-12",
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}, 1, 12, 12},
        {u"01 \u2013 03", 0, Kind::RegularRange, u"1-3", {"1", "2", "3"}, 1, 3, 3},
        // More than 500 apart: not a range, the first number is the episode.
        {u"1-600", 0, Kind::RegularSingle, u"1", {"1"}, 1, none, none},
        {u"Серия 1-600", 0, Kind::RegularSingle, u"1", {"1"}, 1, none, none},
        {u"12-1", 0, Kind::RegularSubEpisode, u"12-1", {"12-1"}, 12, 1, none},
        {u"5 - 5", 0, Kind::RegularSingle, u"5", {"5"}, 5, none, none},
        {u"12,5", 0, Kind::RegularDecimal, u"12.5", {"12.5"}, 12, 5, none},
        {u"12.5", 0, Kind::RegularDecimal, u"12.5", {"12.5"}, 12, 5, none},
        {u"Фильм 2", 0, Kind::Film, u"Фильм-2", {}, 2, none, none},
        {u"Фильм", 0, Kind::Film, u"Фильм", {}, none, none, none},
        {u"Полнометражный фильм", 0, Kind::Film, u"Фильм", {}, none, none, none},
        {u"Movie 3", 0, Kind::Film, u"Фильм-3", {}, 3, none, none},
        {u"OVA-2", 0, Kind::Ova, u"OVA-2", {}, 2, none, none},
        {u"ova", 0, Kind::Ova, u"OVA", {}, none, none, none},
        // Not the whole word "ova": the digit is the episode.
        {u"ova2", 0, Kind::RegularSingle, u"2", {"2"}, 2, none, none},
        {u"ONA 4", 0, Kind::Ona, u"ONA-4", {}, 4, none, none},
        {u"Special 3", 0, Kind::Special, u"SP-3", {}, 3, none, none},
        {u"Специальный выпуск", 0, Kind::Special, u"SP", {}, none, none, none},
        {u"Тизер", 7, Kind::Trailer, u"Тизер", {}, none, none, none},
        {u"Трейлер серии 2", 0, Kind::Trailer, u"Трейлер серии 2", {}, none, none, none},
        {u"&quot;PV&quot;", 0, Kind::Trailer, u"\"PV\"", {}, none, none, none},
        {u"Серия 05", 0, Kind::RegularSingle, u"5", {"5"}, 5, none, none},
        {u"05 серия", 0, Kind::RegularSingle, u"5", {"5"}, 5, none, none},
        {u"ep. 5", 0, Kind::RegularSingle, u"5", {"5"}, 5, none, none},
        {u"Episode 5", 0, Kind::RegularSingle, u"5", {"5"}, 5, none, none},
        {u"0", 0, Kind::RegularSingle, u"0", {"0"}, 0, none, none},
        {u"Серия", 3, Kind::Unknown, u"4", {"4"}, 4, none, none},
        {u"", 4, Kind::Unknown, u"5", {"5"}, 5, none, none},
        {u"", -1, Kind::Unknown, u"0", {"0"}, 0, none, none},
    };
    for (const Case& c : cases) {
        const QString title = QString::fromUtf16(c.title);
        const EpisodeSemantics s = classifyEpisodeLabel({title, QString()}, c.index);
        SCOPED_TRACE(title.toStdString());
        EXPECT_EQ(s.kind, c.kind);
        EXPECT_EQ(s.label, QString::fromUtf16(c.label));
        EXPECT_EQ(s.numberTexts, c.numberTexts);
        EXPECT_EQ(s.number, c.number);
        EXPECT_EQ(s.secondNumber, c.second);
        EXPECT_EQ(s.rangeEnd, c.rangeEnd);
    }
}

TEST(EpisodeLabelTest, FilmAndTrailerLabelsAreTranslated) {
    setAppLanguageSource([] { return QStringLiteral("en"); });
    EXPECT_EQ(classifyEpisodeLabel({QStringLiteral("Фильм 2"), {}}, 0).label, "Movie 2");
    EXPECT_EQ(classifyEpisodeLabel({QStringLiteral("OVA 2"), {}}, 0).label, "OVA-2");  // never translated
    setAppLanguageSource({});
}

TEST(EpisodeLabelTest, HelpersOfTheClassifier) {
    EXPECT_EQ(episodeLabelWords(QStringLiteral("«Фильм» №2: Начало!")), "фильм 2 начало");
    EXPECT_EQ(episodeLabelNumberText(QStringLiteral("«OVA-2» (ep. 1,5)")), "ova-2 ep. 1,5");
    EXPECT_TRUE(containsWholeWord(QStringLiteral("специальный выпуск 2"), QStringLiteral(" Специальный выпуск ")));
    EXPECT_FALSE(containsWholeWord(QStringLiteral("ova2"), QStringLiteral("ova")));
    EXPECT_FALSE(containsWholeWord(QString(), QStringLiteral("ova")));
    EXPECT_EQ(numberNearKeyword(QStringLiteral("2 ova"), QStringLiteral("ova")), 2);
    EXPECT_EQ(numberNearKeyword(QStringLiteral("ova 0"), QStringLiteral("ova")), std::nullopt);
    EXPECT_EQ(numberNearKeyword(QStringLiteral("ova 12345"), QStringLiteral("ova")), std::nullopt);
}

TEST(EpisodeLabelTest, EntityDecodingStopsAfterThreePasses) {
    const struct {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"&amp;amp;quot;", u"\""},
        {u"&amp;amp;amp;amp;", u"&amp;"},
        {u"&amp;lt;b&amp;gt;", u"<b>"},  // "&lt;" comes after "&amp;" within a pass
        {u"&#91;video=x&#93;&#124;&apos;&#39;&#34;&nbsp;", u"[video=x]|''\" "},
        {u"&hellip; &mdash;", u"&hellip; &mdash;"},  // not this decoder's entities
        {u"", u""},
    };
    for (const auto& c : cases) EXPECT_EQ(decodeHtmlEntities(QString::fromUtf16(c.in)), QString::fromUtf16(c.out));
}

TEST(EpisodeLabelTest, VideoEmbedAddress) {
    const struct {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"[video=/uploads/p/1.mp4||Серия 1]", u"/uploads/p/1.mp4"},
        {u"[video=/uploads/p/1.mp4]", u"/uploads/p/1.mp4"},
        {u"&quot;https://cdn.example.invalid/v.mp4&quot;", u"https://cdn.example.invalid/v.mp4"},
        {u"player video=//cdn.example.invalid/a]tail", u"//cdn.example.invalid/a"},
        {u"  https://cdn.example.invalid/plain.m3u8  ", u"https://cdn.example.invalid/plain.m3u8"},
        {u"   ", u""},
    };
    for (const auto& c : cases) EXPECT_EQ(extractVideoEmbedUrl(QString::fromUtf16(c.in)), QString::fromUtf16(c.out));
}

TEST(EpisodeLabelTest, ReadingsAreRememberedLeastRecentlyUsedFirstOut) {
    EpisodeSemanticsCache::clearForTesting();
    for (int i = 0; i < EpisodeSemanticsCache::kCapacity; ++i) {
        AnimeDetails::episodeSemanticsAt({QStringLiteral("Серия %1").arg(i), {}}, 0);
    }
    EXPECT_EQ(EpisodeSemanticsCache::size(), 12000);
    // A hit makes the oldest entry the most recent; the next miss evicts the second oldest.
    EXPECT_EQ(AnimeDetails::episodeSemanticsAt({QStringLiteral("Серия 0"), {}}, 0).number, 0);
    AnimeDetails::episodeSemanticsAt({QStringLiteral("Серия 0"), {}}, 1);  // same title, other index: a new key
    EXPECT_EQ(EpisodeSemanticsCache::size(), 12000);
    EXPECT_TRUE(EpisodeSemanticsCache::contains(QStringLiteral("Серия 0"), 0));
    EXPECT_TRUE(EpisodeSemanticsCache::contains(QStringLiteral("Серия 0"), 1));
    EXPECT_FALSE(EpisodeSemanticsCache::contains(QStringLiteral("Серия 1"), 0));
    EXPECT_TRUE(EpisodeSemanticsCache::contains(QStringLiteral("Серия 2"), 0));
    EpisodeSemanticsCache::clearForTesting();
}

TEST(EpisodeLabelTest, EpisodeNumbersByKind) {
    const struct {
        const char16_t* title;
        int index;
        QList<int> numbers;
    } cases[] = {
        {u"1-3", 0, {1, 2, 3}}, {u"Серия 7", 0, {7}},  {u"Серия", 2, {3}},   {u"12.5", 0, {12}},
        {u"0.5", 4, {5}},       {u"3-1", 0, {3}},      {u"Фильм 2", 0, {0}}, {u"Трейлер", 0, {0}},
        {u"SP", 0, {0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnimeDetails::episodeNumbersAt({QString::fromUtf16(c.title), {}}, c.index), c.numbers)
            << QString::fromUtf16(c.title).toStdString();
    }
}

TEST(EpisodeLabelTest, FindsTheEpisodeARecentEntryPointsAt) {
    const AnimeDetails anime = withEpisodes({u"Вступление", u"2-4", u"Серия 3", u"Серия 5"});
    EXPECT_EQ(anime.indexOfEpisode({3, QString(), 0}), 3);
    // A stale array index: the title decides, whatever its position and case.
    EXPECT_EQ(anime.indexOfEpisode({40, QStringLiteral("  СЕРИЯ 3 "), 0}), 2);
    EXPECT_EQ(anime.resolveEpisodeIndex(40, QStringLiteral("серия 3"), 0), 2);
    // No title match: the first episode whose numbers cover the number.
    EXPECT_EQ(anime.indexOfEpisode({std::nullopt, QStringLiteral("нет такой"), 3}), 1);
    EXPECT_EQ(anime.resolveEpisodeIndex(std::nullopt, QString(), 3), 1);
    EXPECT_EQ(anime.indexOfEpisode({std::nullopt, QString(), 1}), 0);  // "Вступление" stands for 1
    EXPECT_EQ(anime.resolveEpisodeIndex(std::nullopt, QString(), 5), 3);
    EXPECT_EQ(anime.episodeIndexForNumber(4), 1);
    // Covered by nothing and no valid index: 0.
    EXPECT_EQ(anime.indexOfEpisode({std::nullopt, QString(), 9}), 0);
    EXPECT_EQ(anime.resolveEpisodeIndex(std::nullopt, QString(), 9), 0);

    // Covered by nothing but a valid index: the number itself.
    const AnimeDetails films = withEpisodes({u"Фильм", u"OVA"});
    EXPECT_EQ(films.indexOfEpisode({std::nullopt, QString(), 1}), 1);
    EXPECT_EQ(films.resolveEpisodeIndex(std::nullopt, QString(), 1), 1);
    EXPECT_EQ(AnimeDetails().indexOfEpisode({0, QStringLiteral("x"), 0}), 0);
}

TEST(EpisodeLabelTest, RecordedEpisodeNumber) {
    const AnimeDetails anime = withEpisodes({u"Фильм", u"2-4", u"Серия 5"});
    EXPECT_EQ(recordedEpisodeNumber(anime, 0, 7), 7);  // a film has no number above 0
    EXPECT_EQ(recordedEpisodeNumber(anime, 1, 0), 2);
    EXPECT_EQ(recordedEpisodeNumber(anime, 2, 0), 5);
    EXPECT_EQ(recordedEpisodeNumber(anime, 9, -3), 0);
    EXPECT_EQ(recordedEpisodeNumber(anime, -1, 4), 4);
}

TEST(EpisodeLabelTest, DistinctNumberTextCounters) {
    const AnimeDetails anime = withEpisodes({u"1", u"1-3", u"3", u"12.5", u"Фильм"});
    EXPECT_EQ(anime.episodeNumberTextCount(), 4);
    EXPECT_EQ(anime.episodeNumberTextCountThrough(0), 1);
    EXPECT_EQ(anime.episodeNumberTextCountThrough(1), 3);
    EXPECT_EQ(anime.episodeNumberTextCountThrough(2), 3);
    EXPECT_EQ(anime.episodeNumberTextCountThrough(3), 4);
    EXPECT_EQ(anime.episodeNumberTextCountThrough(4), 4);
    EXPECT_EQ(AnimeDetails().episodeNumberTextCount(), 0);
}

}  // namespace
}  // namespace quorvinel
