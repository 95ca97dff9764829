#include "core/titles/anime_details.h"
#include "core/titles/site_post_episodes.h"
#include "core/titles/site_post_reader.h"

#include "core/errors.h"
#include "title_test_support.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using testing::kTestApiBase;
using testing::loadPostFixture;
using testing::localTime;

Json readerJson(const char* text) { return Json::parse(text); }

QStringList titlesOf(const QList<AnimeEpisodeLink>& episodes) {
    QStringList titles;
    for (const AnimeEpisodeLink& e : episodes) titles.append(e.title);
    return titles;
}

QList<AnimeEpisodeLink> links(std::initializer_list<const char16_t*> titles) {
    QList<AnimeEpisodeLink> list;
    for (const char16_t* t : titles) list.append({QString::fromUtf16(t), QStringLiteral("https://cdn.example.invalid/v")});
    return list;
}

QList<AnimeCategory> categoriesOf(const char* category) {
    QList<AnimeCategory> list;
    collectCategories(readerJson(category), [&](std::optional<qint64> id, const std::optional<QString>& name) {
        addCategory(list, id, name);
    });
    return list;
}

TEST(SitePostReaderTest, PostWithPackedExtraFields) {
    const AnimeDetails anime = AnimeDetails::fromSitePost(loadPostFixture("post_packed_fields.json"));
    EXPECT_EQ(anime.id(), 101);
    EXPECT_EQ(anime.title(), "Альфа");
    EXPECT_EQ(anime.poster(), kTestApiBase + "/uploads/posts/alpha-200x300.jpg");
    EXPECT_EQ(anime.genre(), "Драма, Комедия");
    EXPECT_EQ(anime.year(), "2019");
    EXPECT_EQ(anime.type(), "TV");
    // The trailer is gone; numbered episodes in order, the film after them; a
    // missing title is numbered by its place in the field.
    EXPECT_EQ(titlesOf(anime.episodes()), QStringList({"Серия 1", "Серия 3", "5 серия", "Фильм 2"}));
    EXPECT_EQ(anime.episodes()[0].link, "https://cdn.example.invalid/e1.mp4");
    ASSERT_EQ(anime.characters().size(), 2);
    EXPECT_EQ(anime.characters()[0], (AnimeCharacter{QStringLiteral("Рин"), kTestApiBase + "/uploads/p/rin.jpg"}));
    EXPECT_EQ(anime.characters()[1].name, "Без имени");
    ASSERT_EQ(anime.chronology().size(), 2);
    EXPECT_EQ(anime.chronology()[0].postId, 55);
    EXPECT_EQ(anime.chronology()[1].year, "2021");
    EXPECT_EQ(anime.categories(), (QList<AnimeCategory>{{12, QString()}, {15, QString()}}));
    EXPECT_EQ(anime.nextEpisodeAt(), QDateTime::fromSecsSinceEpoch(1709317800, Qt::LocalTime));
    EXPECT_EQ(anime.nextEpisodeLabel(), std::nullopt);
    EXPECT_EQ(anime.currentEpisodeLabel(), "3 серия");
    EXPECT_EQ(anime.badgeCode(), "ongoing");
    EXPECT_EQ(anime.alternativeTitles(), QStringList({"Alpha", "Альфа-2"}));
    EXPECT_EQ(anime.kodikUrl(), "https://kodik.example.invalid/serial/1/abc/720p");
    // The poster and the second size of the same picture are left out.
    EXPECT_EQ(anime.screenshots(), QStringList({kTestApiBase + "/uploads/s/a-300x200.jpg"}));
    EXPECT_EQ(anime.views(), 1234);
    EXPECT_EQ(anime.comments(), 7);
    EXPECT_EQ(anime.rating(), 8.5);
    EXPECT_EQ(anime.userRatingAverage(), std::nullopt);
    EXPECT_EQ(anime.createdAt(), localTime(2024, 3, 1, 18, 30));
    EXPECT_EQ(anime.updatedAt(), localTime(2024, 3, 5, 9, 0));
    EXPECT_EQ(anime.listDate(), std::nullopt);
    EXPECT_EQ(anime.fullStory(), "Описание [b]жирное[/b] <img src=\"/uploads/s/full1.jpg\">");
}

