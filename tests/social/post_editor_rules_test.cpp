// The post editor's rules as tables: text and hashtags, the quota's say,
// the picture columns, the attachment maps, and the poll and quiz maps.

#include "social/post/post_editor_rules.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

TEST(PostEditorRules, TextIsNormalisedAndTagsChecked) {
    struct Row {
        const char* given;
        const char* sent;
    };
    const Row texts[] = {
        {"\n\nпривет", "привет"},
        {"\r\n\r\nа\r\n\r\nб\r\n", "а\n\nб"},
        {"\r\r\r", ""},
        {"  текст  \n", "  текст  "},
        {" \n x", " \n x"},
    };
    for (const Row& row : texts)
        EXPECT_EQ(normalizePostText(QString::fromUtf8(row.given)), QString::fromUtf8(row.sent)) << row.given;

    struct Tag {
        const char* tag;
        bool ok;
    };
    const Tag tags[] = {{"аниме", true}, {"Art2024", true}, {"ЇжакҐ", true}, {"a-b", false},
                        {"a_b", false},  {"日本", false},    {"", false}};
    for (const Tag& row : tags) EXPECT_EQ(isValidPostHashtag(QString::fromUtf8(row.tag)), row.ok) << row.tag;
}

TEST(PostEditorRules, QuotaRulesAgreeForButtonAndSending) {
    struct Row {
        bool allowed;
        qint64 limit, remaining;
        const char* reason;
        std::optional<const char*> refusal;
    };
    const Row rows[] = {
        {true, 5, 2, "", std::nullopt},
        {true, 5, 0, "", "На этой неделе лимит постов исчерпан"},
        {true, 5, 0, " Хватит ", "Хватит"},
        // The old button rule let this through while sending refused it.
        {true, 999999, 0, "", "На этой неделе лимит постов исчерпан"},
        {true, 0, 0, "", std::nullopt},
        {false, 5, 3, "", "Публикация постов недоступна"},
        {false, 5, 3, "Бан", "Бан"},
    };
    for (const Row& row : rows) {
        UserPostQuota q;
        q.allowed = row.allowed;
        q.weeklyLimit = row.limit;
        q.remainingThisWeek = row.remaining;
        q.reason = QString::fromUtf8(row.reason);
        const std::optional<QString> refusal = quotaRefusal(q);
        EXPECT_EQ(refusal.has_value(), row.refusal.has_value()) << row.limit << " " << row.remaining;
        if (refusal && row.refusal) EXPECT_EQ(*refusal, QString::fromUtf8(*row.refusal));
        EXPECT_EQ(quotaPermitsPost(q), !row.refusal.has_value()) << "the button follows the send check";
    }
    UserPostQuota q;
    q.allowed = true;
    q.weeklyLimit = 5;
    q.createdThisWeek = 3;
    q.remainingThisWeek = 2;
    EXPECT_EQ(quotaBannerBody(q), "На этой неделе использовано 3 из 5. Осталось: 2.");
    q.weeklyLimit = 999999;
    q.reason = QStringLiteral(" Без ограничений ");
    EXPECT_EQ(quotaBannerBody(q), "Без ограничений");
    q.allowed = false;
    q.reason.clear();
    EXPECT_EQ(quotaBannerBody(q), "Публикация постов недоступна");
}

TEST(PostEditorRules, PreviewColumnsAndAttachments) {
    struct Row {
        double width;
        int count, columns;
    };
    const Row rows[] = {{800, 1, 1}, {800, 2, 2}, {800, 3, 3}, {720, 3, 3}, {719, 3, 2},
                        {420, 2, 2}, {500, 1, 1}, {419, 3, 1}};
    for (const Row& row : rows) EXPECT_EQ(editorPreviewColumns(row.width, row.count), row.columns) << row.width;

    const QByteArray bytes("\x01\x02\x03", 3);
    const Json linux = postAttachmentMap({QStringLiteral("/home/ann/Pictures/cat.PNG"), bytes}, 1);
    EXPECT_EQ(dumpJson(linux), R"({"filename":"cat.PNG","mime":"image/png","base64":"AQID"})")
        << "a Linux path leaves as its bare name";
    EXPECT_EQ(postAttachmentMap({QStringLiteral("C:\\Users\\ann\\dog.webp"), bytes}, 2)["filename"], "dog.webp");
    EXPECT_EQ(postAttachmentMap({QStringLiteral("C:\\Users\\ann\\dog.webp"), bytes}, 2)["mime"], "image/webp");
    EXPECT_EQ(postAttachmentMap({QStringLiteral("/tmp/"), bytes}, 3)["filename"], "post_3.jpg");
    EXPECT_EQ(postAttachmentMap({QStringLiteral("/tmp/x.heic"), bytes}, 1)["mime"], "image/jpeg");
}

