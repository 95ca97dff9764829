#include "core/titles/post_content.h"

#include "title_test_support.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using testing::kTestApiBase;
using testing::localTime;

QString base(const char* path) { return kTestApiBase + QString::fromUtf8(path); }

TEST(PostContentTest, PostDates) {
    EXPECT_EQ(parsePostDate(Json("2024-03-01 18:30")), localTime(2024, 3, 1, 18, 30));
    EXPECT_EQ(parsePostDate(Json("2024-03-01T18:30")), localTime(2024, 3, 1, 18, 30));
    EXPECT_EQ(parsePostDate(Json(" 2024-03-01 18:30:00 ")), localTime(2024, 3, 1, 18, 30));
    EXPECT_EQ(parsePostDate(Json("01.03.2024")), std::nullopt);
    EXPECT_EQ(parsePostDate(Json("")), std::nullopt);
    EXPECT_EQ(parsePostDate(Json()), std::nullopt);

    const QDateTime instant = QDateTime::fromSecsSinceEpoch(1709317800, Qt::LocalTime);
    EXPECT_EQ(parseNextEpisodeTime(Json("1709317800")), instant);
    EXPECT_EQ(parseNextEpisodeTime(Json(1709317800000)), instant);
    EXPECT_EQ(parseNextEpisodeTime(Json(1000000000000)), QDateTime::fromSecsSinceEpoch(1000000000000, Qt::LocalTime));
    EXPECT_EQ(parseNextEpisodeTime(Json("2024-03-01 18:30")), localTime(2024, 3, 1, 18, 30));
    // Beyond what a date can hold: read as a date text, which it is not either.
    EXPECT_EQ(parseNextEpisodeTime(Json("9000000000000000000")), std::nullopt);
    EXPECT_EQ(parseNextEpisodeTime(Json(" ")), std::nullopt);
}

TEST(PostContentTest, OnePictureAddressOfAFieldValue) {
    const struct {
        const char* in;
        std::optional<QString> out;
    } cases[] = {
        {"dle_image_begin:/uploads/x.webp|dle_image_end", base("/uploads/x.webp")},
        {"mailto:a", std::nullopt},
        {"<img class=\"p\" src='/uploads/p/1.jpg' alt=\"x\">", base("/uploads/p/1.jpg")},
        {"&lt;img src=&quot;//img.example.invalid/a.png&quot;&gt;", QStringLiteral("https://img.example.invalid/a.png")},
        {"%3Cimg%20src%3D%22%2Fuploads%2Fq.gif%22%3E", base("/uploads/q.gif")},
        {"%3Cimg src=%ZZ /uploads/bad.jpg", base("/uploads/bad.jpg")},  // malformed percent-encoding stays
        {" \"https://img.example.invalid/b.JPG\"|| ", QStringLiteral("https://img.example.invalid/b.JPG")},
        // Only the start is checked once no picture pattern matched.
        {"https://img.example.invalid/page.html", QStringLiteral("https://img.example.invalid/page.html")},
        {"uploads/no-slash.jpg", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(extractImageUrl(Json(c.in)), c.out) << c.in;
    EXPECT_EQ(extractImageUrl(Json()), std::nullopt);
}

TEST(PostContentTest, AllPictureAddressesOfAMarkupText) {
    const QString html = QStringLiteral(
        "<img src=\"/uploads/a.jpg\"> text dle_image_begin:/uploads/b.png|dle_image_end "
        "https://img.example.invalid/c.gif <img src=\"/uploads/a.jpg\">");
    EXPECT_EQ(extractHtmlImageUrls(html),
              QStringList({base("/uploads/a.jpg"), base("/uploads/b.png"), QStringLiteral("https://img.example.invalid/c.gif")}));
    EXPECT_TRUE(extractHtmlImageUrls(QStringLiteral("  ")).isEmpty());
}

TEST(PostContentTest, ScreenshotsOnePerPicture) {
    const QString poster = base("/uploads/posters/p.jpg");
    Json extra = {{"auto_skrin", "/uploads/s/a-300x200.jpg /uploads/s/a.jpg /uploads/posters/p.jpg"}};
    EXPECT_EQ(collectPostScreenshots(extra, QString(), poster), QStringList({base("/uploads/s/a-300x200.jpg")}));

    // "auto_skrin" empty: all four other fields, then never the story.
    extra = {{"auto_skrin", " "}, {"screenshot", "https://img.example.invalid/x/b.PNG"}, {"screens", "/uploads/s/c.webp"}};
    EXPECT_EQ(collectPostScreenshots(extra, QStringLiteral("/uploads/s/story.jpg"), std::nullopt),
              QStringList({QStringLiteral("https://img.example.invalid/x/b.PNG"), base("/uploads/s/c.webp")}));
    EXPECT_EQ(collectPostScreenshots(std::nullopt, QStringLiteral("<img src=\"/uploads/s/story.jpg\">"), std::nullopt),
              QStringList({base("/uploads/s/story.jpg")}));
    EXPECT_TRUE(collectPostScreenshots(std::nullopt, QString(), std::nullopt).isEmpty());
}

TEST(PostContentTest, CharactersFromThePersonField) {
    QList<AnimeCharacter> characters = parsePostCharacters(
        Json("&lt;img src=&quot;/uploads/p/1.jpg&quot; alt=&quot;Рин&quot;&gt;"));
    ASSERT_EQ(characters.size(), 1);
    EXPECT_EQ(characters[0], (AnimeCharacter{QStringLiteral("Рин"), base("/uploads/p/1.jpg")}));

    // Two pictures and one name: the second is unnamed.
    characters = parsePostCharacters(Json("<img src=\"/uploads/p/1.jpg\" title='Сэй'><img src=\"/uploads/p/2.jpg\">"));
    ASSERT_EQ(characters.size(), 2);
    EXPECT_EQ(characters[1], (AnimeCharacter{QStringLiteral("Без имени"), base("/uploads/p/2.jpg")}));

    // Names after "|" on each line, then the text after each picture; addresses are no names.
    characters = parsePostCharacters(Json(
        "x|//img.example.invalid/c.jpg<br><p>/uploads/p/a.jpg|Аска</p><p><img src=\"/uploads/p/b.jpg\"></p><p>Мисато</p>"));
    QStringList names;
    for (const AnimeCharacter& c : characters) names.append(c.name);
    EXPECT_EQ(names, QStringList({"Аска", "Мисато", "Без имени"}));
    // Pictures in order of discovery: image tags first, then bare addresses.
    EXPECT_EQ(characters[0].imageUrl, base("/uploads/p/b.jpg"));
    EXPECT_EQ(characters[1].imageUrl, QStringLiteral("https://img.example.invalid/c.jpg"));
    EXPECT_EQ(characters[2].imageUrl, base("/uploads/p/a.jpg"));

    // No picture and no "|": every plain line is a name.
    characters = parsePostCharacters(Json("Рин<br />Сэй &amp; Ко<br>Рин"));
    names.clear();
    for (const AnimeCharacter& c : characters) names.append(c.name);
    EXPECT_EQ(names, QStringList({"Рин", "Сэй & Ко"}));
    EXPECT_EQ(characters[0].imageUrl, std::nullopt);

    EXPECT_TRUE(parsePostCharacters(Json()).isEmpty());
    EXPECT_TRUE(parsePostCharacters(Json("&nbsp;")).isEmpty());
}

}  // namespace
}  // namespace quorvinel
