#include "core/titles/site_links.h"
#include "core/titles/site_post_values.h"

#include "title_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvinel {
namespace {

using testing::kTestApiBase;

Json postJson(const char* text) { return Json::parse(text); }

TEST(SitePostValuesTest, LooseIntegers) {
    const struct {
        const char* json;
        std::optional<qint64> value;
    } cases[] = {
        {"12", 12},
        {"12.6", 13},  // a fraction is rounded
        {"-2.5", -3},
        {"\"1 234\"", 1234},
        {"\"1,234\"", 1234},
        {"\"1&nbsp;234\"", 1234},
        {"\"1.5\"", 15},
        {"\"views: 56\"", 56},
        {"\" -7 \"", -7},
        {"{\"count\": \"7\"}", 7},
        {"{\"value\": null, \"total\": {\"news_read\": 9}}", 9},
        {"{\"other\": 5}", 5},  // a map without counter keys is read as its text
        {"\"нет\"", std::nullopt},
        {"\"99999999999999999999\"", std::nullopt},  // beyond 64 bits
        {"18446744073709551615", std::nullopt},
        {"1e300", std::nullopt},
        {"true", std::nullopt},
        {"\"\"", std::nullopt},
        {"null", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseLooseInt(postJson(c.json)), c.value) << c.json;
    EXPECT_EQ(firstLooseInt(postJson(R"({"a": "x", "b": "3"})"), {"missing", "a", "b"}), 3);
}

TEST(SitePostValuesTest, LooseReals) {
    EXPECT_EQ(parseLooseDouble(postJson("\"8,46\"")), 8.46);
    EXPECT_EQ(parseLooseDouble(postJson("7")), 7.0);
    EXPECT_EQ(parseLooseDouble(postJson(R"({"avg": "4.5"})")), 4.5);
    EXPECT_EQ(parseLooseDouble(postJson("\"1e3\"")), 1000.0);
    EXPECT_EQ(parseLooseDouble(postJson("\"1e400\"")), INFINITY);
    EXPECT_EQ(parseLooseDouble(postJson("\"8,4,6\"")), std::nullopt);
    EXPECT_EQ(parseLooseDouble(postJson("\"abc\"")), std::nullopt);
    EXPECT_EQ(parseLooseDouble(postJson("\" \"")), std::nullopt);
}

TEST(SitePostValuesTest, RatingToOneDecimal) {
    const struct {
        const char* post;
        std::optional<double> rating;
    } cases[] = {
        {R"({"m_rating": 0, "rating": "8,46"})", 8.5},
        {R"({"m_rating": "7.25"})", 7.3},  // a tie goes up, as the fixed-point text writes it
        {R"({"rating": 40, "m_rating_sum": 90, "m_rating_count": 10})", 9.0},
        {R"({"rating": 40})", 40.0},
        {R"({"rating": 40, "m_rating_sum": 90, "m_rating_count": 0})", 40.0},
        {R"({"rating": {"total_rate": "6,66"}})", 6.7},
        {R"({"rating": 0})", std::nullopt},
        {R"({})", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(readSitePostRating(postJson(c.post)), c.rating) << c.post;
}

TEST(SitePostValuesTest, ViewCountsFoundDeep) {
    EXPECT_EQ(findViewCountDeep(postJson(R"({"meta": {"stats": {"Views ": "340"}}})")), 340);
    EXPECT_EQ(findViewCountDeep(postJson(R"([{"x": 1}, {"news_read": "x", "a": {"cnt_view": 5}}, {"views": 6}])")), 5);
    EXPECT_EQ(findViewCountDeep(postJson(R"({"views": {"count": "12"}})")), 12);
    EXPECT_EQ(findViewCountDeep(postJson(R"({"count": 3, "list": [1, 2]})")), std::nullopt);
    EXPECT_EQ(findViewCountDeep(postJson("7")), std::nullopt);
}

TEST(SitePostValuesTest, PackedExtraFields) {
    EXPECT_EQ(parseExtraFields(Json("genre|Драма||year|2019||broken")), postJson(R"({"genre":"Драма","year":"2019"})"));
    EXPECT_EQ(parseExtraFields(Json("|x")), std::nullopt);
    EXPECT_EQ(parseExtraFields(Json(" a | b|c || a|later ||  |skipped")), postJson(R"({"a":"later"})"));
    EXPECT_EQ(parseExtraFields(Json("")), std::nullopt);
    EXPECT_EQ(parseExtraFields(Json()), std::nullopt);
    EXPECT_EQ(parseExtraFields(postJson(R"({"kodik": 5})")), postJson(R"({"kodik": 5})"));
}

TEST(SitePostValuesTest, SiteLinks) {
    const struct {
        const char* in;
        QString out;
    } cases[] = {
        {"//cdn.example.invalid/a.mp4", QStringLiteral("https://cdn.example.invalid/a.mp4")},
        {"/uploads/p.jpg", kTestApiBase + "/uploads/p.jpg"},
        {"uploads/p.jpg", kTestApiBase + "/uploads/p.jpg"},
        {"cdn.example.invalid/path", QStringLiteral("https://cdn.example.invalid/path")},
        {"10.0.0.1:8080", QStringLiteral("https://10.0.0.1:8080")},
        {"http://site.example.invalid/x", QStringLiteral("http://site.example.invalid/x")},
        {"[video=//cdn.example.invalid/v/1||Серия 1]", QStringLiteral("https://cdn.example.invalid/v/1")},
        {"player video=/v/2]", kTestApiBase + "/v/2"},
        {"&quot;/uploads/q.jpg&quot;", kTestApiBase + "/uploads/q.jpg"},
        {"mailto:someone@example.invalid", QString()},
        {"MAILTO:x", QString()},
        {"someone@example.invalid", QString()},
        {"@https://site.example.invalid/u", kTestApiBase + "/@https://site.example.invalid/u"},
        {"[video=]", QString()},
        {"  ", QString()},
    };
    for (const auto& c : cases) EXPECT_EQ(normalizeSitePostUrl(QString::fromUtf8(c.in)), c.out) << c.in;
    EXPECT_TRUE(looksLikeHostAddress(QStringLiteral(" Example.INVALID ")));
    EXPECT_FALSE(looksLikeHostAddress(QStringLiteral("localhost/x")));
}

TEST(SitePostValuesTest, LinksGoThroughTheRegistryRewrite) {
    installSiteLinkResolver({[] { return QStringLiteral("https://mirror.example.invalid"); },
                             [](const QString& url) { return url + QStringLiteral("#rewritten"); }});
    EXPECT_EQ(normalizeSitePostUrl(QStringLiteral("/a")), "https://mirror.example.invalid/a#rewritten");
    installSiteLinkResolver({});
    EXPECT_EQ(normalizeSitePostUrl(QStringLiteral(" /a ")), "/a");  // nothing installed: the path stays
    installSiteLinkResolver({[] { return kTestApiBase; }, [](const QString& url) { return url.trimmed(); }});
}

TEST(SitePostValuesTest, PosterCandidatesInOrder) {
    const Json extra = postJson(R"({"cover": "/uploads/cover.jpg", "thumb": "/uploads/thumb.jpg"})");
    const QString shortStory = QStringLiteral("<img src=\"/uploads/short.jpg\">");
    const QString fullStory = QStringLiteral("<img src=\"/uploads/full.jpg\">");
    // The post's own poster fields first, skipping values that hold no picture address.
    EXPECT_EQ(readSitePostPoster(postJson(R"({"poster": "нет", "poster_big": "/uploads/big.jpg"})"), extra, shortStory, fullStory),
              kTestApiBase + "/uploads/big.jpg");
    EXPECT_EQ(readSitePostPoster(postJson("{}"), extra, shortStory, fullStory), kTestApiBase + "/uploads/cover.jpg");
    EXPECT_EQ(readSitePostPoster(postJson("{}"), std::nullopt, shortStory, fullStory), kTestApiBase + "/uploads/short.jpg");
    // No picture in the short story: the thumbnails before the full story.
    EXPECT_EQ(readSitePostPoster(postJson("{}"), postJson(R"({"thumb": "/uploads/thumb.jpg"})"), QString(), fullStory),
              kTestApiBase + "/uploads/thumb.jpg");
    EXPECT_EQ(readSitePostPoster(postJson(R"({"img": "//img.example.invalid/i.png"})"), std::nullopt, QString(), fullStory),
              "https://img.example.invalid/i.png");
    EXPECT_EQ(readSitePostPoster(postJson("{}"), std::nullopt, QString(), fullStory), kTestApiBase + "/uploads/full.jpg");
    EXPECT_EQ(readSitePostPoster(postJson("{}"), std::nullopt, QString(), QString()), std::nullopt);
}

}  // namespace
}  // namespace quorvinel