TEST(PostEditorRules, PollMapsAndTheirRefusals) {
    PollBuilderInput input;
    EXPECT_EQ(buildPollPayload(input).toast, "Заполните вопрос и минимум 2 варианта ответа");
    input.question = QStringLiteral(" Что смотрим? ");
    input.options = {{0, QStringLiteral("Ван Пис"), false}, {0, QStringLiteral("   "), false}};
    EXPECT_EQ(buildPollPayload(input).toast, "У опроса должны быть вопрос и минимум 2 варианта ответа");
    input.options = {{7, QStringLiteral(" Ван Пис "), true}, {0, QStringLiteral(" "), false}, {0, QStringLiteral("Наруто"), false}};
    input.deadline = QDateTime::fromSecsSinceEpoch(1790000000);
    const BuiltPayload built = buildPollPayload(input);
    ASSERT_TRUE(built.map);
    EXPECT_EQ(dumpJson(*built.map),
              R"({"question":"Что смотрим?","options":[{"id":7,"text":"Ван Пис","is_correct":false},)"
              R"({"text":"Наруто","is_correct":false}],"multiple":false,"allow_change_vote":true,)"
              R"("random_order":false,"quiz_mode":false,"closes_at":1790000000})");
    input.deadline.reset();
    EXPECT_FALSE(buildPollPayload(input).map->contains("closes_at"));
}

TEST(PostEditorRules, QuizMapsAndTheirRefusals) {
    EXPECT_EQ(buildQuizPayload({EditableQuizQuestion::blank()}, 15, 3).toast, "Добавьте хотя бы один вопрос викторины");
    EditableQuizQuestion noCorrect = EditableQuizQuestion::blank();
    noCorrect.text = QStringLiteral("Кто?");
    noCorrect.options = {{0, QStringLiteral("А"), false}, {0, QStringLiteral("Б"), false}};
    const QString perQuestion =
        QStringLiteral("У каждого вопроса викторины должны быть текст, минимум 2 ответа и хотя бы один правильный вариант");
    EXPECT_EQ(buildQuizPayload({noCorrect}, 15, 3).toast, perQuestion);
    EditableQuizQuestion blankAnswers = EditableQuizQuestion::blank();
    blankAnswers.text = QStringLiteral("Где?");
    EXPECT_EQ(buildQuizPayload({blankAnswers}, 15, 3).toast, perQuestion);

    EditableQuizQuestion good;
    good.text = QStringLiteral(" Кто? ");
    good.options = {{0, QStringLiteral("Луффи"), true}, {0, QStringLiteral(" "), true}, {0, QStringLiteral("Зоро"), false}};
    const BuiltPayload built = buildQuizPayload({EditableQuizQuestion::blank(), good}, 0, 3);
    ASSERT_TRUE(built.map) << built.toast.toStdString();
    EXPECT_EQ(dumpJson(*built.map),
              R"({"questions":[{"question":"Кто?","options":[{"text":"Луффи","is_correct":true},)"
              R"({"text":"Зоро","is_correct":false}]}],"timer_seconds_per_question":0,"max_attempts":3})")
        << "a blank question is skipped; no timer sends 0";
}

TEST(PostEditorRules, DeadlinePickerRange) {
    const QDateTime now(QDate(2026, 3, 1), QTime(10, 30));
    EXPECT_EQ(pollDeadlineStart(std::nullopt, now), now.addSecs(7200));
    EXPECT_EQ(pollDeadlineStart(now.addSecs(-60), now), now.addSecs(7200)) << "a passed deadline starts afresh";
    EXPECT_EQ(pollDeadlineStart(now.addDays(3), now), now.addDays(3));
    EXPECT_EQ(pollDeadlineLastDate(now), QDate(2027, 3, 1));
}

}  // namespace
}  // namespace quorvinel
