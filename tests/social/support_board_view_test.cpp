// The support board view: its first frame, the tabs and their empty texts,
// one open question at a time, reloads that keep the tab and the question,
// links through a fake launcher, the card's layout, and the page the
// load-error panel opens. Named shots of the stand-in's board and of the
// built-in board.

#include "core/external_url_launcher.h"
#include "core/service_reset.h"
#include "core/ui/app_toast.h"
#include "core/widgets/support_board_hook.h"
#include "social/support_board/support_board_screen_state.h"
#include "social/support_board/support_board_store.h"
#include "support/mouse_clicks.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/test_http_server.h"
#include "support/view_shot.h"
#include "tools/stand_in_client_test.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::findItem;
using test::shownTexts;
using test::spinUntil;

// Pictures of the app's resources that have been decoded and are ready below `root`.
int readyPackagedPictures(QQuickItem* root) {
    int count = 0;
    if (root->property("resolvedSource").toString().startsWith(u"qrc:/") && root->property("ready").toBool()) ++count;
    for (QQuickItem* child : root->childItems()) count += readyPackagedPictures(child);
    return count;
}

const QUrl kScreen(QStringLiteral("qrc:/Quorvinel/Social/SupportBoard/SupportBoardScreen.qml"));

const QByteArray kBoard = R"json({
  "title": "Remote board",
  "subtitle": "From the server",
  "announcements": [
    {"title": "Linked", "text": "t", "linkUrl": " example.org/a "},
    {"title": "Plain", "text": "no link", "linkUrl": "   "},
    {"title": "Script", "text": "s", "linkUrl": "javascript:alert(1)"}
  ],
  "faq": [
    {"question": "First", "answer": "one", "images": ["https://127.0.0.1:9/1.png", "https://127.0.0.1:9/2.png", "https://127.0.0.1:9/3.png"]},
    {"question": "Second", "answer": "two"},
    {"id": "  third  ", "question": "Third", "answer": "three", "linkUrl": "https://example.org/faq"}
  ],
  "info": []
})json";

class SupportBoardScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        ASSERT_TRUE(server.listen());
        qputenv("QUORVINEL_API_MIRRORS", server.baseUrl().toUtf8());
        resetServicesForTesting();
        SupportBoardStore::resetForTesting();
        server.route(kPath, {200, kBoard});
        setExternalUrlLauncherForTesting([this](const QUrl& url) {
            opened << url.toString();
            return url.scheme() == u"https";
        });
    }
    void TearDown() override {
        hideAppToast();
        setExternalUrlLauncherForTesting({});
        SupportBoardStore::resetForTesting();
        qunsetenv("QUORVINEL_API_MIRRORS");
        resetServicesForTesting();
    }

    QQuickItem* show(QVariantMap props = {}, QSize size = QSize(720, 900)) {
        window.resize(size);
        window.show();
        QObject* root = loader.load(kScreen, props);
        auto* item = qobject_cast<QQuickItem*>(root);
        if (!item) return nullptr;
        item->setParentItem(window.contentItem());
        item->setWidth(size.width());
        return item;
    }
    static SupportBoardScreenState* stateOf(QQuickItem* screen) {
        return screen->property("boardState").value<SupportBoardScreenState*>();
    }
    // The selected tab faded in and the panel grown to it, so clicks reach it.
    static bool settled(QQuickItem* screen) {
        const int tab = stateOf(screen)->tab();
        QQuickItem* shown = findItem(screen, tab == 1 ? "supportBoardFaqs"
                                                      : (tab == 2 ? "supportBoardInformation" : "supportBoardAnnouncements"));
        QQuickItem* content = findItem(screen, "supportBoardContent");
        return shown && content && shown->opacity() == 1 && content->height() == shown->implicitHeight();
    }

    static constexpr const char* kPath = "/app_assets/support_board.json";
    test::TestHttpServer server;
    test::QmlTestLoader loader;
    QQuickWindow window;
    QStringList opened;
};

