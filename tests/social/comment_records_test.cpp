// The comment records' readers, the badge rules, the avatar addresses, the
// write reply and the spoiler markup of comment texts.

#include "core/async/clock.h"
#include "core/messages/message_plain_text.h"
#include "core/net/server_mirrors.h"
#include "core/net/site_url_normalisation.h"
#include "social/comments/anime_comment.h"
#include "social/comments/comment_text_cleaning.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

namespace quorvinel {
namespace {

Json parsed(const char* text) { return Json::parse(text); }

TEST(CommentFieldReaders, FirstUsableKeyWins) {
    const Json map = parsed(R"({"a":null,"b":"  ","c":" 12 ","d":"0x1F","e":"3.5","f":0,"g":"maybe","h":"On","i":2.0})");
    EXPECT_EQ(readFirstTextField(map, {"a", "b", "c"}), std::optional<QString>("12"));
    EXPECT_EQ(readFirstTextField(map, {"f"}), std::optional<QString>("0"));
    EXPECT_EQ(readFirstTextField(map, {"a", "b"}), std::nullopt);
    EXPECT_EQ(readFirstIntField(map, {"c"}), std::optional<qint64>(12));
    EXPECT_EQ(readFirstIntField(map, {"d"}), std::optional<qint64>(31));
    EXPECT_EQ(readFirstIntField(map, {"e", "i", "f"}), std::optional<qint64>(0)) << "fractions are skipped";
    EXPECT_EQ(readFirstIntField(map, {"e", "g"}), std::nullopt);
    EXPECT_EQ(readFirstFlagField(map, {"g", "b", "h"}), std::optional(true)) << "unknown texts are skipped";
    EXPECT_EQ(readFirstFlagField(map, {"f"}), std::optional(false));
    EXPECT_EQ(readFirstFlagField(map, {"g"}), std::nullopt);
}

TEST(AnimeCommentFromJson, ReadsTheSiteMapsTolerantly) {
    test::FakeClock clock;
    const AnimeComment a = AnimeComment::fromJson(parsed(R"({
        "comm_id":" 12 ", "autor":"  Кира ", "user_id":"0x1F", "user_group":"22", "is_register":"1",
        "text":"<p>Привет</p>мир &amp; всё", "date":"2023-05-06 07:08:09", "rating":3, "vote_num":5,
        "children_count":2, "parent":"4", "rank":"text", "current_rank":{"id":3,"level":3,"name":"Мастер"},
        "signature":"<b>Подпись</b>"})"),
                                                   1);
    EXPECT_EQ(a.id, 12);
    EXPECT_EQ(a.authorName, "Кира");
    EXPECT_EQ(a.userId, std::optional<qint64>(31));
    EXPECT_EQ(a.groupTitle, "A Класс");
    EXPECT_EQ(a.groupColor, QColor(63, 81, 181));
    EXPECT_EQ(a.text, "Привет\nмир & всё");
    EXPECT_FALSE(a.isSpoiler);
    EXPECT_EQ(a.date, QDateTime(QDate(2023, 5, 6), QTime(7, 8, 9)));
    EXPECT_EQ(a.likes, 4);
    EXPECT_EQ(a.dislikes, 1);
    EXPECT_EQ(a.childrenCount, 2);
    EXPECT_EQ(a.totalReplies, 2);
    EXPECT_TRUE(a.hasMoreReplies);
    EXPECT_EQ(a.parentId, 4);
    EXPECT_EQ(a.depth, 1);
    ASSERT_TRUE(a.rank);
    EXPECT_EQ(a.rank->name, "Мастер");
    EXPECT_EQ(a.signature, "Подпись");
    EXPECT_TRUE(a.showSignature);

    const AnimeComment b = AnimeComment::fromJson(parsed(R"({
        "id":7, "text":"[SPOILER=Финал]Он выживет[/Spoiler]", "date":"2023-13-40", "rating":-2,
        "author_rank":"text", "current_rank":null, "user_rank":{"id":1}, "signature":"Привет",
        "can_show_signature":0})"),
                                                   0);
    EXPECT_EQ(b.authorName, "Без имени");
    EXPECT_EQ(b.userId, std::nullopt);
    EXPECT_EQ(b.groupTitle, "Прохожий");
    EXPECT_TRUE(b.isSpoiler);
    EXPECT_EQ(b.text, "Он выживет");
    EXPECT_EQ(b.date, clock::localNow()) << "a bad date reads as now";
    EXPECT_EQ(b.likes, 0);
    EXPECT_EQ(b.dislikes, 2);
    EXPECT_FALSE(b.rank) << "only the first present rank key counts";
    EXPECT_FALSE(b.showSignature);
    EXPECT_FALSE(b.hasMoreReplies);