TEST(SitePostReaderTest, PostWithAMapOfExtraFields) {
    const AnimeDetails anime = AnimeDetails::fromSitePost(loadPostFixture("post_map_fields.json"));
    EXPECT_EQ(anime.id(), 15);
    EXPECT_EQ(anime.title(), "Наруто");
    EXPECT_EQ(anime.poster(), kTestApiBase + "/uploads/posters/naruto.webp");
    // "paluerfull" empty: the series map, its trailer left out, links as they stand.
    EXPECT_EQ(anime.episodes(), (QList<AnimeEpisodeLink>{{QStringLiteral("1 серия"), QStringLiteral("/v/1")}}));
    EXPECT_EQ(anime.kodikUrl(), std::nullopt);
    // The extra field wins over the post's badge even when it is no badge.
    EXPECT_EQ(anime.badgeCode(), std::nullopt);
    EXPECT_EQ(anime.nextEpisodeAt(), QDateTime::fromSecsSinceEpoch(1709317800, Qt::LocalTime));
    EXPECT_EQ(anime.nextEpisodeLabel(), "4 серия");
    EXPECT_EQ(anime.categories(), (QList<AnimeCategory>{{5, QStringLiteral("Экшен")}, {7, QStringLiteral("Драма")},
                                                        {9, QStringLiteral("Приключения")}}));
    EXPECT_EQ(anime.views(), 340);  // nested under "meta" → "stats"
    EXPECT_EQ(anime.rating(), 9.0);
    EXPECT_EQ(anime.createdAt(), localTime(2024, 3, 1, 18, 30));
    EXPECT_EQ(anime.updatedAt(), anime.createdAt());
    EXPECT_TRUE(anime.screenshots().isEmpty());
    EXPECT_TRUE(anime.chronology().isEmpty());
}

TEST(SitePostReaderTest, ListReplyItemWithCamelCaseKeys) {
    const AnimeDetails anime = AnimeDetails::fromSitePost(loadPostFixture("post_list_item.json"));
    EXPECT_EQ(anime.id(), 77);
    EXPECT_EQ(anime.title(), "Без названия");
    EXPECT_EQ(anime.poster(), kTestApiBase + "/uploads/thumbs/t.jpg");
    EXPECT_EQ(anime.screenshots(), QStringList({"https://img.example.invalid/s/shot.jpg",
                                                "https://img.example.invalid/s/other.gif"}));
    EXPECT_EQ(anime.categories(), (QList<AnimeCategory>{{12, QStringLiteral("Драма")}, {15, QStringLiteral("Комедия")}}));
    EXPECT_EQ(anime.views(), 340);
    EXPECT_EQ(anime.comments(), 3);
    EXPECT_EQ(anime.userRatingAverage(), 7.25);
    EXPECT_EQ(anime.userRatingCount(), 4);
    EXPECT_EQ(anime.listDate(), localTime(2024, 2, 10, 12, 0));
    EXPECT_EQ(anime.createdAt(), std::nullopt);
    EXPECT_TRUE(anime.episodes().isEmpty());
}

TEST(SitePostReaderTest, ListElementsMustBeMaps) {
    const Json item = loadPostFixture("post_list_item.json");
    EXPECT_EQ(sitePostItemToAnimeDetails(item).id(), AnimeDetails::fromSitePost(item).id());
    for (const char* bad : {"[1, 2]", "\"77\"", "77", "null"})
        EXPECT_THROW(sitePostItemToAnimeDetails(readerJson(bad)), FormatException) << bad;
}

TEST(SitePostReaderTest, IdsAndTitles) {
    EXPECT_EQ(AnimeDetails::fromSitePost(readerJson(R"({"post_id": "15", "title": "Наруто"})")).id(), 15);
    EXPECT_EQ(AnimeDetails::fromSitePost(readerJson(R"({"id": "abc", "news_id": -3})")).id(), 0);
    EXPECT_EQ(AnimeDetails::fromSitePost(readerJson(R"({"id": 0, "listPostId": "1 024"})")).id(), 1024);
    EXPECT_EQ(AnimeDetails::fromSitePost(readerJson(R"({"title": ""})")).title(), "");
    EXPECT_EQ(AnimeDetails::fromSitePost(readerJson("{}")).title(), "Без названия");
    EXPECT_EQ(AnimeDetails::fromSitePost(readerJson("[1, 2]")).id(), 0);
}

