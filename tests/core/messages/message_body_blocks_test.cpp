// The blocks inside message texts: forwards with their source, reply
// quotes, watch room invitations and emoji codes, read from good and broken
// texts alike.

#include "core/messages/message_body_blocks.h"

#include <gtest/gtest.h>

using namespace quorvinel;

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

QString inviteBlock(const QByteArray& json, bool urlSafe = false) {
    const QByteArray payload =
        json.toBase64(urlSafe ? QByteArray::Base64UrlEncoding : QByteArray::Base64Encoding);
    return WatchRoomInvite::kStart + QString::fromLatin1(payload) + WatchRoomInvite::kEnd;
}

TEST(ForwardBlock, ReadsCommentPreviewAndMeta) {
    const QString text = u8("Смотри, что нашёл\n<<<FWD>>>\nКто смотрит сегодня?\n"
                            "<<<FWD_META>>>chat_id=5;msg_id=9;user_id=3;chat_title=%D0%A7%D0%B0%D1%82;"
                            "user_name=Ann<<<END_FWD_META>>>");
    const ForwardReading r = ForwardBlock::read(text);
    ASSERT_TRUE(r.meta);
    EXPECT_EQ(*r.meta, (ForwardMeta{5, 9, 3, u8("Чат"), u8("Ann")}));
    EXPECT_EQ(r.body, u8("Смотри, что нашёл"));
    EXPECT_EQ(r.preview, u8("Кто смотрит сегодня?"));

    // Without a comment the body is empty; without a marker the text is the body.
    EXPECT_EQ(ForwardBlock::read(u8("<<<FWD>>>\nпревью")).body, QString());
    EXPECT_EQ(ForwardBlock::read(u8("<<<FWD>>>\nпревью")).preview, u8("превью"));
    const ForwardReading plain = ForwardBlock::read(u8("  просто текст <<<END_FWD_META>>> и <<<FWD_META>>>"));
    EXPECT_FALSE(plain.meta);
    EXPECT_EQ(plain.body, u8("  просто текст <<<END_FWD_META>>> и <<<FWD_META>>>"));
    EXPECT_EQ(plain.preview, QString());
}

TEST(ForwardBlock, MetaRules) {
    struct Case {
        const char* meta;
        std::optional<ForwardMeta> expected;
    };
    const Case cases[] = {
        {"chat_id=0;msg_id=1", std::nullopt},
        {"chat_id=x;msg_id=1", std::nullopt},
        {"msg_id=1", std::nullopt},
        {"chat_id=-4", std::nullopt},
        {"chat_id=7;msg_id=abc;user_id=;chat_title=", ForwardMeta{7, 0, 0, u8("Беседа"), u8("Пользователь")}},
        {"chat_id=7;chat_id=8; =x;;noequals;user_name=%E0%A4", ForwardMeta{8, 0, 0, u8("Беседа"), u8("%E0%A4")}},
        {" chat_id = 3 ; chat_title=%ZZ ; user_name=%41%42", ForwardMeta{3, 0, 0, u8("%ZZ"), u8("AB")}},
    };
    for (const Case& c : cases) EXPECT_EQ(ForwardBlock::parseMeta(u8(c.meta)), c.expected) << c.meta;
}

TEST(ForwardBlock, WriteReadsBack) {
    const ForwardMeta source{40, 12, 3, u8("Клуб; любителей=меха"), u8("demo2 (админ)")};
    const QString text = ForwardBlock::write(u8("  глянь  "), u8("Опенинг лучший"), source);
    EXPECT_TRUE(text.startsWith(u8("глянь\n<<<FWD>>>\nОпенинг лучший\n<<<FWD_META>>>chat_id=40;msg_id=12;user_id=3;")));
    EXPECT_TRUE(text.contains(u8("user_name=demo2%20(%D0%B0%D0%B4%D0%BC%D0%B8%D0%BD)<<<END_FWD_META>>>")));
    EXPECT_FALSE(text.endsWith(u'\n'));
    const ForwardReading r = ForwardBlock::read(text);
    EXPECT_EQ(r.meta, source);
    EXPECT_EQ(r.body, u8("глянь"));
    EXPECT_EQ(r.preview, u8("Опенинг лучший"));
    EXPECT_TRUE(ForwardBlock::write(u8("  "), u8("p"), source).startsWith(ForwardBlock::kMarker));
    EXPECT_EQ(percentEncodeUriComponent(u8("a-_.!~*'() ;=%")), u8("a-_.!~*'()%20%3B%3D%25"));
}

TEST(PmReplyQuote, ReadsTheFirstBlock) {
    struct Case {
        const char* text;
        const char* body;
        std::optional<const char*> quote;
    };
    const Case cases[] = {
        {"<blockquote><b>Ann:</b> привет</blockquote>\nи тебе", "и тебе", "Ann: привет"},
        {"<BLOCKQUOTE><b>Ann:</b> привет</BLOCKQUOTE>ok", "\xF0\x9F\x91\x8C", "Ann: привет"},
        {"<blockquote>one</blockquote> mid <blockquote>two</blockquote>", "mid two", "one"},
        {"без цитаты :fire:", "без цитаты \xF0\x9F\x94\xA5", std::nullopt},
        {"<blockquote>a <img src=\"x.png\" alt=\"\xF0\x9F\x98\x80\"></blockquote>", "", "a \xF0\x9F\x98\x80"},
        {"<blockquote>незакрытая", "незакрытая", std::nullopt},
    };
    for (const Case& c : cases) {
        const QuoteReading r = PmReplyQuote::read(u8(c.text));
        EXPECT_EQ(r.body, u8(c.body)) << c.text;
        EXPECT_EQ(r.quote.has_value(), c.quote.has_value()) << c.text;
        if (r.quote && c.quote) EXPECT_EQ(*r.quote, u8(*c.quote)) << c.text;
    }
}