TEST_F(SupportBoardScreenTest, TheFirstFrameShowsTheDefaultsThenTheBoardsAnnouncements) {
    QQuickItem* screen = show();
    ASSERT_NE(screen, nullptr) << loader.warnings().join('\n').toStdString();
    SupportBoardScreenState* state = stateOf(screen);
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->loading());
    const QStringList first = shownTexts(screen);
    for (const char* text : {"Доска объявлений", "Новости, ответы и важная информация от команды проекта.",
                             "Объявления", "Частые вопросы", "Информация"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(text))) << text;
    EXPECT_TRUE(findItem(screen, "supportBoardLoadingRing")->isVisible());

    ASSERT_TRUE(spinUntil([&] { return state->hasBoard(); }));
    EXPECT_FALSE(state->loading());
    EXPECT_FALSE(findItem(screen, "supportBoardLoadingRing")->isVisible());
    EXPECT_EQ(findItem(screen, "supportBoardHeaderTitle")->property("text").toString(), "Remote board");
    ASSERT_TRUE(spinUntil([&] { return findItem(screen, "supportBoardCard-announcement-2") != nullptr && settled(screen); }));
    EXPECT_TRUE(findItem(findItem(screen, "supportBoardCard-announcement-0"), "supportBoardCardButton")->isVisible());
    EXPECT_FALSE(findItem(findItem(screen, "supportBoardCard-announcement-1"), "supportBoardCardButton")->isVisible())
        << "a blank link gives no button";
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

TEST_F(SupportBoardScreenTest, TabsShowTheirOwnContentOrEmptyTexts) {
    server.route(kPath, {200, R"({"title": "Empty"})"});
    QQuickItem* screen = show();
    ASSERT_NE(screen, nullptr);
    SupportBoardScreenState* state = stateOf(screen);
    ASSERT_TRUE(spinUntil([&] { return state->hasBoard(); }));
    const std::pair<int, const char*> tabs[] = {{0, "Пока что объявлений нет"},
                                                {1, "Пока что вопросов нет"},
                                                {2, "Пока что дополнительной информации нет"}};
    for (const auto& [tab, text] : tabs) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(spinUntil([&] { return settled(screen); }));
        test::click(window, findItem(screen, QStringLiteral("supportBoardTab-%1").arg(tab)));
        EXPECT_EQ(state->tab(), tab);
        ASSERT_TRUE(spinUntil([&] { return shownTexts(screen).contains(QString::fromUtf8(text)); }));
        ASSERT_TRUE(spinUntil([&] {
            return findItem(screen, "supportBoardContent")->height() ==
                   findItem(screen, tab == 0 ? "supportBoardAnnouncements"
                                             : (tab == 1 ? "supportBoardFaqs" : "supportBoardInformation"))
                       ->implicitHeight();
        })) << "the panel follows the content";
    }
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

TEST_F(SupportBoardScreenTest, OneQuestionOpenAtATimeWithItsPhotosAndKeys) {
    QQuickItem* screen = show();
    ASSERT_NE(screen, nullptr);
    SupportBoardScreenState* state = stateOf(screen);
    ASSERT_TRUE(spinUntil([&] { return state->hasBoard(); }));
    state->selectTab(1);
    ASSERT_TRUE(spinUntil([&] { return findItem(screen, "supportBoardFaq-third") != nullptr && settled(screen); }));
    QQuickItem* first = findItem(screen, "supportBoardFaq-faq_0");
    QQuickItem* second = findItem(screen, "supportBoardFaq-faq_1");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(findItem(first, "supportBoardFaqPhotoCountText")->property("text").toString(), "3 фото");
    EXPECT_FALSE(findItem(second, "supportBoardFaqPhotoCount")->isVisible());

    test::click(window, findItem(first, "supportBoardFaqHeader"));
    EXPECT_EQ(state->expandedFaqKey(), "faq_0");
    ASSERT_TRUE(spinUntil([&] { return findItem(first, "photoMosaic")->isVisible(); }));
    EXPECT_EQ(findItem(first, "photoMosaic")->property("title").toString(), "First");
    EXPECT_EQ(findItem(first, "photoMosaic")->property("photos").toStringList().size(), 3);

    ASSERT_TRUE(spinUntil([&] { return settled(screen); }));
    test::click(window, findItem(second, "supportBoardFaqHeader"));
    EXPECT_EQ(state->expandedFaqKey(), "faq_1") << "opening one closes the other";
    EXPECT_FALSE(first->property("open").toBool());
    EXPECT_FALSE(findItem(second, "photoMosaic")->isVisible()) << "no pictures, no collage";
    test::click(window, findItem(second, "supportBoardFaqHeader"));
    EXPECT_EQ(state->expandedFaqKey(), "");

    state->toggleFaq("third");
    ASSERT_TRUE(spinUntil([&] { return findItem(findItem(screen, "supportBoardFaq-third"), "supportBoardFaqLink")->isVisible(); }));
    ASSERT_TRUE(spinUntil([&] { return settled(screen) && findItem(findItem(screen, "supportBoardFaq-faq_0"), "supportBoardFaqBody")->height() == 0; }));
    test::saveViewShot(window, QStringLiteral("support-board-question"));
}

