// The web interstitial on the real web engine: a user's click on an ad link
// hands one web link to the browser and the ad stays; a script's click, its
// pop-ups (a "javascript:" one too) and the page's own scripts reach nothing.

#include "ads/ad_web_view_host.h"
#include "ads/app_web_interstitial_screen_state.h"
#include "core/external_url_launcher.h"
#include "support/run_task.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::spinFor;
using test::spinUntil;

const char kAdPage[] = R"page(<!doctype html><html><body style="margin:0;background:#123">
<a id="ad" href="https://ads.test/landing" style="position:absolute;left:0;top:0;width:100%;height:60%;display:block">Ad</a>
<a id="frag" href="#top" style="position:absolute;left:0;top:60%;width:50%;height:40%;display:block">Top</a>
<a id="js" href="javascript:void(0)" style="position:absolute;left:50%;top:60%;width:50%;height:40%;display:block">Js</a>
</body></html>)page";

class WebInterstitialEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        setExternalUrlLauncherForTesting([this](const QUrl& url) {
            opened << url.toString();
            return true;
        });
    }
    void open(const char* page) {
        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral("qrc:/"));
        view->setInitialProperties({{"html", QString::fromUtf8(page)}, {"skipDelaySeconds", 0}});
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(800, 600);
        view->setSource(QUrl(QStringLiteral("qrc:/Quorvinel/Ads/AppWebInterstitialScreen.qml")));
        ASSERT_NE(view->rootObject(), nullptr);
        view->show();
        state = view->rootObject()->findChild<AppWebInterstitialScreenState*>();
        ASSERT_NE(state, nullptr);
    }
    void TearDown() override {
        if (state) state->leave();
        view.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setExternalUrlLauncherForTesting({});
    }
    void click(QPointF point) {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, point, view->mapToGlobal(point), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(view.get(), &event);
        }
    }
    void runInPage(const QString& script) {
        QQuickItem* web = state->host() ? state->host()->view() : nullptr;
        ASSERT_NE(web, nullptr);
        ASSERT_TRUE(QMetaObject::invokeMethod(web, "runJavaScript", Q_ARG(QString, script)));
    }
    QPointF inPage(double fx, double fy) const {
        const QQuickItem* surface = state->surface();
        return surface->mapToScene(QPointF(surface->width() * fx, surface->height() * fy));
    }

    std::unique_ptr<QQuickView> view;
    AppWebInterstitialScreenState* state = nullptr;
    QStringList opened;
};

TEST_F(WebInterstitialEngineTest, OnlyAUsersClickOnAWebLinkLeavesTheAd) {
    open(kAdPage);
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(spinUntil([&] { return state->ready() && state->host(); }, 30s)) << state->failureDetails().toStdString();
    // The document is ready and its link script in place.
    spinFor(1500ms);
    EXPECT_FALSE(state->loadFailed());

    // Script-made clicks, pop-ups and posts of the page itself.
    runInPage("document.getElementById('ad').click()");
    runInPage("window.open('javascript:alert(1)')");
    runInPage("window.open('https://ads.test/popup')");
    runInPage("try { window.qt.webChannelTransport.send('x') } catch (e) {}");
    spinFor(800ms);
    EXPECT_TRUE(opened.isEmpty()) << opened.join(' ').toStdString();

    // A fragment and a javascript: link stay in the page.
    click(inPage(0.25, 0.8));
    click(inPage(0.75, 0.8));
    spinFor(800ms);
    EXPECT_TRUE(opened.isEmpty()) << opened.join(' ').toStdString();

    click(inPage(0.5, 0.3));
    ASSERT_TRUE(spinUntil([&] { return !opened.isEmpty(); }, 10s));
    click(inPage(0.5, 0.3));
    spinFor(500ms);
    EXPECT_EQ(opened, QStringList{"https://ads.test/landing"}) << "one link, at most one a second";
    EXPECT_TRUE(state->isShown()) << "the ad stays";
    EXPECT_FALSE(state->loadFailed());
}

// A frame inside the ad has no link channel: a user's click on its link and
// the messages it posts to the page open nothing, while the page's own link
// still does.
const char kFramedAdPage[] = R"page(<!doctype html><html><body style="margin:0;background:#123">
<a id="ad" href="https://ads.test/landing" style="position:absolute;left:0;top:0;width:100%;height:50%;display:block">Ad</a>
<iframe id="frame" style="position:absolute;left:0;top:50%;width:100%;height:50%;border:0" srcdoc="
<body style='margin:0;background:#321'>
<a href='https://ads.test/framed' style='position:absolute;left:0;top:0;width:100%;height:100%;display:block'>Framed</a>
<script>
function leak() {
  var text = JSON.stringify({ channel: 'AdExternalLink', url: 'https://ads.test/posted' });
  try { parent.postMessage(text, '*'); } catch (e) {}
  try { window.qt.webChannelTransport.send(text); } catch (e) {}
  try { parent.qt.webChannelTransport.send(text); } catch (e) {}
}
leak();
document.addEventListener('click', leak, true);
</script></body>"></iframe>
</body></html>)page";

TEST_F(WebInterstitialEngineTest, AFrameInsideTheAdReachesNothing) {
    open(kFramedAdPage);
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(spinUntil([&] { return state->ready() && state->host(); }, 30s)) << state->failureDetails().toStdString();
    spinFor(1500ms);
    click(inPage(0.5, 0.75));
    runInPage("document.getElementById('frame').contentWindow.postMessage("
              "JSON.stringify({channel: 'AdExternalLink', url: 'https://ads.test/relayed'}), '*')");
    spinFor(800ms);
    EXPECT_TRUE(opened.isEmpty()) << opened.join(' ').toStdString();

    click(inPage(0.5, 0.25));
    ASSERT_TRUE(spinUntil([&] { return !opened.isEmpty(); }, 10s));
    EXPECT_EQ(opened, QStringList{"https://ads.test/landing"});
    EXPECT_TRUE(state->isShown());
}

}  // namespace
}  // namespace quorvinel
