// The site news reader and its values as tables: dates in seconds and
// milliseconds, character references, compact counts, the packed extra
// fields, and whole news posts with their sections, links, picture and video.

#include "social/news/site_news_article.h"
#include "social/news/site_news_values.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

Json post(std::initializer_list<std::pair<const std::string, Json>> fields) {
    Json map = Json::object();
    for (const auto& [key, value] : fields) map[key] = value;
    return map;
}

TEST(SiteNewsValues, DatesEntitiesAndCounts) {
    const QDateTime instant = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    EXPECT_EQ(parseNewsDate(Json(1'700'000'000)), instant);
    EXPECT_EQ(parseNewsDate(Json(1'700'000'000'000LL)), instant) << "milliseconds above 10^12";
    EXPECT_EQ(parseNewsDate(Json("1700000000")), instant);
    EXPECT_EQ(parseNewsDate(Json(1'000'000'000'000LL)), QDateTime::fromSecsSinceEpoch(1'000'000'000'000LL, Qt::UTC))
        << "10^12 itself is seconds";
    for (const Json& none : {Json(), Json("0"), Json(""), Json("   "), Json(-5), Json("вчера")})
        EXPECT_FALSE(parseNewsDate(none).has_value()) << none.dump();
    const std::optional<QDateTime> local = parseNewsDate(Json("2024-03-05 09:07:00"));
    ASSERT_TRUE(local);
    EXPECT_EQ(local->date(), QDate(2024, 3, 5));
    EXPECT_EQ(local->time(), QTime(9, 7));
    EXPECT_EQ(parseNewsDate(Json("2024-03-05T09:07:00Z")), QDateTime(QDate(2024, 3, 5), QTime(9, 7), Qt::UTC));

    const QRegularExpression entity(QStringLiteral("&#(\\d+);"));
    EXPECT_EQ(decodeNumericEntity(entity.match(QStringLiteral("&#1105;"))), QStringLiteral("ё"));
    EXPECT_EQ(decodeNumericEntity(entity.match(QStringLiteral("&#99999999;"))), QStringLiteral("&#99999999;"));
    EXPECT_EQ(decodeNumericEntity(entity.match(QStringLiteral("plain"))), QString());

    struct Row {
        qint64 n;
        const char* text;
    } rows[] = {{0, "0"},          {-3, "0"},         {999, "999"},         {1000, "1.0K"}, {1500, "1.5K"},
                {9999, "10.0K"},   {10000, "10K"},    {999999, "1000K"},    {1000000, "1.0M"}, {12345678, "12M"}};
    for (const Row& r : rows) EXPECT_EQ(news::formatCompactCount(r.n), QString::fromUtf8(r.text)) << r.n;
}

TEST(SiteNewsReader, EntitiesFieldsAndAddresses) {
    EXPECT_EQ(decodeBasicEntities(QStringLiteral("&amp;quot;a&quot; &#039;b&apos; &lt; b … c &gt;&nbsp;&#124;")),
              QStringLiteral("\"a\" 'b' < b … c > |"));
    EXPECT_EQ(newsHtmlToText(QStringLiteral("&lt; b … c &gt;")), QString()) << "decoded first, then read as a tag";
    EXPECT_EQ(newsHtmlToText(QStringLiteral("a &lt; b")), QStringLiteral("a < b"));
    const QMap<QString, QString> fields =
        parseNewsExtraFields(QStringLiteral("new1|Строка&#124;два__NEWL__три||bad||  ||new1x|a\\nb||new2|x|y"));
    EXPECT_EQ(fields.value(QStringLiteral("new1")), QStringLiteral("Строка|два\nтри"));
    EXPECT_EQ(fields.value(QStringLiteral("new1x")), QStringLiteral("a\nb"));
    EXPECT_EQ(fields.value(QStringLiteral("new2")), QStringLiteral("x|y"));
    EXPECT_FALSE(fields.contains(QStringLiteral("bad")));

    EXPECT_EQ(normalizeNewsUrl(QStringLiteral("[video=https://video.example.org/v/12||Трейлер]")),
              QStringLiteral("https://video.example.org/v/12"));
    EXPECT_EQ(normalizeNewsUrl(QStringLiteral("//cdn.example.org/a.png")), QStringLiteral("https://cdn.example.org/a.png"));
    EXPECT_EQ(normalizeNewsUrl(QStringLiteral("example.org/page")), QStringLiteral("https://example.org/page"));
    EXPECT_EQ(normalizeNewsUrl(QStringLiteral(" \"https://a.org/x\" ")), QStringLiteral("https://a.org/x"));
    EXPECT_EQ(normalizeNewsUrl(QStringLiteral("not an address")), QString());
    EXPECT_TRUE(normalizeNewsUrl(QStringLiteral("/uploads/fotos/a.png")).endsWith(QStringLiteral("/uploads/fotos/a.png")));

    EXPECT_EQ(readLooseCount(Json("1 234")), 1);
    EXPECT_EQ(readLooseCount(Json("#12345")), 12345);
    EXPECT_EQ(readLooseCount(Json(1e300)), 0) << "out of range";
    EXPECT_EQ(readLooseCount(Json(41.6)), 42);
    EXPECT_EQ(readLooseCount(Json("")), 0);
    EXPECT_EQ(linkHostLabel(QStringLiteral("https://WWW.Example.org/x")), QStringLiteral("example.org"));
    EXPECT_EQ(linkHostLabel(QStringLiteral("nothing")), QStringLiteral("Ссылка"));
}

TEST(SiteNewsReader, AWholeNewsPost) {
    const QString label81(81, u'д');
    const Json news = post({
        {"id", "#7001"},
        {"title", "  "},
        {"date", 1'700'000'000},
        {"news_read", ""},
        {"views", 55},
        {"comm_num", "3 комментария"},
        {"image", "https://example.org/page-without-picture"},
        {"full_story", "<p>Первая&nbsp;строка</p><p>Вторая [img]/uploads/fotos/x.png[/img]</p><br><br><br>Конец"},
        {"short_story", "первая   строка\n\nвторая\n\nконец"},
        {"xfields", ("poster|//cdn.example.org/p.jpg||videonew|[video=https://video.example.org/v/1||Трейлер]||new5|"
                     "Смотрите <a href=\"https://Example.org/A\" title=\"Сайт\">тут</a>, "
                     "<a href='https://example.org/a'>снова</a> <a href=https://www.host.org/b></a> "
                     "<a href=\"https://long.org/\">" + label81.toStdString() + "</a> и https://bare.org/path.")},
    });
    const SiteNewsArticle article = parseSiteNewsArticle(news);
    EXPECT_EQ(article.id, 7001);
    EXPECT_EQ(article.title, QStringLiteral("Новость"));
    EXPECT_EQ(article.date, QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC));
    EXPECT_EQ(article.views, 0) << "a present but blank news_read wins over views";
    EXPECT_EQ(article.comments, 3);
    EXPECT_EQ(article.imageUrl, QStringLiteral("https://cdn.example.org/p.jpg")) << "a page link is no picture";
    EXPECT_EQ(article.videoUrl, QStringLiteral("https://video.example.org/v/1"));

    ASSERT_EQ(article.sections.size(), 2) << "the short story repeats the full one";
    EXPECT_EQ(article.sections[0].title, QStringLiteral("Новость"));
    EXPECT_EQ(article.sections[0].text, QStringLiteral("Первая строка\nВторая\n\nКонец"));
    EXPECT_EQ(article.sections[1].title, QStringLiteral("Дополнительно"));
    EXPECT_FALSE(article.sections[1].text.contains(QStringLiteral("http")));
    EXPECT_FALSE(article.sections[1].text.contains(QStringLiteral("тут")));

    const QList<SiteNewsLink> expected{{QStringLiteral("Сайт"), QStringLiteral("https://Example.org/A")},
                                       {QStringLiteral("host.org"), QStringLiteral("https://www.host.org/b")},
                                       {QStringLiteral("long.org"), QStringLiteral("https://long.org/")},
                                       {QStringLiteral("bare.org"), QStringLiteral("https://bare.org/path")}};
    EXPECT_EQ(article.links, expected);

    const SiteNewsArticle empty = parseSiteNewsArticle(Json("not a map"));
    EXPECT_EQ(empty.id, 0);
    EXPECT_EQ(empty.title, QStringLiteral("Новость"));
    EXPECT_TRUE(empty.sections.isEmpty());
    EXPECT_TRUE(empty.imageUrl.isEmpty());
}

}  // namespace
}  // namespace quorvinel