TEST(SitePostReaderTest, PlayerFieldEpisodes) {
    const QList<AnimeEpisodeLink> episodes = parseEpisodePlayerField(Json("[video=//a.invalid/1||Первая,//a.invalid/2]"));
    ASSERT_EQ(episodes.size(), 2);
    EXPECT_EQ(episodes[0], (AnimeEpisodeLink{QStringLiteral("Первая"), QStringLiteral("https://a.invalid/1")}));
    EXPECT_EQ(episodes[1].title, "2 серия");
    // Skipped pieces do not count; "]" leaves the title.
    EXPECT_EQ(titlesOf(parseEpisodePlayerField(Json(" , ||Без ссылки, /v/1||[Третья]] , /v/2 "))),
              QStringList({"[Третья", "2 серия"}));
    EXPECT_TRUE(parseEpisodePlayerField(Json("[video=]")).isEmpty());
    EXPECT_TRUE(parseEpisodePlayerField(Json()).isEmpty());
}

TEST(SitePostReaderTest, TrailerEpisodes) {
    EXPECT_TRUE(isTrailerEpisode({QStringLiteral("Серия 1"), QStringLiteral("[video=/uploads/TRAILERS/1.mp4]")}));
    EXPECT_TRUE(isTrailerEpisode({QStringLiteral("Трейлер"), QStringLiteral("/v/1")}));
    EXPECT_FALSE(isTrailerEpisode({QStringLiteral("Серия 1"), QStringLiteral("/v/1")}));
    EXPECT_FALSE(isTrailerEpisode({QString(), QString()}));
}

TEST(SitePostReaderTest, EpisodeOrderIsStable) {
    EXPECT_EQ(titlesOf(sortEpisodeLinks(links({u"3", u"1", u"Фильм", u"2"}))), QStringList({"1", "2", "3", "Фильм"}));
    // Equal readings keep their order; films before OVAs; a range after a single of its first number.
    EXPECT_EQ(titlesOf(sortEpisodeLinks(links({u"OVA", u"Серия 2", u"Фильм", u"1-3", u"1 серия", u"Movie", u"02"}))),
              QStringList({"1 серия", "1-3", "Серия 2", "02", "Фильм", "Movie", "OVA"}));
    // Decimal and sub-episode parts after their episode, by their second number.
    EXPECT_EQ(titlesOf(sortEpisodeLinks(links({u"12.5", u"12-1", u"12", u"12,2"}))),
              QStringList({"12", "12,2", "12.5", "12-1"}));
    // An unknown label stands for its place, after a real episode of that number.
    EXPECT_EQ(titlesOf(sortEpisodeLinks(links({u"Серия", u"1", u"Вступление"}))), QStringList({"1", "Серия", "Вступление"}));
    EXPECT_EQ(titlesOf(sortEpisodeLinks(links({u"Серия 5"}))), QStringList({"Серия 5"}));
}

TEST(SitePostReaderTest, CategoriesInEveryShape) {
    EXPECT_EQ(categoriesOf(R"("12,15")"), (QList<AnimeCategory>{{12, QString()}, {15, QString()}}));
    EXPECT_EQ(categoriesOf(R"([{"id": "12", "name": "Драма"}, 12])"), (QList<AnimeCategory>{{12, QStringLiteral("Драма")}}));
    EXPECT_EQ(categoriesOf(R"([5, {"id": 5, "title": " Драма "}, {"id": 5, "name": "Комедия"}, 6.9, " 7 ", "x", {"id": "0"}])"),
              (QList<AnimeCategory>{{5, QStringLiteral("Драма")}, {6, QString()}, {7, QString()}}));
    EXPECT_EQ(categoriesOf(R"({"3": null, "Драма": "4", "x": {"title": "Без id"}, "8": {"name": "Восемь"}})"),
              (QList<AnimeCategory>{{3, QString()}, {4, QStringLiteral("Драма")}, {8, QStringLiteral("Восемь")}}));
    EXPECT_EQ(categoriesOf("42"), (QList<AnimeCategory>{{42, QString()}}));
    EXPECT_TRUE(categoriesOf("null").isEmpty());
    EXPECT_TRUE(categoriesOf(R"("нет")").isEmpty());
}

TEST(SitePostReaderTest, MissingColumnFailures) {
    EXPECT_TRUE(isMissingColumnError(QStringLiteral("SQLSTATE[42S22]: Column not found")));
    EXPECT_TRUE(isMissingColumnError(MessageException(QStringLiteral("Unknown column 'news_read' in 'field list'"))));
    EXPECT_TRUE(isMissingColumnError(std::make_exception_ptr(MessageException(QStringLiteral("anime_extended_fields_unsupported")))));
    EXPECT_FALSE(isMissingColumnError(QStringLiteral("timeout")));
    EXPECT_FALSE(isMissingColumnError(std::exception_ptr()));
}

}  // namespace
}  // namespace quorvinel