TEST_F(SupportBoardScreenTest, ReloadsKeepTheTabAndTheOpenQuestion) {
    QQuickItem* screen = show();
    ASSERT_NE(screen, nullptr);
    SupportBoardScreenState* state = stateOf(screen);
    ASSERT_TRUE(spinUntil([&] { return state->hasBoard(); }));
    state->selectTab(1);
    state->toggleFaq("third");
    server.route(kPath, {200, R"({"title": "Second read", "faq": [{"id": "third", "question": "Again"}]})"});
    test::click(window, findItem(screen, "supportBoardRefresh"));
    EXPECT_TRUE(state->refreshing());
    EXPECT_FALSE(findItem(screen, "supportBoardRefresh")->isEnabled()) << "disabled while refreshing";
    EXPECT_TRUE(findItem(screen, "supportBoardRefreshRing")->isVisible());
    ASSERT_TRUE(spinUntil([&] { return !state->refreshing(); }));
    EXPECT_EQ(state->title(), "Second read");
    EXPECT_EQ(state->tab(), 1);
    EXPECT_EQ(state->expandedFaqKey(), "third");
    EXPECT_EQ(server.requestCount(kPath), 2) << "the refresh clears the cache";
    EXPECT_TRUE(findItem(screen, "supportBoardFaq-third")->property("open").toBool());

    // The server gone: the forced load falls back to the packaged board.
    server.route(kPath, {500, "down", "text/plain"});
    test::runTask(state->refreshBoard());
    EXPECT_EQ(state->board()->announcements.size(), 2) << "the packaged board";
    EXPECT_EQ(state->tab(), 1);
}

TEST_F(SupportBoardScreenTest, LinksOpenOutsideOrGiveANotice) {
    QQuickItem* screen = show();
    ASSERT_NE(screen, nullptr);
    SupportBoardScreenState* state = stateOf(screen);
    ASSERT_TRUE(spinUntil([&] { return findItem(screen, "supportBoardCard-announcement-2") != nullptr && settled(screen); }));

    test::click(window, findItem(findItem(screen, "supportBoardCard-announcement-0"), "supportBoardCardButton"));
    ASSERT_TRUE(spinUntil([&] { return opened.size() == 1; }));
    EXPECT_EQ(opened.value(0), "https://example.org/a") << "trimmed, with the scheme added";
    test::click(window, findItem(screen, "supportBoardCard-announcement-1"));
    test::spinFor(std::chrono::milliseconds(50));
    EXPECT_EQ(opened.size(), 1) << "a card without a link ignores taps";

    test::click(window, findItem(screen, "supportBoardCard-announcement-2"));
    ASSERT_TRUE(spinUntil([&] { return currentAppToastCard() != nullptr; }));
    EXPECT_EQ(currentAppToastDuration(), std::chrono::milliseconds(4000));
    EXPECT_TRUE(shownTexts(currentAppToastCard()).contains("Не удалось открыть ссылку"));
    EXPECT_EQ(opened.size(), 1) << "javascript: never reaches the launcher";

    hideAppToast();
    test::runTask(state->openLinkTask("   "));
    EXPECT_EQ(currentAppToastCard(), nullptr) << "a blank link does nothing";
    EXPECT_EQ(supportBoardLinkAddress(" mailto:help@example.org ").toString(), "mailto:help@example.org");
}

