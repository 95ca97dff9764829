// The in-app web page offscreen on the web engine: a loopback page loads
// and the progress bar goes; other schemes never reach the engine.

#include "core/service_reset.h"
#include "desktop/desktop_webview_warmup_service.h"
#include "messages/webpage/in_app_web_view_screen_state.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/test_http_server.h"
#include "support/view_shot.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>

using namespace quorvinel;
using test::spinUntil;

namespace {

class InAppWebViewScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        resetServicesForTesting();
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
        window.resize(900, 640);
        window.show();
    }
    QQuickItem* open(const QString& url) {
        QQmlComponent component(&loader.engine(),
                                QUrl(QStringLiteral("qrc:/Quorvinel/Messages/WebPage/InAppWebViewScreen.qml")));
        EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
        screen.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties({{"url", url}})));
        if (!screen) return nullptr;
        screen->setParentItem(window.contentItem());
        screen->setSize(QSizeF(window.size()));
        page = qobject_cast<InAppWebViewScreenState*>(screen->property("page").value<QObject*>());
        return screen.get();
    }
    QQuickItem* item(const QString& name) { return test::findItem(window.contentItem(), name); }

    test::TempAppData appData;
    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> screen;
    InAppWebViewScreenState* page = nullptr;
};

TEST(InAppWebViewScreenRulesTest, OnlyWebAddressesLoad) {
    struct Case {
        const char* url;
        bool web;
    };
    const Case cases[] = {{"https://a.b/c", true}, {"HTTP://a.b", true},          {"javascript:alert(1)", false},
                          {"file:///etc/passwd", false}, {"data:text/html,x", false}, {"https://", false},
                          {"ftp://a.b", false}};
    for (const Case& c : cases) EXPECT_EQ(InAppWebViewScreenState::isWebAddress(QUrl(QString::fromUtf8(c.url))), c.web) << c.url;
}

TEST(InAppWebViewScreenRulesTest, TheEnginesErrorTextIsShownPlain) {
    struct Case {
        const char* engine;
        const char* shown;
    };
    const Case cases[] = {
        {R"(No webpage was found for the web address: <strong jscontent="failedUrl"></strong>)",
         "No webpage was found for the web address"},
        {"net::ERR_CONNECTION_REFUSED", "net::ERR_CONNECTION_REFUSED"},
        {"  The <b>server</b>\n  is   down  ", "The server is down"},
        {"<span></span>", "Не удалось открыть страницу"},
        {"   ", "Не удалось открыть страницу"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InAppWebViewScreenState::pageErrorText(QString::fromUtf8(c.engine)), QString::fromUtf8(c.shown))
            << c.engine;
    }
}

TEST_F(InAppWebViewScreenTest, LoadsALoopbackPageAndRefusesOtherSchemes) {
    test::TestHttpServer http;
    ASSERT_TRUE(http.listen());
    test::TestHttpReply reply;
    reply.body = "<html><body><h1>Расписание</h1></body></html>";
    reply.contentType = "text/html; charset=utf-8";
    http.route("/page", reply);
    const QString url = http.baseUrl() + QStringLiteral("/page");
    ASSERT_TRUE(open(url));
    ASSERT_TRUE(page);
    ASSERT_TRUE(spinUntil([&] { return page->ready(); }, std::chrono::seconds(30)));
    ASSERT_TRUE(spinUntil([&] { return page->progress() == 100; }, std::chrono::seconds(60)))
        << page->progress() << " " << page->errorText().toStdString();
    EXPECT_EQ(page->errorText(), QString());
    EXPECT_FALSE(item(QStringLiteral("inAppWebViewProgress"))->isVisible());
    EXPECT_EQ(item(QStringLiteral("inAppWebViewTitle"))->property("text").toString(), url);

    ASSERT_TRUE(open(QStringLiteral("javascript:alert(1)")));
    ASSERT_TRUE(spinUntil([&] { return !page->errorText().isEmpty(); }, std::chrono::seconds(30)));
    EXPECT_FALSE(page->ready());
    EXPECT_EQ(page->progress(), 100);
    EXPECT_TRUE(item(QStringLiteral("inAppWebViewError"))->isVisible());
    EXPECT_FALSE(item(QStringLiteral("inAppWebView")));
    EXPECT_FALSE(page->reload()) << "nothing to reload before the page is ready";
    EXPECT_EQ(loader.warnings().join(u'\n'), QString());
}