TEST(PmReplyQuote, WriteEscapesMarkup) {
    // A quoted text holding the closing tag would end the quote early.
    const QString text = PmReplyQuote::write(u8("Ann"), u8("см. </blockquote> & <i>"), u8("ответ"));
    EXPECT_EQ(text, u8("<blockquote><b>Ann:</b> см. &lt;/blockquote&gt; &amp; &lt;i&gt;</blockquote>\nответ"));
    const QuoteReading r = PmReplyQuote::read(text);
    ASSERT_TRUE(r.quote);
    EXPECT_TRUE(r.quote->startsWith(u8("Ann: см."))) << r.quote->toStdString();
    EXPECT_EQ(r.body, u8("ответ"));
    EXPECT_EQ(PmReplyQuote::write(u8("A"), u8("b"), QString()), u8("<blockquote><b>A:</b> b</blockquote>"));
}

TEST(WatchRoomInvite, ParseStripAndLabel) {
    const QByteArray json = R"({"room_id": 15, "anime_title": "Клинок", "post_id": 3, "poster": "p.jpg"})";
    const QString block = inviteBlock(json);
    const std::optional<WatchRoomInvite> invite = WatchRoomInvite::parse(u8("Заходи! ") + block + u8(" жду"));
    ASSERT_TRUE(invite);
    EXPECT_EQ(invite->roomId, u8("15"));
    EXPECT_EQ(invite->title, u8("Клинок"));
    EXPECT_EQ(invite->playerType, u8("internal"));
    EXPECT_EQ(WatchRoomInvite::playerLabel(*invite), u8("Внутренний"));
    EXPECT_EQ(WatchRoomInvite::strip(u8("Заходи! ") + block + u8(" жду")), u8("Заходи!  жду"));
    EXPECT_EQ(WatchRoomInvite::strip(block), QString());

    struct Case {
        QString text;
        std::optional<QString> roomId;
    };
    const Case cases[] = {
        {inviteBlock(R"({"id":"ab7","room_id":null,"player_type":" voice "})"), u8("ab7")},
        {inviteBlock(R"({"room_id":"r1","title":"T"})", true), u8("r1")},
        {inviteBlock(R"([{"room_id":"r1"}])"), std::nullopt},
        {inviteBlock(R"({"room_id":"  "})"), std::nullopt},
        {WatchRoomInvite::kStart + WatchRoomInvite::kEnd, std::nullopt},
        {WatchRoomInvite::kStart + u8("не base64!") + WatchRoomInvite::kEnd, std::nullopt},
        {WatchRoomInvite::kStart + QString::fromLatin1(QByteArray("not json").toBase64()) + WatchRoomInvite::kEnd,
         std::nullopt},
        {WatchRoomInvite::kStart + inviteBlock(R"({"room_id":"later"})"), std::nullopt},  // the first start only
        {inviteBlock(R"({"room_id":"first"})") + inviteBlock(R"({"room_id":"second"})"), u8("first")},
        {WatchRoomInvite::kEnd + WatchRoomInvite::kStart, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<WatchRoomInvite> parsed = WatchRoomInvite::parse(c.text);
        EXPECT_EQ(parsed ? std::optional(parsed->roomId) : std::nullopt, c.roomId) << c.text.toStdString();
    }
    const auto voice = WatchRoomInvite::parse(cases[0].text);
    ASSERT_TRUE(voice);
    EXPECT_EQ(WatchRoomInvite::playerLabel(*voice), u8("Озвучка"));
    // Two blocks both go; a start without an end stays.
    EXPECT_EQ(WatchRoomInvite::strip(cases[8].text), QString());
    const QString open = u8("a ") + WatchRoomInvite::kStart + u8("xyz");
    EXPECT_EQ(WatchRoomInvite::strip(open), open);
}

TEST(ExpandEmojiCodes, ThreePasses) {
    const std::pair<const char*, const char*> cases[] = {
        {"ok ok", "\xF0\x9F\x91\x8C ok"},
        {"[fire] :fire: fire", "\xF0\x9F\x94\xA5 \xF0\x9F\x94\xA5 \xF0\x9F\x94\xA5"},
        {"[FIRE]", "\xF0\x9F\x94\xA5"},
        {"smiles", "smiles"},
        {"Ну XD", "Ну \xF0\x9F\x98\x82"},
        {":D", "\xF0\x9F\x98\x81"},
        {":) <3 ;)", ":) <3 ;)"},
        {"[nope] :nope:", "[nope] :nope:"},
        {"a\nheart\n", "a\n\xE2\x9D\xA4\xEF\xB8\x8F\n"},
        {"facepalm", "\xF0\x9F\xA4\xA6\xE2\x80\x8D\xE2\x99\x82\xEF\xB8\x8F"},
        {"", ""},
    };
    for (const auto& [text, expanded] : cases) EXPECT_EQ(expandEmojiCodes(u8(text)), u8(expanded)) << text;
}

}  // namespace
