#include "core/settings/app_theme_controller.h"
#include "core/texts/translate.h"
#include "core/ui/app_colors.h"
#include "core/ui/app_toast.h"
#include "support/run_task.h"
#include "quick_test_window.h"

#include <gtest/gtest.h>

#include <QTimer>

using namespace std::chrono_literals;

namespace quorvinel {
namespace {

using test::spinUntil;

QString messageOf(QQuickItem* card) {
    auto* text = card ? card->findChild<QObject*>(QStringLiteral("appToastMessage")) : nullptr;
    return text ? text->property("text").toString() : QStringLiteral("<none>");
}

AppToastData toast(const char* message, std::chrono::milliseconds duration) {
    AppToastData data;
    data.message = QString::fromUtf8(message);
    data.duration = duration;
    return data;
}

class AppToastTest : public ::testing::Test {
protected:
    void SetUp() override {
        setAppLanguageSource([] { return QStringLiteral("en"); });
        ASSERT_TRUE(ui.show());
    }
    void TearDown() override {
        hideAppToast();
        setAppLanguageSource({});
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
    test::UiTestWindow ui{QSize(800, 600)};
};

TEST_F(AppToastTest, TheCardLoadsOnItsOwn) {
    QObject* card = ui.loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Core/Ui/AppToastCard.qml")),
                                   {{"message", "m"}, {"actionLabel", "Undo"}, {"closeLabel", "Close"}});
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->objectName(), "appToastCard");
}

TEST_F(AppToastTest, TextToastShowsTheTranslatedTextForFourSeconds) {
    showTextToast(ui.root.get(), QStringLiteral("Загрузка"));
    QQuickItem* card = currentAppToastCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->parentItem(), ui.window.contentItem()) << "on top of the window's content";
    EXPECT_EQ(messageOf(card), "Loading");
    EXPECT_EQ(currentAppToastDuration(), 4000ms);
    auto* close = card->findChild<QObject*>(QStringLiteral("appToastClose"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(card->property("closeLabel").toString(), "Close");
    EXPECT_GT(card->width(), 0);

    QMetaObject::invokeMethod(card, "closeRequested");
    EXPECT_EQ(currentAppToastCard(), nullptr) << "the close button hides it";
}

// The message is on-surface in the light theme and white in the dark one,
// following a theme switch while the card shows.
TEST_F(AppToastTest, TheMessageInkFollowsTheTheme) {
    AppThemeController::instance().setDark(false);
    showTextToast(ui.root.get(), QStringLiteral("Загрузка"));
    QQuickItem* card = currentAppToastCard();
    ASSERT_NE(card, nullptr);
    auto* text = card->findChild<QObject*>(QStringLiteral("appToastMessage"));
    ASSERT_NE(text, nullptr);
    // Light, dark, and back to light.
    for (const bool dark : {false, true, false}) {
        AppThemeController::instance().setDark(dark);
        const QColor expected = dark ? QColor(Qt::white) : AppColors().surfaceForeground();
        EXPECT_EQ(text->property("color").value<QColor>().rgba(), expected.rgba()) << (dark ? "dark" : "light");
    }
}

TEST_F(AppToastTest, TheCardFrostsTheWindowsViewBehindIt) {
    showTextToast(ui.root.get(), QStringLiteral("Загрузка"));
    QQuickItem* card = currentAppToastCard();
    ASSERT_NE(card, nullptr);
    auto* frost = card->findChild<QQuickItem*>(QStringLiteral("appToastFrost"));
    ASSERT_NE(frost, nullptr);
    EXPECT_EQ(frost->property("source").value<QQuickItem*>(), ui.root.get()) << "the view, never the card itself";
    EXPECT_TRUE(frost->isVisible());
    EXPECT_LT(frost->z(), 0) << "under the card's translucent fill";
    EXPECT_DOUBLE_EQ(frost->property("radius").toDouble(), 22);
    EXPECT_DOUBLE_EQ(frost->property("blurRadius").toDouble(), 32);
    EXPECT_DOUBLE_EQ(frost->width(), card->width());
}

TEST_F(AppToastTest, EachCardEntersFromAboveIn220MsAndGoesAtOnce) {
    showTextToast(ui.root.get(), QStringLiteral("Загрузка"));
    QPointer<QQuickItem> first = currentAppToastCard();
    ASSERT_TRUE(first);
    auto* entrance = first->findChild<QObject*>(QStringLiteral("appToastEntrance"));
    ASSERT_TRUE(entrance);
    EXPECT_EQ(entrance->property("duration").toInt(), 220);
    EXPECT_TRUE(entrance->property("running").toBool()) << "started when the card is inserted";
    // Opacity and offset move together: hidden 18 % of its height above its place.
    first->setProperty("shown", 0.0);
    const double hiddenY = first->y();
    first->setProperty("shown", 1.0);
    EXPECT_NEAR(first->y() - hiddenY, first->height() * 0.18, 0.01);
    EXPECT_DOUBLE_EQ(first->opacity(), 1.0);

    // A replacing toast is a new card with its own entrance from 0.
    showTextToast(ui.root.get(), QStringLiteral("Закрыть"));
    QPointer<QQuickItem> second = currentAppToastCard();
    ASSERT_TRUE(second);
    EXPECT_NE(second.data(), first.data());
    EXPECT_LT(second->property("shown").toDouble(), 1.0);
    // Closed: gone at once, no exit to wait for.
    hideAppToast();
    EXPECT_EQ(currentAppToastCard(), nullptr);
    EXPECT_TRUE(!second || !second->isVisible());
}

TEST_F(AppToastTest, TextToastFromADisposedOrDetachedOwnerShowsNothing) {
    QPointer<QQuickItem> gone;
    {
        QQuickItem item(ui.window.contentItem());
        gone = &item;
    }
    showTextToast(gone, QStringLiteral("Загрузка"));
    EXPECT_EQ(currentAppToastCard(), nullptr);
    QQuickItem detached;
    showTextToast(&detached, QStringLiteral("Загрузка"));
    EXPECT_EQ(currentAppToastCard(), nullptr);
    const AppToastHandle handle = showAppToast(&detached, toast("x", 1s));
    EXPECT_EQ(currentAppToastCard(), nullptr);
    EXPECT_TRUE(handle.closed().isReady());
    handle.close();
}

TEST_F(AppToastTest, ANewToastReplacesTheOldOneAtOnce) {
    const AppToastHandle first = showAppToast(ui.root.get(), toast("first", 30ms));
    QPointer<QQuickItem> firstCard = currentAppToastCard();
    const AppToastHandle second = showAppToast(ui.root.get(), toast("second", 10s));
    EXPECT_TRUE(first.closed().isReady());
    EXPECT_FALSE(firstCard && firstCard->isVisible());
    EXPECT_EQ(messageOf(currentAppToastCard()), "second");

    // Past the first toast's duration: its timer is gone with it. (Timers
    // fire in due order, so the 30 ms one would have come first.)
    bool waited = false;
    QTimer::singleShot(200ms, [&] { waited = true; });
    ASSERT_TRUE(spinUntil([&] { return waited; }));
    EXPECT_EQ(messageOf(currentAppToastCard()), "second");

    first.close();
    EXPECT_EQ(messageOf(currentAppToastCard()), "second") << "an old handle leaves the newer toast";
    second.close();
    EXPECT_EQ(currentAppToastCard(), nullptr);
    EXPECT_TRUE(second.closed().isReady());
}

TEST_F(AppToastTest, TheHideTimerAndTheActionEndTheToast) {
    const AppToastHandle timed = showAppToast(ui.root.get(), toast("brief", 20ms));
    ASSERT_TRUE(spinUntil([&] { return timed.closed().isReady(); }));
    EXPECT_EQ(currentAppToastCard(), nullptr);

    int pressed = 0;
    AppToastData data = toast("with action", 10s);
    data.action = AppToastAction{QStringLiteral("Undo"), [&] { ++pressed; }};
    const AppToastHandle acting = showAppToast(ui.root.get(), data);
    QQuickItem* card = currentAppToastCard();
    ASSERT_NE(card, nullptr);
    auto* action = card->findChild<QQuickItem*>(QStringLiteral("appToastAction"));
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->isVisible());
    QMetaObject::invokeMethod(card, "actionTriggered");
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(acting.closed().isReady());
    EXPECT_EQ(currentAppToastCard(), nullptr);
    hideAppToast();  // with no toast shown: nothing
}


// The card's shadow falls below it for every toast: a text toast's hard-edge
// clip holds its content, never the shadow.
TEST_F(AppToastTest, TheShadowFallsBelowTheCardWhetherOrNotItClips) {
    for (const bool clipped : {false, true}) {
        SCOPED_TRACE(clipped ? "clipped" : "unclipped");
        AppToastData data = toast("Сохранено", 10s);
        data.hardEdgeClip = clipped;
        showAppToast(ui.root.get(), data);
        QQuickItem* card = currentAppToastCard();
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(spinUntil([&] { return card->property("shown").toDouble() == 1.0; }));
        const QImage frame = ui.window.grabWindow();
        const double dpr = frame.devicePixelRatio();
        const QPointF below = card->mapToScene(QPointF(card->width() / 2, card->height() + 6));
        const QPointF aside = card->mapToScene(QPointF(card->width() / 2, card->height() + 80));
        const QRgb shadow = frame.pixel(int(below.x() * dpr), int(below.y() * dpr));
        const QRgb ground = frame.pixel(int(aside.x() * dpr), int(aside.y() * dpr));
        EXPECT_LT(qGray(shadow) + 4, qGray(ground)) << "the shadow darkens the page just below the card";
        auto* content = card->findChild<QQuickItem*>(QStringLiteral("appToastContent"));
        EXPECT_TRUE(content && content->clip() == clipped) << "the clip holds the content";
        hideAppToast();
    }
}

}  // namespace
}  // namespace quorvinel
