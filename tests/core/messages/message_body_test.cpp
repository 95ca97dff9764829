#include "core/messages/message_body.h"
#include "message_test_support.h"

#include <gtest/gtest.h>

using namespace quorvinel;
using quorvinel::test::J;
using quorvinel::test::Q;

namespace {

const QString kImage = QStringLiteral(R"({"type":"image","url":"https://x.invalid/a.png"})");

TEST(MessageBodyParse, BlocksAndCaptions) {
    struct Case {
        QString raw;
        QString text;
        int attachments;
    };
    const QString start = kAttachmentStartMarker;
    const QString end = kAttachmentEndMarker;
    const QString arrayOfTwo = QStringLiteral(R"([{"type":"image","url":"/1.png"},{"type":"pdf","url":"/2.pdf"}])");
    const std::vector<Case> cases{
        {start + kImage + end + "\nПривет", "Привет", 1},
        {start + kImage + end, "", 1},
        {"before " + start + " " + kImage + " " + end + " after", "before  after", 1},
        {start + arrayOfTwo + end + "\r\ncap", "cap", 2},
        // Legacy markers.
        {kLegacyAttachmentStartMarker + kImage + kLegacyAttachmentEndMarker + "\nx", "x", 1},
        // JSON that does not decode: the whole text stays, markers included.
        {start + "{not json" + end + "\ncap", start + "{not json" + end + "\ncap", 0},
        // A payload that is neither map nor list, and a list of no maps.
        {start + "42" + end, start + "42" + end, 0},
        {start + "[1,\"a\",null]" + end, start + "[1,\"a\",null]" + end, 0},
        // Only the first block is read; the second stays in the text.
        {start + kImage + end + "\n" + start + kImage + end, start + kImage + end, 1},
        // An unclosed block is no block, but its JSON reads as a loose line.
        {start + kImage, "", 1},
        {start + "{\"type\":\"image\"}", start + "{\"type\":\"image\"}", 0},
        // Plain text, trimmed.
        {"  hello \r\n", "hello", 0},
    };
    for (const Case& c : cases) {
        const MessageBody body = MessageBody::parse(c.raw);
        EXPECT_EQ(body.text, c.text) << c.raw.toStdString();
        EXPECT_EQ(body.attachments.size(), c.attachments) << c.raw.toStdString();
    }
    const MessageBody two = MessageBody::parse(start + arrayOfTwo + end);
    ASSERT_EQ(two.attachments.size(), 2);
    EXPECT_EQ(two.attachments[0].kind, PmAttachmentKind::Image);
    EXPECT_EQ(two.attachments[1].kind, PmAttachmentKind::Pdf);
}

TEST(MessageBodyParse, HtmlEscapedBlocksAndLooseJson) {
    // Markers and quotes escaped by the site.
    const MessageBody escaped = MessageBody::parse(
        Q("&lt;&lt;&lt;PM_ATTACHMENT&gt;&gt;&gt;{&quot;type&quot;:&quot;pdf&quot;,&quot;url&quot;:&quot;/f.pdf&quot;}"
          "&lt;&lt;&lt;END_PM_ATTACHMENT&gt;&gt;&gt;\nподпись"));
    ASSERT_EQ(escaped.attachments.size(), 1);
    EXPECT_EQ(escaped.attachments[0].kind, PmAttachmentKind::Pdf);
    EXPECT_EQ(escaped.text, Q("подпись"));

    const MessageBody bracketEscaped = MessageBody::parse(
        "[[[PM_ATTACHMENT]]]{&quot;type&quot;:&quot;image&quot;,&quot;url&quot;:&quot;/a.png&quot;}[[[/PM_ATTACHMENT]]]");
    ASSERT_EQ(bracketEscaped.attachments.size(), 1);
    EXPECT_EQ(bracketEscaped.attachments[0].url, "/a.png");

    struct Case {
        QString raw;
        QString text;
        int attachments;
    };
    const std::vector<Case> loose{
        {R"({"type":"pdf","url":"/d.pdf","name":"d.pdf"})", "", 1},
        {"hi\n" + kImage + "\nthere", "hi\n\nthere", 1},
        {"> " + kImage + ">", "", 1},
        {"{&quot;type&quot;:&quot;image&quot;,&quot;url&quot;:&quot;/a.png&quot;}", "", 1},
        {R"({"type":"anime_recommendation","items":[{"post_id":3,"title":"T"}]})", "", 1},
        // No "type", or "type" with neither "url" nor "items": text.
        {R"({"url":"/a.png"})", R"({"url":"/a.png"})", 0},
        {R"({"type":"image","name":"a.png"})", R"({"type":"image","name":"a.png"})", 0},
        {R"({"type":"image","url": oops})", R"({"type":"image","url": oops})", 0},
    };
    for (const Case& c : loose) {
        const MessageBody body = MessageBody::parse(c.raw);
        EXPECT_EQ(body.text, c.text) << c.raw.toStdString();
        EXPECT_EQ(body.attachments.size(), c.attachments) << c.raw.toStdString();
    }
}

TEST(MessageBodyParse, HelpersNeverThrowAndGiveNone) {
    EXPECT_FALSE(extractAttachmentBlock("abc", kAttachmentStartMarker, kAttachmentEndMarker));
    EXPECT_FALSE(extractAttachmentBlock(kAttachmentEndMarker + kImage + kAttachmentStartMarker, kAttachmentStartMarker,
                                        kAttachmentEndMarker));
    EXPECT_FALSE(extractAttachmentBlock(kAttachmentStartMarker + "[]" + kAttachmentEndMarker, kAttachmentStartMarker,
                                        kAttachmentEndMarker));
    EXPECT_FALSE(findLooseAttachmentJson(""));
    EXPECT_FALSE(findLooseAttachmentJson("[\"type\", \"url\"]"));
}

TEST(MessageBodyParse, MarkedAndLooseStepsEdgeCases) {
    const QString start = kAttachmentStartMarker, end = kAttachmentEndMarker;
    // An opening marker alone is no block.
    EXPECT_FALSE(extractAttachmentBlock(start + kImage + " после", start, end));
    // A list of two attachments and a number: two.
    const auto two = extractAttachmentBlock(
        "до " + start + R"([{"type":"image","url":"/a.png"}, 7, {"type":"pdf","url":"/d.pdf"}])" + end + " после", start,
        end);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->attachments.size(), 2);
    EXPECT_EQ(two->text, "до  после");
    // A line that names the keys but is not JSON is passed over for the next.
    const auto next = findLooseAttachmentJson("подпись\n{\"type\" and \"url\" are keys}\n" + kImage);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->attachments.size(), 1);
    EXPECT_EQ(next->text, "подпись\n{\"type\" and \"url\" are keys}");
    // The second line holds the JSON: the first stays the text.
    const auto second = findLooseAttachmentJson("смотри\r\n" + kImage);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->text, "смотри");
}

