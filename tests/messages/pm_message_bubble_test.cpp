// What a personal message's bubble shows, read from texts holding every
// kind of block (and broken ones), and the bubble's width rules.

#include "messages/pm/pm_message_bubble.h"

#include <gtest/gtest.h>

#include <limits>

using namespace quorvinel;

namespace {

QString bubbleText(const char* text) { return QString::fromUtf8(text); }

QString invite(const char* json) {
    return WatchRoomInvite::kStart + QString::fromLatin1(QByteArray(json).toBase64()) + WatchRoomInvite::kEnd;
}

QString attachment(const char* json) {
    return bubbleText("[[[PM_ATTACHMENT]]]") + bubbleText(json) + bubbleText("[[[/PM_ATTACHMENT]]]");
}

PmMessage textMessage(const QString& text, bool deleted = false) {
    PmMessage m;
    m.id = 5;
    m.text = text;
    m.isDeleted = deleted;
    return m;
}

TEST(PmBubble, DerivedValues) {
    const QString forward = bubbleText("глянь\n<<<FWD>>>\n<b>Опенинг</b> :fire:\n<<<FWD_META>>>chat_id=40;msg_id=3;user_id=2;"
                               "chat_title=%D0%9A%D0%BB%D1%83%D0%B1;user_name=newnick<<<END_FWD_META>>>");
    const QString quote = bubbleText("<blockquote><b>Аня:</b> привет</blockquote>\nи тебе");
    const QString room = invite(R"({"room_id":"r7","title":"Клинок","player_type":"voice"})");
    const QString recommendation =
        attachment(R"({"type":"anime_recommendation","items":[{"post_id":1001,"title":"Клинок"}]})");
    const QString emptyRecommendation = attachment(R"({"type":"anime_recommendation","items":[]})");
    const QString image = attachment(R"({"type":"image","url":"https://e.invalid/a.png","width":1000,"height":100})");
    const QString pdf = attachment(R"({"type":"pdf","url":"https://e.invalid/a.pdf","name":"a.pdf"})");

    struct Case {
        QString text;
        bool deleted;
        const char* shown;
        bool forwardBox;
        bool quoteBox;
        std::optional<QString> roomId;
        int attachments;
        PmBubbleContent::Layout layout;
    };
    using L = PmBubbleContent::Layout;
    const Case cases[] = {
        {forward, false, "глянь", true, false, std::nullopt, 0, L::None},
        {bubbleText("<<<FWD>>>\nпревью\n<<<FWD_META>>>msg_id=3<<<END_FWD_META>>>"), false, "", false, false, {}, 0, L::None},
        {bubbleText("коммент\n<<<FWD>>>\n  \n<<<FWD_META>>>chat_id=4<<<END_FWD_META>>>"), false, "коммент", false, false, {}, 0,
         L::None},
        {quote, false, "и тебе", false, true, std::nullopt, 0, L::None},
        {bubbleText("Заходи ") + room, false, "Заходи", false, false, bubbleText("r7"), 0, L::None},
        {room, false, "", false, false, bubbleText("r7"), 0, L::None},
        // A broken invite is no card; its payload stays in the text (the
        // markers read as tags to the plain-text step).
        {WatchRoomInvite::kStart + bubbleText("!!") + WatchRoomInvite::kEnd, false, ">>!!>>", false, false,
         std::nullopt, 0, L::None},
        {recommendation + bubbleText("\nсмотри"), false, "", false, false, std::nullopt, 1, L::Single},
        {emptyRecommendation + bubbleText("\nсмотри"), false, "смотри", false, false, std::nullopt, 1, L::Single},
        {bubbleText("[[[PM_ATTACHMENT]]][") + image.mid(19, image.size() - 39) + bubbleText(",") + image.mid(19, image.size() - 39) +
             bubbleText("][[[/PM_ATTACHMENT]]]"),
         false, "", false, false, std::nullopt, 2, L::ImageStrip},
        {bubbleText("[[[PM_ATTACHMENT]]][") + image.mid(19, image.size() - 39) + bubbleText(",") + pdf.mid(19, pdf.size() - 39) +
             bubbleText("][[[/PM_ATTACHMENT]]]"),
         false, "", false, false, std::nullopt, 2, L::Column},
        {forward + bubbleText("\n") + quote + room + image, true, "Пользователь удалил сообщение", false, false, std::nullopt,
         0, L::None},
    };
    for (const Case& c : cases) {
        const PmBubbleContent b = PmBubbleContent::of(textMessage(c.text, c.deleted));
        EXPECT_EQ(b.shownText, bubbleText(c.shown)) << c.text.toStdString() << " | " << b.shownText.toStdString();
        EXPECT_EQ(b.showForward, c.forwardBox) << c.text.toStdString();
        EXPECT_EQ(b.showsQuote(), c.quoteBox) << c.text.toStdString();
        EXPECT_EQ(b.invite ? std::optional(b.invite->roomId) : std::nullopt, c.roomId) << c.text.toStdString();
        EXPECT_EQ(b.attachments.size(), c.attachments) << c.text.toStdString();
        EXPECT_EQ(b.attachmentLayout, c.layout) << c.text.toStdString();
    }
    const PmBubbleContent f = PmBubbleContent::of(textMessage(forward));
    EXPECT_EQ(f.forward.meta->chatTitle, bubbleText("Клуб"));
    EXPECT_EQ(f.forwardPreviewText(), bubbleText("Опенинг 🔥"));
}

TEST(PmBubble, WidthRules) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double preferred, limit, width;
    };
    for (const Case c : {Case{500, 800, 500}, Case{100, 800, 220}, Case{900, 800, 800}, Case{164, 180, 180},
                         Case{nan, 800, 220}, Case{inf, 800, 220}, Case{300, nan, 0}, Case{300, -5, 0},
                         Case{300, inf, 0}}) {
        EXPECT_DOUBLE_EQ(clampBubbleWidth(c.preferred, c.limit), c.width) << c.preferred << " " << c.limit;
    }
    EXPECT_NEAR(bubbleMaxWidth(1000, 76, true), 749.48, 1e-9);
    EXPECT_NEAR(bubbleMaxWidth(1000, 260, true), 598.6, 1e-9);
    EXPECT_DOUBLE_EQ(bubbleMaxWidth(200, 76, false), 180);
    EXPECT_DOUBLE_EQ(bubbleImageAspect(0, 0), 280.0 / 180.0);
    EXPECT_DOUBLE_EQ(bubbleImageAspect(1000, 100), 2.0);
    EXPECT_DOUBLE_EQ(bubbleImageAspect(100, 1000), 0.7);
    EXPECT_DOUBLE_EQ(bubbleImageAspect(400, -3), 2.0);
}

}  // namespace