TEST_F(SupportBoardScreenTest, TheCardsLayoutPictureAndAccent) {
    window.resize(800, 600);
    window.show();
    const QUrl cardUrl(QStringLiteral("qrc:/Quorvinel/Social/SupportBoard/SupportBoardCardView.qml"));
    const QVariantMap right{{"title", "T"}, {"text", "x"}, {"layout", "Image_Right"}, {"accentColor", "#12345"}};
    struct Case {
        QVariantMap card;
        double width;
        double pictureW, pictureH;
        bool pictureRight;
    };
    const Case cases[] = {
        {right, 400, 104, 104, true},
        {right, 300, 300 - 28, 150, false},
        {QVariantMap{{"title", "C"}, {"style", "compact"}}, 400, 86, 86, false},
    };
    for (const Case& c : cases) {
        auto* card = qobject_cast<QQuickItem*>(loader.load(cardUrl, {{"card", c.card}, {"mode", "info"}}));
        ASSERT_NE(card, nullptr) << loader.warnings().join('\n').toStdString();
        card->setParentItem(window.contentItem());
        card->setWidth(c.width);
        QQuickItem* picture = findItem(card, "supportBoardCardPicture");
        EXPECT_EQ(picture->width(), c.pictureW);
        EXPECT_EQ(picture->height(), c.pictureH);
        EXPECT_EQ(picture->x() > c.width / 2, c.pictureRight);
        EXPECT_FALSE(findItem(card, "supportBoardCardButton")->isVisible());
        EXPECT_EQ(findItem(card, "supportBoardCardIcon")->property("name").toString(), "info")
            << "no picture: the mode's icon";
        card->setParentItem(nullptr);
    }
    auto accentOf = [&](const QVariantMap& fields) {
        auto* card = qobject_cast<QQuickItem*>(loader.load(cardUrl, {{"card", fields}}));
        return card->property("accent").value<QColor>();
    };
    EXPECT_EQ(accentOf({{"title", "a"}, {"accentColor", "801E88E5"}}).rgba(), 0x801E88E5u);
    EXPECT_EQ(accentOf({{"title", "a"}, {"accentColor", "red"}}), accentOf({{"title", "a"}}))
        << "an invalid colour is the mode's";
    auto borderAlpha = [&](const char* style) {
        auto* card = qobject_cast<QQuickItem*>(loader.load(cardUrl, {{"card", QVariantMap{{"title", "a"}, {"style", style}}}}));
        return findItem(card, "supportBoardCardBox")->property("border").value<QObject*>()->property("color").value<QColor>().alphaF();
    };
    EXPECT_GT(borderAlpha("highlight"), borderAlpha("feature"));
    {
        // The tint runs diagonally from the accent to the surface.
        auto* card = qobject_cast<QQuickItem*>(loader.load(cardUrl, {{"card", QVariantMap{{"title", "a"}}}}));
        ASSERT_NE(card, nullptr);
        QQuickItem* tint = findItem(card, "supportBoardCardTint");
        ASSERT_NE(tint, nullptr);
        EXPECT_TRUE(tint->inherits("quorvinel::DiagonalGradientPainter"));
        EXPECT_NE(tint->property("from").value<QColor>(), tint->property("to").value<QColor>());
        EXPECT_EQ(tint->width(), card->width());
    }
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

TEST_F(SupportBoardScreenTest, TheBuiltInBoardWhenTheServerFailsAndNothingIsPackaged) {
    QTemporaryDir dir;
    SupportBoardStore::setPackagedAssetPathForTesting(dir.filePath("missing.json"));
    server.route(kPath, {500, "down", "text/plain"});
    QQuickItem* screen = show({}, QSize(900, 1000));
    ASSERT_NE(screen, nullptr);
    SupportBoardScreenState* state = stateOf(screen);
    ASSERT_TRUE(spinUntil([&] { return state->hasBoard(); }));
    EXPECT_EQ(*state->board(), SupportBoard::builtIn());
    ASSERT_TRUE(spinUntil([&] { return findItem(screen, "supportBoardCard-announcement-1") != nullptr; }));
    // The logo is packaged by the top bar; the shot shows it when that is linked.
    test::spinFor(std::chrono::milliseconds(300));
    test::saveViewShot(window, QStringLiteral("support-board-built-in"));
}

TEST_F(SupportBoardScreenTest, ThePageReadsThePackagedBoardOnly) {
    SupportBoardHook::instance().setBoardSource(kScreen);
    window.resize(720, 900);
    window.show();
    auto* page = qobject_cast<QQuickItem*>(loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Core/Widgets/SupportBoardPage.qml")),
                                                       {{"title", "Объявления"}}));
    ASSERT_NE(page, nullptr) << loader.warnings().join('\n').toStdString();
    page->setParentItem(window.contentItem());
    page->setSize(QSizeF(720, 900));
    ASSERT_TRUE(spinUntil([&] { return findItem(page, "supportBoardScreen") != nullptr; }));
    QQuickItem* screen = findItem(page, "supportBoardScreen");
    EXPECT_TRUE(screen->property("packagedOnly").toBool());
    SupportBoardScreenState* state = stateOf(screen);
    ASSERT_TRUE(spinUntil([&] { return state->hasBoard(); }));
    EXPECT_EQ(state->board()->faqs.size(), 4) << "the packaged board";
    state->selectTab(1);
    state->toggleFaq("catalog-filters");
    ASSERT_TRUE(spinUntil([&] { return readyPackagedPictures(page) == 3; }))
        << "the collage reads the packaged pictures from the app's resources";
    test::runTask(state->refreshBoard());
    EXPECT_EQ(server.requestCount(kPath), 0) << "never the server";
    SupportBoardHook::instance().setBoardSource(QUrl());
}

