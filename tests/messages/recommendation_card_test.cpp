#include "core/messages/anime_recommendation_lines.h"
#include "core/messages/message_send_support.h"
#include "core/net/site_url_normalisation.h"
#include "messages/starts/recommend_anime_picker.h"
#include "messages/starts/recommendation_quota.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvinel {
namespace recommendation_card_test {

AnimeRecommendationItem item(qint64 id, QString title, qint64 count = 0, QString label = {}, QString year = {}) {
    AnimeRecommendationItem it;
    it.postId = id;
    it.title = std::move(title);
    it.episodesCount = count;
    it.episodeLabel = std::move(label);
    it.year = std::move(year);
    return it;
}

TEST(RecommendationLinesTest, EpisodeCountTemplateFollowsTheRussianPlural) {
    const QString one = QStringLiteral("{count} серия"), few = QStringLiteral("{count} серии"),
                  many = QStringLiteral("{count} серий");
    const std::pair<qint64, QString> cases[] = {
        {1, one},   {21, one},   {101, one}, {-1, one},  {2, few},    {3, few},    {4, few},   {22, few},
        {104, few}, {5, many},   {11, many}, {12, many}, {13, many},  {14, many},  {20, many}, {111, many},
        {112, many}, {0, many},
    };
    for (const auto& [count, expected] : cases) EXPECT_EQ(recommendationEpisodeCountTemplate(count), expected) << count;
}

TEST(RecommendationLinesTest, EpisodesLineFromCountLabelAndYear) {
    struct Case {
        qint64 count;
        QString label;
        QString year;
        QString line;
    } cases[] = {
        {21, QStringLiteral("1-21"), QStringLiteral("2020"), QStringLiteral("21 серия · 2020")},
        {3, {}, {}, QStringLiteral("3 серии")},
        {0, QStringLiteral("  1–12 из 24 "), {}, QStringLiteral("1–12 из 24")},
        {0, QStringLiteral("   "), QStringLiteral(" 2019 "), QStringLiteral("Серии уточняются · 2019")},
        {-2, {}, QStringLiteral(" "), QStringLiteral("Серии уточняются")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(recommendationEpisodesLine(item(1, QStringLiteral("A"), c.count, c.label, c.year)), c.line)
            << c.count << ' ' << c.label.toStdString();
    }
}

TEST(RecommendationLinesTest, CardKeepsFiveDistinctValidTitlesWithItsHeader) {
    struct Case {
        const char* name;
        QList<AnimeRecommendationItem> items;
        QList<double> ids;
        QString header;
        QString subtitle;
    } cases[] = {
        {"A, A, B",
         {item(7, QStringLiteral("A")), item(7, QStringLiteral("A другой")), item(8, QStringLiteral("B"))},
         {7, 8},
         QStringLiteral("Подборка аниме"),
         QStringLiteral("2 аниме в совете")},
        {"seven", {}, {1, 2, 3, 4, 5}, QStringLiteral("Подборка аниме"), QStringLiteral("5 аниме в совете")},
        {"post id 0", {item(0, QStringLiteral("Z")), item(4, QStringLiteral("D"))}, {4}, QStringLiteral("Совет аниме"), {}},
        {"all invalid", {item(0, QStringLiteral("Z")), item(9, QStringLiteral("  "))}, {}, {}, {}},
    };
    for (qint64 id = 1; id <= 7; ++id) cases[1].items << item(id, QStringLiteral("T%1").arg(id));
    for (const Case& c : cases) {
        const QVariantMap card = recommendationCardForView(c.items);
        QList<double> ids;
        for (const QVariant& row : card["titles"].toList()) ids << row.toMap()["postId"].toDouble();
        EXPECT_EQ(ids, c.ids) << c.name;
        EXPECT_EQ(card["header"].toString(), c.header) << c.name;
        EXPECT_EQ(card["subtitle"].toString(), c.subtitle) << c.name;
    }
    const QVariantMap row = recommendationCardForView({item(7, QStringLiteral("A")), item(7, QStringLiteral("A2"))})["titles"]
                                .toList()
                                .first()
                                .toMap();
    EXPECT_EQ(row["title"].toString(), "A") << "a repeat is dropped whatever its fields";
    EXPECT_EQ(row["openLabel"].toString(), "Открыть аниме A");
}

TEST(RecommendationLinesTest, PostersFromMessagesLoadOnlyOverTheWeb) {
    const QString api = defaultApiBaseUrl();
    // Kept: a web address; dropped: nothing loadable; onService: at most a
    // path on the service itself, never another scheme.
    enum Expect { Kept, Dropped, OnService };
    const std::pair<QString, Expect> cases[] = {
        {QStringLiteral("   "), Dropped},
        {QStringLiteral("https://cdn.example.org/p/1.jpg"), Kept},
        {QStringLiteral("/uploads/fotos/p.png"), OnService},
        {QStringLiteral("http://127.0.0.1:8080/secret.png"), Dropped},
        {QStringLiteral("http://localhost/admin.png"), Dropped},
        {QStringLiteral("file:///etc/passwd"), OnService},
        {QStringLiteral("qrc:/Quorvinel/Core/Ui/AppIcon.qml"), OnService},
    };
    for (const auto& [raw, expect] : cases) {
        const QString url = recommendationPosterUrl(raw);
        const std::string shown = raw.toStdString() + " -> " + url.toStdString();
        switch (expect) {
        case Kept: EXPECT_EQ(url, raw) << shown; break;
        case Dropped: EXPECT_TRUE(url.isEmpty()) << shown; break;
        case OnService: EXPECT_TRUE(url.isEmpty() || (!api.isEmpty() && url.startsWith(api))) << shown; break;
        }
        EXPECT_FALSE(url.startsWith(u"file:") || url.startsWith(u"qrc:")) << shown;
    }
}

TEST(RecommendationLinesTest, EpisodeCountFromLabel) {
    const std::pair<QString, int> cases[] = {
        {QStringLiteral("12 серий"), 12},
        {QStringLiteral("1 - 12 эпизодов"), 1},
        {QStringLiteral("Серия 7"), 7},
        {QStringLiteral("1-3 серии, потом 24 серии"), 24},
        {QStringLiteral("EP. 5"), 5},
        {QStringLiteral("Финал"), 0},
        {QStringLiteral("  "), 0},
        {QStringLiteral("99999999999 серий"), 0},
    };
    for (const auto& [label, count] : cases) EXPECT_EQ(episodeCountFromLabel(label), count) << label.toStdString();
}

TEST(RecommendationLinesTest, PickerDialogHeightStaysWithin500And790) {
    const std::pair<double, double> cases[] = {{900, 790}, {700, 644}, {400, 500}, {-5, 500}, {std::nan(""), 500}};
    for (const auto& [window, height] : cases) EXPECT_EQ(recommendAnimeDialogHeight(window), height) << window;
}

}  // namespace recommendation_card_test
}  // namespace quorvinel