    const AnimeComment c = AnimeComment::fromJson(parsed(R"({"id":8,"is_spoiler":"TRUE","text":"просто","rating":-3,"vote_num":1,"date":""})"), 0);
    EXPECT_TRUE(c.isSpoiler);
    EXPECT_EQ(c.text, "просто");
    EXPECT_EQ(c.likes, 0);
    EXPECT_EQ(c.dislikes, 1);
    EXPECT_EQ(c.date, clock::localNow());
    EXPECT_FALSE(AnimeComment::fromJson(parsed(R"({"signature":"  "})"), 0).showSignature);
}

TEST(CommentAuthorBadge, LabelsAndColoursOfEveryGroup) {
    struct Row {
        qint64 group;
        bool registered;
        const char* title;
        const char* label;
        QColor color;
    };
    const QColor blueGrey(96, 125, 139), grey(158, 158, 158), violet(106, 85, 138), indigo(63, 81, 181);
    const Row rows[] = {
        {4, true, " Свой ", "Свой", blueGrey},       {1, false, "", "Админ", QColor(244, 67, 54)},
        {4, false, "", "Прохожий", blueGrey},        {0, true, "", "Прохожий", blueGrey},
        {5, true, "", "Прохожий", grey},             {2, true, "", "Редактор/Даббер", QColor(33, 150, 243)},
        {3, true, "", "Журналист", QColor(121, 85, 72)}, {4, true, "", "Анимешник", blueGrey},
        {7, true, "", "Даббер", QColor(156, 39, 176)}, {8, true, "", "Технарь", QColor(255, 152, 0)},
        {16, true, "", "Учебный штаб", QColor(0, 184, 212)}, {17, true, "", "F Класс", violet},
        {18, true, "", "E Класс", violet},           {19, true, "", "D Класс", violet},
        {20, true, "", "C Класс", violet},           {21, true, "", "B Класс", violet},
        {22, true, "", "A Класс", indigo},           {23, true, "", "A + Класс", indigo},
        {24, true, "", "A ++ Класс", indigo},        {25, true, "", "А+++ Знаток", indigo},
        {26, true, "", "S Гуру", indigo},            {27, true, "", "S+ Властелин", indigo},
        {9, true, "", "Пользователь", blueGrey},     {9, true, "Гость сайта", "Гость сайта", grey},
        {6, true, "Проходящий", "Проходящий", grey},
    };
    for (const Row& row : rows) {
        const QString label = userGroupLabel(row.group, row.registered, QString::fromUtf8(row.title));
        EXPECT_EQ(label, QString::fromUtf8(row.label)) << row.group;
        EXPECT_EQ(userGroupColor(row.group, label), row.color) << row.group << " " << row.label;
    }
    EXPECT_EQ(userGroupLabel(9, true, "", true), "Админ");
    EXPECT_EQ(userGroupColor(9, "", true), QColor(244, 67, 54));
}

TEST(CommentAvatarAddress, ResolvesAgainstTheDefaultBase) {
    const QString base = defaultApiBaseUrl();
    auto resolve = [](const char* value) { return resolveCommentAvatarUrl(QString::fromUtf8(value)); };
    EXPECT_EQ(resolveCommentAvatarUrl(std::nullopt), "");
    EXPECT_EQ(resolve("   "), "");
    EXPECT_EQ(resolve("MailTo:a@b.ru"), "");
    EXPECT_EQ(resolve("user@mail.ru"), "");
    EXPECT_EQ(resolve("Face_1.PNG"), ServerMirrors::instance().normalizeSiteUrl(base + "/uploads/fotos/Face_1.PNG"));
    EXPECT_EQ(resolve("@//cdn.example.org/a.png"), "https://cdn.example.org/a.png");
    EXPECT_EQ(resolve("/uploads/x/a.png"), ServerMirrors::instance().normalizeSiteUrl(base + "/uploads/x/a.png"));
    EXPECT_EQ(resolve("https://cdn.example.org/b.png"), "https://cdn.example.org/b.png");
    EXPECT_EQ(resolve("dir/a.png"), ServerMirrors::instance().normalizeSiteUrl(base + "/dir/a.png"));
}

