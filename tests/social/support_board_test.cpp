// The support board's reader, its card rules and its store: the tolerant
// JSON rules, the built-in board, accent, layout and picture tables, and the
// remote, packaged and built-in fallbacks with the ten-minute cache.

#include "core/service_reset.h"
#include "social/support_board/support_board.h"
#include "social/support_board/support_board_card_rules.h"
#include "social/support_board/support_board_store.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

SupportBoard boardOf(const char* json) { return SupportBoard::fromJson(Json::parse(json)); }

QStringList titlesOf(const QList<SupportBoardCard>& cards) {
    QStringList titles;
    for (const SupportBoardCard& card : cards) titles << card.title;
    return titles;
}

struct JsonCase {
    const char* name;
    const char* json;
    QStringList announcements;
    int faqs;
    QStringList information;
    QString title;
};

TEST(SupportBoardJson, TheAliasRulesSourcesAndKeptCards) {
    const JsonCase cases[] = {
        {"tabs", R"({"tabs": {"announcements": [{"title": "A"}]}})", {"A"}, 0, {}, "Доска объявлений"},
        {"news when the others are absent", R"({"news": [{"title": "N"}]})", {"N"}, 0, {}, "Доска объявлений"},
        {"null key falls through", R"({"announcements": null, "news": [{"title": "N"}]})", {"N"}, 0, {}, ""},
        {"present key wins over tabs", R"({"faqs": "x", "tabs": {"faq": [{"question": "Q"}]}})", {}, 0, {}, ""},
        {"items of a map", R"({"announcements": {"items": [{"title": "a"}, {"title": "b"}]}})", {"a", "b"}, 0, {}, ""},
        {"values of a map in order", R"({"announcements": {"y": {"title": "b"}, "x": {"title": "a"}}})", {"b", "a"}, 0, {}, ""},
        {"image and link only is dropped", R"({"info": [{"image": "p.png", "linkUrl": "https://e.org"}, {"text": "t"}]})", {}, 0, {""}, ""},
        {"present empty title wins over name", R"({"announcements": [{"title": "", "name": "A"}, {"title": "", "name": "B", "text": "t"}]})", {""}, 0, {}, ""},
        {"a board that is a list", R"([{"title": "A"}])", {}, 0, {}, "Доска объявлений"},
        {"blank title falls back", R"({"title": "   ", "faq": [{"answer": "only an answer"}, {}]})", {}, 1, {}, "Доска объявлений"},
        {"name as title, information tab", R"({"name": 42, "tabs": {"information": [{"headline": "I"}]}})", {}, 0, {"I"}, "42"},
    };
    for (const JsonCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SupportBoard board = boardOf(c.json);
        EXPECT_EQ(titlesOf(board.announcements), c.announcements);
        EXPECT_EQ(board.faqs.size(), c.faqs);
        EXPECT_EQ(titlesOf(board.information), c.information);
        if (!c.title.isEmpty()) EXPECT_EQ(board.title, c.title);
    }
    EXPECT_EQ(boardOf("{}").subtitle, QStringLiteral("Новости, ответы и важная информация от команды проекта."));
    EXPECT_EQ(SupportBoard::fromJson(Json("not a map")), SupportBoard());
}

TEST(SupportBoardJson, CardAndQuestionFieldsNumbersAndPictures) {
    const SupportBoardCard card = SupportBoardCard::fromJson(Json::parse(
        R"({"id": 7, "name": " T ", "desc": "x", "cover": "c.png", "href": "e.org", "ctaText": "Go", "tag": "B",
            "variant": "compact", "align": "right", "color": "#fff000", "caption": 1.5})"));
    EXPECT_EQ(card.id, "7");
    EXPECT_EQ(card.title, "T");
    EXPECT_EQ(card.text, "x");
    EXPECT_EQ(card.image, "c.png");
    EXPECT_EQ(card.linkUrl, "e.org");
    EXPECT_EQ(card.linkLabel, "Go");
    EXPECT_EQ(card.badge, "B");
    EXPECT_EQ(card.style, "compact");
    EXPECT_EQ(card.layout, "right");
    EXPECT_EQ(card.accentColor, "#fff000");
    EXPECT_EQ(card.footer, "1.5");

    const SupportBoardFaqItem item = SupportBoardFaqItem::fromJson(Json::parse(
        R"({"q": "Q", "a": "A", "image": "p0", "images": ["p0", "", "p1", "p2", "p1", "p3", "p4", "p5"]})"));
    EXPECT_EQ(item.question, "Q");
    EXPECT_EQ(item.answer, "A");
    EXPECT_EQ(item.images, (QStringList{"p0", "p1", "p2", "p3", "p4"})) << "the image first, distinct, at most five";
    EXPECT_EQ(SupportBoardFaqItem::fromJson(Json::parse(R"({"photos": "single"})")).images, QStringList())
        << "a text is no list";

    EXPECT_EQ(supportBoardText(Json()), "");
    EXPECT_EQ(supportBoardText(Json(), "fb"), "fb");
    EXPECT_EQ(supportBoardTextList(Json::parse(R"({"a": " x ", "b": "", "c": 3})")), (QStringList{"x", "3"}));
    EXPECT_EQ(supportBoardFaqKey(SupportBoardFaqItem{.id = "  k  "}, 3), "k");
    EXPECT_EQ(supportBoardFaqKey(SupportBoardFaqItem{}, 1), "faq_1");
}

TEST(SupportBoardJson, TheBuiltInBoard) {
    const SupportBoard board = SupportBoard::builtIn();
    EXPECT_EQ(board.title, "Доска объявлений");
    ASSERT_EQ(board.announcements.size(), 2);
    EXPECT_EQ(board.announcements[0].id, "connection-help");
    EXPECT_EQ(board.announcements[0].text,
              "1. Проверьте подключение к интернету.\n2. Проверьте время на устройстве по часовому поясу.\n"
              "3. Попробуйте подключить VPN.");
    EXPECT_EQ(board.announcements[0].accentColor, "#42A5F5");
    EXPECT_EQ(board.announcements[1].image, "assets/logo/logo.png");
    EXPECT_EQ(board.announcements[1].badge, "JSON");
    ASSERT_EQ(board.faqs.size(), 1);
    EXPECT_EQ(board.faqs[0].images, QStringList{"assets/support_board/faq/filter_step_1.png"});
    ASSERT_EQ(board.information.size(), 1);
    EXPECT_EQ(board.information[0].style, "compact");
}

TEST(SupportBoardAccent, HexRgbArgbAndRefusals) {
    struct Case {
        const char* text;
        std::optional<QRgb> argb;
    };
    const Case cases[] = {{"#1E88E5", 0xFF1E88E5}, {" 1e88e5 ", 0xFF1E88E5}, {"801E88E5", 0x801E88E5},
                          {"#801E88E5", 0x801E88E5}, {"#12345", std::nullopt},  {"red", std::nullopt},
                          {"", std::nullopt},          {"#GG0000", std::nullopt}, {"##123456", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<QColor> color = supportBoardAccentColor(QString::fromUtf8(c.text));
        ASSERT_EQ(color.has_value(), c.argb.has_value());
        if (color) EXPECT_EQ(color->rgba(), *c.argb);
    }
}

TEST(SupportBoardCardLayout, ModesSpellingsAndTheRowFrom320) {
    struct Case {
        const char* style;
        const char* layout;
        double width;
        bool row, right, compact, highlight;
        double pictureHeight;
    };
    const Case cases[] = {
        {"", "Image_Right", 400, true, true, false, false, 104},
        {"", "image-right", 320, true, true, false, false, 104},
        {"", "RIGHT", 500, true, true, false, false, 104},
        {"", "imageRight", 500, true, true, false, false, 104},
        {"", "left", 500, true, false, false, false, 104},
        {"", "Image_Right", 300, false, true, false, false, 150},
        {"Compact", "", 400, true, false, true, false, 86},
        {"compact", "", 319, false, false, true, false, 150},
        {"highlight", "", 400, true, false, false, true, 104},
        {"feature", "", 400, true, false, false, false, 104},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.style) + "/" + c.layout + "/" + std::to_string(c.width));
        const SupportBoardCardLayout l = supportBoardCardLayout(c.style, c.layout, c.width);
        EXPECT_EQ(l.row, c.row);
        EXPECT_EQ(l.imageRight, c.right);
        EXPECT_EQ(l.compact, c.compact);
        EXPECT_EQ(l.highlight, c.highlight);
        EXPECT_EQ(l.pictureHeight, c.pictureHeight);
        EXPECT_EQ(l.pictureWidth, c.row ? c.pictureHeight : c.width);
    }
}