// A long address stands on one line of the top bar, cut with an ellipsis.
TEST_F(InAppWebViewScreenTest, ALongAddressIsOneElidedLineOfTheTitle) {
    const QString url = QStringLiteral("ftp://example.invalid/") + QString(400, u'a');
    ASSERT_TRUE(open(url));
    ASSERT_TRUE(spinUntil([&] { return !page->errorText().isEmpty(); }, std::chrono::seconds(30)));
    QQuickItem* title = item(QStringLiteral("inAppWebViewTitle"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->property("text").toString(), url);
    EXPECT_EQ(title->property("lineCount").toInt(), 1);
    EXPECT_TRUE(title->property("truncated").toBool());
    EXPECT_LE(title->height(), 56);
    EXPECT_EQ(loader.warnings().join(u'\n'), QString());
}

// A page whose host refuses the connection: the panel shows the engine's
// error over the kept view, the page stays ready, a later successful
// navigation leaves the error in place, and "Обновить" clears it.
TEST_F(InAppWebViewScreenTest, AFailedLoadShowsItsErrorAndALaterLoadKeepsIt) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString url = QStringLiteral("http://127.0.0.1:%1/page").arg(closed.serverPort());
    closed.close();
    ASSERT_TRUE(open(url));
    ASSERT_TRUE(page);
    ASSERT_TRUE(spinUntil([&] { return !page->errorText().isEmpty(); }, std::chrono::seconds(60)))
        << page->progress();
    EXPECT_TRUE(page->ready()) << "a load error leaves ready as it was";
    EXPECT_EQ(page->progress(), 100);
    EXPECT_TRUE(item(QStringLiteral("inAppWebViewError"))->isVisible());
    EXPECT_EQ(item(QStringLiteral("inAppWebViewErrorText"))->property("text").toString(), page->errorText());
    ASSERT_TRUE(item(QStringLiteral("inAppWebView")));
    EXPECT_FALSE(item(QStringLiteral("inAppWebView"))->isVisible());

    const QString error = page->errorText();
    page->onLoadStarted();
    page->onLoadFinished(true, QString());
    EXPECT_EQ(page->errorText(), error) << "the error stays while the screen lives";
    EXPECT_EQ(page->progress(), 100);
    EXPECT_TRUE(item(QStringLiteral("inAppWebViewError"))->isVisible());

    // "Обновить" itself leaves the progress to the engine's events; it takes
    // the error panel away so the reloaded page can be seen.
    EXPECT_TRUE(page->reload());
    EXPECT_EQ(page->progress(), 100);
    EXPECT_EQ(page->errorText(), QString());
    // The engine's own error page logs this to its console.
    QStringList warnings = loader.warnings();
    warnings.removeAll(QStringLiteral("crbug/1173575, non-JS module files deprecated."));
    EXPECT_EQ(warnings.join(u'\n'), QString()) << warnings.join(u'\n').toStdString();
}

// The engine's own text for a missing page carries markup it never fills.
TEST_F(InAppWebViewScreenTest, AMissingPageShowsTheEnginesTextWithoutMarkup) {
    test::TestHttpServer http;
    ASSERT_TRUE(http.listen());
    http.route("/gone", {404, "<html><body></body></html>", "text/html"});
    ASSERT_TRUE(open(http.baseUrl() + QStringLiteral("/gone")));
    ASSERT_TRUE(page);
    ASSERT_TRUE(spinUntil([&] { return !page->errorText().isEmpty(); }, std::chrono::seconds(60))) << page->progress();
    EXPECT_FALSE(page->errorText().contains(u'<')) << page->errorText().toStdString();
    EXPECT_EQ(item(QStringLiteral("inAppWebViewErrorText"))->property("text").toString(), page->errorText());
    test::saveViewShot(window, QStringLiteral("in-app-web-page-missing"));
}

// A host that takes the connection and never answers keeps the page loading
// until the view stops it: the stopped load ends the bar, with no error.
TEST_F(InAppWebViewScreenTest, AStoppedLoadEndsTheProgressWithoutAnError) {
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    ASSERT_TRUE(open(QStringLiteral("http://127.0.0.1:%1/slow").arg(silent.serverPort())));
    ASSERT_TRUE(page);
    ASSERT_TRUE(spinUntil([&] { return page->progress() == 45; }, std::chrono::seconds(60))) << page->progress();
    QQuickItem* web = item(QStringLiteral("inAppWebView"));
    ASSERT_TRUE(web);
    EXPECT_TRUE(item(QStringLiteral("inAppWebViewProgress"))->isVisible());
    ASSERT_TRUE(QMetaObject::invokeMethod(web, "stop"));
    ASSERT_TRUE(spinUntil([&] { return page->progress() == 100; }, std::chrono::seconds(30))) << page->progress();
    EXPECT_EQ(page->errorText(), QString());
    EXPECT_FALSE(item(QStringLiteral("inAppWebViewProgress"))->isVisible());
    EXPECT_TRUE(web->isVisible());
    EXPECT_EQ(loader.warnings().join(u'\n'), QString());
}

using InAppWebViewScreenStart = InAppWebViewScreenTest;

TEST_F(InAppWebViewScreenStart, WithoutTheEngineShowsTheHintLogsAndMakesNoView) {
    DesktopWebViewWarmupService::instance().resetWarmUpForTesting([]() -> std::optional<QString> { return std::nullopt; });
    testing::internal::CaptureStderr();
    ASSERT_TRUE(open(QStringLiteral("https://example.invalid/news")));
    const bool failed = spinUntil([&] { return !page->errorText().isEmpty(); }, std::chrono::seconds(30));
    // The report is written before the panel shows.
    const QString console = QString::fromStdString(testing::internal::GetCapturedStderr());
    DesktopWebViewWarmupService::instance().resetWarmUpForTesting();
    ASSERT_TRUE(failed);
    EXPECT_EQ(page->errorText(), QStringLiteral("Bad state: ") + InAppWebViewScreenState::runtimeMissingText());
    EXPECT_TRUE(page->errorText().contains(QStringLiteral("WebView2 Runtime"))) << page->errorText().toStdString();
    EXPECT_EQ(page->progress(), 100);
    EXPECT_FALSE(page->ready());
    EXPECT_TRUE(item(QStringLiteral("inAppWebViewError"))->isVisible());
    EXPECT_EQ(item(QStringLiteral("inAppWebViewErrorText"))->property("text").toString(), page->errorText());
    EXPECT_FALSE(item(QStringLiteral("inAppWebView"))) << "no web view was made";
    EXPECT_TRUE(console.contains(QStringLiteral("InAppWebViewScreen Windows WebView2 init"))) << console.toStdString();
    test::saveViewShot(window, QStringLiteral("in-app-web-page-no-engine"));
}

}  // namespace