TEST(CommentWriteResult, FromReplyRows) {
    struct Row {
        const char* reply;
        qint64 sentParent;
        qint64 id, parent;
        bool approved;
        const char* mode;
        bool merged;
        std::optional<QString> text;
    };
    const Row rows[] = {
        {R"({"status":"success","result":{"comment_write":{"id":"55","mode":" MERGED "}}})", 9, 55, 9, true, "merged", true, std::nullopt},
        {R"({"status":"success","result":{"parent_id":"3","approved":"0","comment_write":{"comment":{"id":12},"text":"x"}}})", 9, 12, 3, false, "", false, QString("x")},
        {R"({"comment_id":" 8 ","parent_id":0,"approved":"Yes","result":[1]})", 4, 8, 4, true, "", false, std::nullopt},
        {R"({"result":{"comment_id":"abc","comment_write":{"merged":"true","text":null}}})", 0, 0, 0, true, "", true, std::nullopt},
    };
    for (const Row& row : rows) {
        const AnimeCommentWriteResult r = AnimeCommentWriteResult::fromReply(parsed(row.reply), row.sentParent);
        EXPECT_EQ(r.id, row.id) << row.reply;
        EXPECT_EQ(r.parentId, row.parent) << row.reply;
        EXPECT_EQ(r.approved, row.approved) << row.reply;
        EXPECT_EQ(r.mode, row.mode) << row.reply;
        EXPECT_EQ(r.merged, row.merged) << row.reply;
        EXPECT_EQ(r.text, row.text) << row.reply;
    }
}

TEST(CommentSpoilerMarkup, DetectsAndStripsTheSiteMarkers) {
    EXPECT_FALSE(hasSpoilerMarkup(""));
    EXPECT_TRUE(hasSpoilerMarkup("a [SPOILER]b"));
    EXPECT_TRUE(hasSpoilerMarkup(R"(<div data-spoiler="1">x</div>)"));
    EXPECT_TRUE(hasSpoilerMarkup(R"(<div class="spoiler">x</div>)"));
    EXPECT_TRUE(hasSpoilerMarkup("<div class='spoiler'>x</div>"));
    EXPECT_FALSE(hasSpoilerMarkup("spoiler alert"));

    EXPECT_EQ(stripSpoilerMarkup("   "), std::nullopt);
    EXPECT_EQ(stripSpoilerMarkup("plain"), std::nullopt);
    EXPECT_EQ(stripSpoilerMarkup("[SPOILER=Title]inner[/SpOiLeR]"), std::optional<QString>("inner"));
    EXPECT_EQ(stripSpoilerMarkup(R"(<div data-spoiler="1">x</div>)"), std::optional<QString>(R"(<div data-spoiler="1">x</div>)"));
    EXPECT_EQ(stripSpoilerMarkup("<div class=\"dle-spoiler\"><span class='x title_spoiler y'>Заголовок\nспойлера</span>"
                                 "<div class=\"text_spoiler\">Суть</div></div>"),
              std::optional<QString>("<div class=\"dle-spoiler\"><div class=\"text_spoiler\">Суть</div></div>"));

    struct Row {
        const char* in;
        const char* out;
    };
    const Row captions[] = {
        {"ПОКАЗАТЬ / скрыть ТЕКСТ: суть", "суть"},
        {"суть Показать / Скрыть текст", "суть Показать / Скрыть текст"},
        {"Показати/Сховати текст — суть", "суть"},
        {"show/hide text - суть", "суть"},
        {"a Show spoiler b", "a b"},
        {"a Показать спойлер b", "a Показать спойлер b"},
        {"   ", "   "},
        {":： суть", "суть"},
    };
    for (const Row& row : captions) {
        EXPECT_EQ(stripSpoilerToggleCaptions(QString::fromUtf8(row.in)), QString::fromUtf8(row.out)) << row.in;
    }
}

TEST(CommentPlainText, SiteHtmlRows) {
    struct Row {
        const char* in;
        const char* out;
    };
    const Row rows[] = {
        {"", ""},
        {R"(one<p class="x">two</p>three<br/>four)", "onetwo\nthree\nfour"},
        {R"(a <img src="x.png" alt=" smile "> b <img src="y.png"> c)", "a smile b  c"},
        {"<p>one</p>\n\n<p>two</p>", "one\ntwo"},
        {"one\n \n \n \ntwo", "one\n\ntwo"},
        {"<b><i></i></b>", ""},
        {"&lt;b&gt;bold&lt;/b&gt; &amp; more", "bold & more"},
        {"a\t\tb", "a b"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(stripHtmlToText(QString::fromUtf8(row.in)), QString::fromUtf8(row.out)) << row.in;
    }
}

}  // namespace
}  // namespace quorvinel