namespace quorvinel {
namespace recommendation_card_test {

TEST(RecommendationQuotaTest, ReadsTheReplyByItsKeys) {
    struct Case {
        const char* reply;
        qint64 limit;
        qint64 remaining;
        int maxItems;
        bool resets;
    } cases[] = {
        {R"({"status":"success","result":{"limit":3,"used":5,"max_items":0,"resets_at":0}})", 3, 0, 5, false},
        {R"({"status":"ok","result":{"quota":{"weekly_limit":"4","remaining_this_week":2,"max_items":"3",
             "week_ends_at":"2024-03-10 00:00:00"}}})",
         4, 2, 3, true},
        {R"({"status":"success","result":{"limit":2,"remaining":-1,"resets_at":1700000000}})", 2, 0, 5, true},
    };
    for (const Case& c : cases) {
        const AnimeRecommendationQuota q = readAnimeRecommendationQuota(Json::parse(c.reply));
        EXPECT_EQ(q.limit, c.limit) << c.reply;
        EXPECT_EQ(q.remaining, c.remaining) << c.reply;
        EXPECT_EQ(q.maxItems, c.maxItems) << c.reply;
        EXPECT_EQ(q.resetAt.has_value(), c.resets) << c.reply;
    }
    const std::pair<const char*, const char*> failures[] = {
        {R"({"status":"error","message":"Лимит исчерпан"})", "Лимит исчерпан"},
        {R"({"status":"error"})", "Не удалось получить лимит рекомендаций"},
        {R"({"status":"success","result":[1]})", "Сервер вернул некорректный лимит рекомендаций"},
    };
    for (const auto& [reply, text] : failures) {
        try {
            readAnimeRecommendationQuota(Json::parse(reply));
            ADD_FAILURE() << reply;
        } catch (const std::exception& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).endsWith(QString::fromUtf8(text))) << e.what();
        }
    }
    EXPECT_FALSE(readQuotaDate(Json("  ")));
    EXPECT_FALSE(readQuotaDate(Json("вчера")));
    EXPECT_FALSE(readQuotaDate(Json(0)));
    EXPECT_EQ(readQuotaDate(Json("1700000000"))->toSecsSinceEpoch(), 1700000000);
}

TEST(RecommendationAttachmentTest, WrittenAndReadBack) {
    QList<AnimeRecommendationItem> three;
    for (qint64 id : {31, 32, 31, 33}) {
        AnimeRecommendationItem it;
        it.postId = id;
        it.title = QStringLiteral("Т%1").arg(id);
        it.episodesCount = 12;
        three << it;
    }
    const struct {
        QList<AnimeRecommendationItem> items;
        QString name;
        QString url;
        int count;
    } cases[] = {
        {three.mid(0, 1), QStringLiteral("Совет аниме"), QStringLiteral("/index.php?newsid=31"), 1},
        {three, QStringLiteral("Советы аниме · 3"), QStringLiteral("/index.php?newsid=31"), 3},
    };
    for (const auto& c : cases) {
        const PmAttachment card = recommendationAttachment(c.items);
        EXPECT_EQ(card.name, c.name);
        EXPECT_EQ(card.url, c.url);
        const MessageBody body =
            MessageBody::parse(composeAttachmentMessage({card}, QStringLiteral("Советует посмотреть: Т31")));
        ASSERT_EQ(body.attachments.size(), 1);
        EXPECT_EQ(body.attachments[0].kind, PmAttachmentKind::AnimeRecommendation);
        EXPECT_EQ(body.attachments[0].items.size(), c.count);
        EXPECT_EQ(body.attachments[0].items[0].episodesCount, 12);
        EXPECT_EQ(body.text, "Советует посмотреть: Т31");
    }
}

}  // namespace recommendation_card_test
}  // namespace quorvinel