class SupportBoardPicture : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("QUORVINEL_API_MIRRORS", "http://127.0.0.1:9");
        resetServicesForTesting();
    }
    void TearDown() override {
        qunsetenv("QUORVINEL_API_MIRRORS");
        resetServicesForTesting();
    }
};

TEST_F(SupportBoardPicture, ResolutionAndConfinement) {
    struct Case {
        const char* reference;
        const char* source;  // "" for none
        bool asset;
    };
    const Case cases[] = {
        {" assets/board/a.png ", "qrc:/assets/board/a.png", true},
        {"assets/support_board/faq/filter_step_1.png", "qrc:/assets/support_board/faq/filter_step_1.png", true},
        {"assets/../secret.png", "", false},
        {"assets/board/../../x.png", "", false},
        {"assets/board\\..\\x.png", "", false},
        {"assets//a.png", "", false},
        {"https://cdn.example.org/a.png", "https://cdn.example.org/a.png", false},
        {"http://127.0.0.1:9/a.png", "http://127.0.0.1:9/a.png", false},
        {"board/a.png", "http://127.0.0.1:9/app_assets/board/a.png", false},
        {"/etc/passwd", "http://127.0.0.1:9/app_assets/etc/passwd", false},
        {"board/../../up.png", "", false},  // climbs out of the app assets: no picture
        {"   ", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        const auto picture = resolveSupportBoardPicture(QString::fromUtf8(c.reference));
        if (QByteArrayView(c.source).isEmpty()) {
            EXPECT_FALSE(picture.has_value());
            continue;
        }
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->source, QString::fromUtf8(c.source));
        EXPECT_EQ(picture->asset, c.asset);
    }
}

class SupportBoardStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.listen());
        qputenv("QUORVINEL_API_MIRRORS", server.baseUrl().toUtf8());
        resetServicesForTesting();
        SupportBoardStore::resetForTesting();
        ASSERT_TRUE(dir.isValid());
        packaged = dir.filePath("support_board.json");
        writePackaged(R"({"title": "Packaged", "announcements": [{"title": "P"}]})");
        SupportBoardStore::setPackagedAssetPathForTesting(packaged);
        server.route(kPath, {200, R"({"title": "Remote", "faq": [{"question": "Q"}]})"});
    }
    void TearDown() override {
        SupportBoardStore::resetForTesting();
        qunsetenv("QUORVINEL_API_MIRRORS");
        resetServicesForTesting();
    }
    void writePackaged(const QByteArray& text) {
        QFile file(packaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    int gets() const { return server.requestCount(kPath); }

    static constexpr const char* kPath = "/app_assets/support_board.json";
    test::FakeClock clock;
    test::TestHttpServer server;
    QTemporaryDir dir;
    QString packaged;
};

TEST_F(SupportBoardStoreTest, RemoteThenPackagedThenBuiltIn) {
    EXPECT_EQ(SupportBoardStore::remoteUrl(), server.baseUrl() + "/app_assets/support_board.json");
    EXPECT_EQ(test::runTask(SupportBoardStore::fetchRemote()).title, "Remote");
    EXPECT_EQ(server.requests().value(0).method, "GET");

    server.route(kPath, {500, "oops", "text/plain"});
    EXPECT_EQ(test::failureMessage(SupportBoardStore::fetchRemote()), "support_board_status_500");
    EXPECT_EQ(test::runTask(SupportBoardStore::loadWithFallbacks()).title, "Packaged");

    for (const QByteArray& bad : {QByteArray("{\"title\": \"\xff\xfe\"}"), QByteArray("{not json")}) {
        server.route(kPath, {200, bad});
        EXPECT_ANY_THROW(test::runTask(SupportBoardStore::fetchRemote())) << bad.toStdString();
        EXPECT_EQ(test::runTask(SupportBoardStore::loadWithFallbacks()).title, "Packaged");
    }

    SupportBoardStore::setPackagedAssetPathForTesting(dir.filePath("missing.json"));
    EXPECT_ANY_THROW(test::runTask(SupportBoardStore::loadPackaged()));
    EXPECT_EQ(test::runTask(SupportBoardStore::loadWithFallbacks()), SupportBoard::builtIn());
    EXPECT_EQ(test::runTask(SupportBoardStore::loadPackagedOrBuiltIn()), SupportBoard::builtIn());
}

TEST_F(SupportBoardStoreTest, ThePackagedTextIsReadOncePerProcessAndBrokenTextFallsBack) {
    EXPECT_EQ(test::runTask(SupportBoardStore::loadPackaged()).title, "Packaged");
    writePackaged(R"({"title": "Changed"})");
    EXPECT_EQ(test::runTask(SupportBoardStore::loadPackaged()).title, "Packaged") << "kept per key";

    SupportBoardStore::resetForTesting();
    writePackaged("{\"title\": \"\xc3\"}");
    SupportBoardStore::setPackagedAssetPathForTesting(packaged);
    EXPECT_ANY_THROW(test::runTask(SupportBoardStore::loadPackaged())) << "malformed UTF-8";
    EXPECT_EQ(test::runTask(SupportBoardStore::loadPackagedOrBuiltIn()), SupportBoard::builtIn());
    EXPECT_EQ(gets(), 0) << "the packaged mode never asks the server";
}

TEST_F(SupportBoardStoreTest, TheRealPackagedBoardReads) {
    SupportBoardStore::resetForTesting();
    const SupportBoard board = test::runTask(SupportBoardStore::loadPackaged());
    EXPECT_EQ(board.announcements.size(), 2);
    EXPECT_EQ(board.faqs.size(), 4);
    EXPECT_EQ(board.information.size(), 2);
    int withThree = 0;
    for (const SupportBoardFaqItem& item : board.faqs) {
        withThree += item.images.size() == 3 ? 1 : 0;
        for (const QString& image : item.images) EXPECT_TRUE(QFile::exists(u':' + image)) << image.toStdString();
    }
    EXPECT_EQ(withThree, 1);
    for (const auto& cards : {board.announcements, board.information}) {
        for (const SupportBoardCard& card : cards) EXPECT_TRUE(QFile::exists(u':' + card.image)) << card.image.toStdString();
    }
    EXPECT_TRUE(QFile::exists(":/assets/support_board/faq/filter_step_1.png"));
}

TEST_F(SupportBoardStoreTest, TheSixSecondTimeOutFallsBack) {
    test::TestHttpReply slow{200, R"({"title": "Late"})"};
    slow.delayMs = 60000;
    server.route(kPath, slow);
    Task<SupportBoard> load = SupportBoardStore::loadWithFallbacks();
    ASSERT_TRUE(test::spinUntil([&] { return gets() == 1; }));
    clock.advance(5900ms);
    test::spinFor(50ms);
    EXPECT_FALSE(load.isReady());
    clock.advance(200ms);
    EXPECT_EQ(test::runTask(load).title, "Packaged");
}

TEST_F(SupportBoardStoreTest, TheCacheSharedLoadsForcedLoadsAndClearing) {
    Task<SupportBoard> first = SupportBoardStore::load();
    Task<SupportBoard> second = SupportBoardStore::load();
    EXPECT_EQ(test::runTask(first).title, "Remote");
    EXPECT_EQ(test::runTask(second).title, "Remote");
    EXPECT_EQ(gets(), 1) << "two loads, one request";

    clock.advance(9min);
    EXPECT_TRUE(SupportBoardStore::load().isReady()) << "fresh at 9 minutes";
    EXPECT_EQ(gets(), 1);
    clock.advance(2min);
    server.route(kPath, {200, R"({"title": "Newer"})"});
    EXPECT_EQ(test::runTask(SupportBoardStore::load()).title, "Newer") << "read again at 11 minutes";
    EXPECT_EQ(gets(), 2);

    EXPECT_EQ(test::runTask(SupportBoardStore::load(true)).title, "Newer");
    EXPECT_EQ(gets(), 3) << "a forced load skips the cache";

    SupportBoardStore::clearCache();
    EXPECT_FALSE(SupportBoardStore::hasCachedBoardForTesting());
    server.route(kPath, {500, "down", "text/plain"});
    EXPECT_EQ(test::runTask(SupportBoardStore::load()).title, "Packaged") << "the fallback is cached as well";
    EXPECT_TRUE(SupportBoardStore::hasCachedBoardForTesting());
}

TEST_F(SupportBoardStoreTest, AForcedLoadReplacesTheOneInFlightWithoutClearingAnother) {
    test::TestHttpReply slow{200, R"({"title": "Slow"})"};
    slow.delayMs = 60000;
    server.routeSequence(kPath, {slow, test::TestHttpReply{200, R"({"title": "Forced"})"}});
    Task<SupportBoard> older = SupportBoardStore::load();
    ASSERT_TRUE(test::spinUntil([&] { return gets() == 1; }));
    Task<SupportBoard> forced = SupportBoardStore::load(true);
    EXPECT_EQ(test::runTask(forced).title, "Forced");
    // The forced load was the one in flight and ended: a new unforced load
    // reads the cache it left instead of joining the older load.
    EXPECT_EQ(test::runTask(SupportBoardStore::load()).title, "Forced");
    EXPECT_FALSE(older.isReady());
    clock.advance(SupportBoardStore::kRemoteTimeout);
    EXPECT_EQ(test::runTask(older).title, "Packaged") << "the older load still completes for its callers";
    EXPECT_EQ(test::runTask(SupportBoardStore::load()).title, "Packaged") << "the last to finish leaves its board";
    EXPECT_EQ(gets(), 2);
}

}  // namespace
}  // namespace quorvinel