TEST(MessageBodyParse, CleansCandidates) {
    const std::vector<std::pair<QString, QString>> cases{
        {"  >> ] {\"a\":1}  ", "{\"a\":1}"},
        {kAttachmentStartMarker + "{\"a\":1}" + kAttachmentEndMarker, "{\"a\":1}"},
        {kLegacyAttachmentStartMarker + " [1] " + kLegacyAttachmentEndMarker, "[1]"},
        {"{\"a\":1} > >", "{\"a\":1}"},
        {"text>", "text>"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(cleanAttachmentJsonCandidate(in), out) << in.toStdString();
}

TEST(PmAttachmentJson, ReadsFieldsWithTheirRules) {
    const PmAttachment a = PmAttachment::fromJson(J(R"({"type":" IMAGE ","url":" /a.png ","name":" n ","mime":" Image/PNG ",
        "size":"12","width":4.0,"height":7,"storage":" TEMP ","mediaId":" AbC ","chat_id":"9","sessionKey":" KEY ",
        "expires_at":1700000000,"items":[{"post_id":1,"title":"x"}]})"));
    EXPECT_EQ(a.kind, PmAttachmentKind::Image);
    EXPECT_EQ(a.url, "/a.png");
    EXPECT_EQ(a.name, "n");
    EXPECT_EQ(a.mime, "Image/PNG");
    EXPECT_EQ(a.size, 12);
    EXPECT_EQ(a.width, 0);  // a JSON decimal is no integer
    EXPECT_EQ(a.height, 7);
    EXPECT_EQ(a.storage, "temp");
    EXPECT_EQ(a.mediaId, "abc");
    EXPECT_EQ(a.chatId, 9);
    EXPECT_EQ(a.sessionKey, "key");
    EXPECT_EQ(a.expiresAt, 1700000000);
    EXPECT_EQ(a.items.size(), 1);  // kept for every kind

    const PmAttachment empty = PmAttachment::fromJson(J("[]"));
    EXPECT_EQ(empty.kind, PmAttachmentKind::Unknown);
    EXPECT_EQ(empty.url, "");
    EXPECT_FALSE(PmAttachment::tryFromJson(J("\"x\"")));
    EXPECT_TRUE(PmAttachment::tryFromJson(J("{}")));
}

TEST(PmAttachmentJson, WritesKeysInOrderWithConditionalOnes) {
    PmAttachment plain;
    plain.kind = PmAttachmentKind::Pdf;
    plain.url = "/f.pdf";
    EXPECT_EQ(dumpJson(plain.toJson()), R"({"type":"pdf","url":"/f.pdf","name":"","mime":"","size":0,"width":0,"height":0})");

    PmAttachment evening = plain;
    evening.kind = PmAttachmentKind::Image;
    evening.storage = "temp";
    evening.mediaId = "m1";
    evening.chatId = 3;
    evening.sessionKey = "s";
    evening.expiresAt = 99;
    evening.items = {AnimeRecommendationItem{1, "t", "", "", 0, ""}};  // items only for recommendations
    EXPECT_EQ(dumpJson(evening.toJson()),
              R"({"type":"image","url":"/f.pdf","name":"","mime":"","size":0,"width":0,"height":0,)"
              R"("storage":"temp","media_id":"m1","chat_id":3,"session_key":"s","expires_at":99})");

    PmAttachment rec;
    rec.kind = PmAttachmentKind::AnimeRecommendation;
    rec.items = {AnimeRecommendationItem{5, "Title", "", "2020", 12, "12 эп."}};
    EXPECT_EQ(dumpJson(rec.toJson()),
              "{\"type\":\"anime_recommendation\",\"url\":\"\",\"name\":\"\",\"mime\":\"\",\"size\":0,\"width\":0,"
              "\"height\":0,\"items\":[{\"post_id\":5,\"title\":\"Title\",\"poster_url\":\"\",\"year\":\"2020\","
              "\"episodes_count\":12,\"episode_label\":\"12 эп.\"}]}");
}

TEST(PmAttachmentJson, EveryKindSurvivesTheBlockRoundTrip) {
    QList<PmAttachment> all;
    for (PmAttachmentKind kind : {PmAttachmentKind::Image, PmAttachmentKind::Pdf, PmAttachmentKind::AnimeRecommendation,
                                  PmAttachmentKind::Unknown}) {
        PmAttachment a;
        a.kind = kind;
        a.url = "/file";
        a.name = "name";
        a.mime = kind == PmAttachmentKind::Unknown ? "application/zip" : "";
        a.size = 10;
        a.chatId = 4;
        if (kind == PmAttachmentKind::AnimeRecommendation) {
            a.items = {AnimeRecommendationItem{7, "A", "", "2001", 3, "label"},
                       AnimeRecommendationItem{8, "B", "", "", 0, ""}};
        }
        all << a;
        const QString block = kAttachmentStartMarker + dumpJsonText(a.toJson()) + kAttachmentEndMarker + "\ncaption";
        const MessageBody body = MessageBody::parse(block);
        ASSERT_EQ(body.attachments.size(), 1);
        EXPECT_EQ(body.attachments[0], a) << pmAttachmentKindWireName(kind).toStdString();
        EXPECT_EQ(body.text, "caption");
    }
    Json list = Json::array();
    for (const PmAttachment& a : all) list.push_back(a.toJson());
    EXPECT_EQ(MessageBody::parse(kAttachmentStartMarker + dumpJsonText(list) + kAttachmentEndMarker).attachments, all);
}

TEST(PmAttachmentKindRule, MimeBeforeNameAndTypeFirst) {
    struct Case {
        const char* mime;
        const char* name;
        const char* type;
        const char* url;
        PmAttachmentKind kind;
    };
    const std::vector<Case> cases{
        {"image/png", "a.pdf", "", "", PmAttachmentKind::Image},
        {"", "", "pdf", "/a.png", PmAttachmentKind::Pdf},
        {" APPLICATION/X-PDF ", "", "", "", PmAttachmentKind::Pdf},
        {"", "photo.JPEG", "", "", PmAttachmentKind::Image},
        {"", "", "", "/x.webp?w=3", PmAttachmentKind::Image},
        {"", "doc.pdf?dl=1", "", "/a.png", PmAttachmentKind::Pdf},
        {"", "a.png", "video", "", PmAttachmentKind::Image},
        {"text/plain", "a.txt", "unknown", "", PmAttachmentKind::Unknown},
        {"", "", "anime_recommendation", "", PmAttachmentKind::AnimeRecommendation},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(attachmentKindOf(c.mime, c.name, c.type, c.url), c.kind) << c.mime << "|" << c.name << "|" << c.type;
    }
    EXPECT_FALSE(looksLikeImageName("   "));
    EXPECT_FALSE(looksLikePdfName("pdf"));
}

TEST(PmAttachmentItems, NormalisedToFiveValidDistinct) {
    const PmAttachment a = PmAttachment::fromJson(J(R"({"type":"anime_recommendation","items":[
        {"post_id":0,"title":"zero"}, {"postId":"1","name":" one "}, {"id":1,"title":"dup"}, {"post_id":2,"title":"  "},
        "not a map", {"post_id":3,"title":"c"}, {"post_id":4.9,"title":"d"}, {"post_id":5,"title":"e"},
        {"post_id":6,"title":"f"}, {"post_id":7,"title":"g"}]})"));
    QList<qint64> ids;
    for (const AnimeRecommendationItem& item : a.items) ids << item.postId;
    EXPECT_EQ(ids, (QList<qint64>{1, 3, 4, 5, 6}));
    EXPECT_EQ(a.items[0].title, "one");
    EXPECT_EQ(a.summaryLabel(), Q("Советы аниме · 5"));

    const AnimeRecommendationItem item = AnimeRecommendationItem::fromJson(
        J(R"({"post_id":"12","title":"T","year":2020,"episode_count":"24","episodeLabel":" ep "})"));
    EXPECT_EQ(item.year, "2020");
    EXPECT_EQ(item.episodesCount, 24);
    EXPECT_EQ(item.episodeLabel, "ep");
    EXPECT_EQ(item.posterUrl, "");
}

TEST(PmAttachmentLabels, OneAndMany) {
    auto of = [](PmAttachmentKind kind, int items = 0) {
        PmAttachment a;
        a.kind = kind;
        for (int i = 0; i < items; ++i) a.items << AnimeRecommendationItem{i + 1, "t", "", "", 0, ""};
        return a;
    };
    using K = PmAttachmentKind;
    EXPECT_EQ(attachmentSummaryLabel({}), "");
    EXPECT_EQ(attachmentSummaryLabel({of(K::Image)}), Q("Фото"));
    EXPECT_EQ(attachmentSummaryLabel({of(K::Image), of(K::Image), of(K::Image)}), Q("Фото x3"));
    EXPECT_EQ(attachmentSummaryLabel({of(K::Pdf), of(K::Pdf)}), Q("PDF x2"));
    EXPECT_EQ(attachmentSummaryLabel({of(K::Image), of(K::Pdf)}), Q("Вложения x2"));
    EXPECT_EQ(attachmentSummaryLabel({of(K::Unknown)}), Q("Файл"));
    EXPECT_EQ(attachmentSummaryLabel({of(K::AnimeRecommendation, 1)}), Q("Совет аниме"));
    EXPECT_EQ(attachmentSummaryLabel({of(K::AnimeRecommendation, 0)}), Q("Совет аниме"));
    EXPECT_EQ(attachmentSummaryLabel({of(K::AnimeRecommendation, 3)}), Q("Советы аниме · 3"));
}

TEST(PmAttachmentParseIntLoose, NumbersTextsAndJunk) {
    const std::vector<std::pair<const char*, qint64>> cases{
        {"7", 7},         {"-3", -3},     {"4.9", 4},     {"-4.9", -4},   {"\" 12 \"", 12}, {"\"1.5\"", 0},
        {"null", 0},      {"true", 0},    {"1e300", 0},   {"-1e300", 0},  {"\"abc\"", 0},
        {"\"123456789012345678901234567890\"", 0},      {"123456789012345678901234567890", 0},
        {"9223372036854775807", 9223372036854775807LL}, {"18446744073709551615", 0},
    };
    for (const auto& [json, value] : cases) EXPECT_EQ(parseIntLoose(J(json)), value) << json;
}

}  // namespace