class SupportBoardStandInTest : public test::StandInClientTest {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        test::StandInClientTest::SetUp();
        SupportBoardStore::resetForTesting();
    }
    void TearDown() override {
        SupportBoardStore::resetForTesting();
        test::StandInClientTest::TearDown();
    }
};

TEST_F(SupportBoardStandInTest, TheStandInsBoardWithAnOpenQuestionAndItsPictures) {
    QQuickWindow window;
    window.resize(900, 1000);
    window.show();
    test::QmlTestLoader loader;
    auto* screen = qobject_cast<QQuickItem*>(loader.load(kScreen, {{"padding", 12}}));
    ASSERT_NE(screen, nullptr) << loader.warnings().join('\n').toStdString();
    screen->setParentItem(window.contentItem());
    screen->setWidth(900);
    auto* state = screen->property("boardState").value<SupportBoardScreenState*>();
    ASSERT_TRUE(spinUntil([&] { return state->hasBoard(); }));
    EXPECT_EQ(state->title(), "Центр поддержки (стенд)");
    ASSERT_EQ(state->board()->announcements.size(), 3);
    EXPECT_EQ(state->board()->announcements[2].id, "7");
    state->selectTab(1);
    state->toggleFaq("standin-steps");
    ASSERT_TRUE(spinUntil([&] { return findItem(findItem(screen, "supportBoardFaq-standin-steps"), "photoMosaicTile-2") != nullptr; }));
    EXPECT_EQ(state->board()->faqs[0].images.size(), 3);
    // Time for the pictures to arrive before the shot; nothing is asserted on it.
    test::spinFor(std::chrono::milliseconds(800));
    test::saveViewShot(window, QStringLiteral("support-board"));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
