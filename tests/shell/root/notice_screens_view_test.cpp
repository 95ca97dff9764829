// The notice loading and error screens, and the settings route's frame.

#include "core/app_language.h"
#include "core/service_reset.h"
#include "core/settings/app_settings.h"
#include "shell/root/root_pages.h"
#include "shell/root/root_tab_screens.h"
#include "support/mouse_clicks.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFont>
#include <QFile>
#include <QJSValue>
#include <QQmlComponent>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <string_view>

namespace quorvinel {
namespace {

using test::findItem;
using test::spinUntil;

class NoticeScreensViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        resetServicesForTesting();
        followAppLanguage(loader.engine());
    }
    void TearDown() override {
        stack.reset();
        EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
        resetServicesForTesting();
    }
    void open(AppUiMode mode, QSize size) {
        AppSettings::instance().setUiMode(mode);
        window.resize(size);
        QQmlComponent component(&loader.engine());
        component.setData("import QtQuick\nimport QtQuick.Controls\nStackView { initialItem: Rectangle {} }",
                          QUrl(QStringLiteral("qrc:/test/NoticeStack.qml")));
        stack.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(stack) << component.errorString().toStdString();
        stack->setParentItem(window.contentItem());
        stack->setSize(QSizeF(size));
        window.show();
    }
    void push(const char* file, const QVariantMap& properties) {
        pages.push_back(pushQmlPage(stack.get(), QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Root/") + file), properties));
        ASSERT_TRUE(spinUntil([&] {
            return QQmlProperty::read(stack.get(), "depth").toInt() == 2 && !QQmlProperty::read(stack.get(), "busy").toBool();
        }));
    }
    std::vector<Task<QVariant>> pages;
    QQuickItem* item(const char* name) { return findItem(window.contentItem(), QString::fromLatin1(name)); }
    QString text(const char* name) { return item(name) ? item(name)->property("text").toString() : QString(); }

    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> stack;
};

TEST_F(NoticeScreensViewTest, LoadingAndErrorScreensShowTheirTextsAndGoBack) {
    open(AppUiMode::Desktop, QSize(1280, 820));
    push("NoticeLoadingScreen.qml", {{"message", QStringLiteral("Открываем пост...")}});
    ASSERT_TRUE(spinUntil([&] { return item("noticeLoadingMessage") != nullptr; }));
    EXPECT_EQ(text("noticeLoadingMessage"), "Открываем пост...");
    EXPECT_EQ(text("noticeScreenBarTitle"), "Оповещение");
    // The app bar's title: 22, weight 800, letter spacing -0.3.
    const QFont titleFont = item("noticeScreenBarTitle")->property("font").value<QFont>();
    EXPECT_EQ(titleFont.pixelSize(), 22);
    EXPECT_EQ(titleFont.weight(), QFont::ExtraBold);
    EXPECT_NEAR(titleFont.letterSpacing(), -0.3, 1.0 / 64);  // kept in 64ths of a pixel
    QJSValue stackValue = loader.engine().toScriptValue(stack.get());
    stackValue.property(QStringLiteral("pop")).callWithInstance(stackValue);
    ASSERT_TRUE(spinUntil([&] { return QQmlProperty::read(stack.get(), "depth").toInt() == 1; }));

    push("NoticeErrorScreen.qml", {{"title", QStringLiteral("Материал не найден")},
                                   {"message", QStringLiteral("Новость могла быть скрыта, удалена или ещё не опубликована.")}});
    ASSERT_TRUE(spinUntil([&] { return item("noticeErrorBack") != nullptr; }));
    EXPECT_EQ(text("noticeErrorTitle"), "Материал не найден");
    EXPECT_EQ(text("noticeErrorBack"), "Назад");
    test::spinFor(std::chrono::milliseconds(100));
    test::saveViewShot(window, QStringLiteral("notice-error-screen"));
    test::click(window, item("noticeErrorBack"));
    EXPECT_TRUE(spinUntil([&] { return QQmlProperty::read(stack.get(), "depth").toInt() == 1; }));
}

TEST_F(NoticeScreensViewTest, TheSettingsRouteIsFramedOnlyOnTheDesktop) {
    const struct {
        AppUiMode mode;
        QSize size;
        double width;
    } rows[] = {
        {AppUiMode::Desktop, QSize(2560, 1200), 1320},
        {AppUiMode::Desktop, QSize(1000, 700), 952},
        {AppUiMode::Mobile, QSize(390, 844), 390},
    };
    for (const auto& row : rows) {
        open(row.mode, row.size);
        push("SettingsRouteView.qml", {});
        ASSERT_TRUE(spinUntil([&] { return item("settingsRouteBody") != nullptr; }));
        QQuickItem* body = item("settingsRouteBody");
        EXPECT_EQ(body->width(), row.width) << row.size.width();
        EXPECT_EQ(body->x(), (row.size.width() - row.width) / 2) << "top centre";
        EXPECT_TRUE(item("settingsScreen")) << "the stand-in until the settings screen arrives";
        stack.reset();
    }
}

// Switching the interface mode while the settings are open swaps in the
// settings screen of the new form factor at once.
TEST_F(NoticeScreensViewTest, TheSettingsRouteFollowsAChangeOfTheInterfaceMode) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto screenFile = [&](const char* name) {
        QFile file(dir.filePath(QLatin1String(name) + QStringLiteral(".qml")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("import QtQuick\nItem { objectName: \"" + QByteArray(name) + "Body\" }\n");
        return QUrl::fromLocalFile(file.fileName());
    };
    RootTabScreens::instance().registerScreen(QStringLiteral("settingsScreen"), screenFile("desktopSettings"));
    RootTabScreens::instance().registerScreen(QStringLiteral("tvSettingsScreen"), screenFile("tvSettings"));
    const auto unregister = qScopeGuard([] { RootTabScreens::instance().resetForTesting(); });
    open(AppUiMode::Desktop, QSize(1280, 820));
    push("SettingsRouteView.qml", {});
    ASSERT_TRUE(spinUntil([&] { return item("desktopSettingsBody") != nullptr; }));
    AppSettings::instance().setUiMode(AppUiMode::Tv);
    EXPECT_TRUE(spinUntil([&] { return item("tvSettingsBody") != nullptr; }));
    EXPECT_FALSE(item("desktopSettingsBody"));
    AppSettings::instance().setUiMode(AppUiMode::Desktop);
    EXPECT_TRUE(spinUntil([&] { return item("desktopSettingsBody") != nullptr; }));
    stack.reset();
}

// On TV the home tab is the TV home the TV area registers, with continue
// watching as the root decides and the root's sign-in; without one, a stand-in.
TEST_F(NoticeScreensViewTest, TheHomeTabOnTvIsTheTvHome) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("FakeTvHome.qml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("import QtQuick\nItem { objectName: \"fakeTvHome\"; property bool showRecentlyViewed: true\n"
               "  property var signInAction: null }\n");
    file.close();
    AppSettings::instance().setUiMode(AppUiMode::Tv);
    window.resize(QSize(1280, 720));
    window.show();
    QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Shell/HomeTabView.qml")));
    // (Qt 6.4's createWithInitialProperties crashes on a component that failed.)
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    const auto make = [&] {
        std::unique_ptr<QQuickItem> tab(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{"continueWatchingEnabled", false}})));
        if (tab) tab->setParentItem(window.contentItem());
        return tab;
    };
    {
        std::unique_ptr<QQuickItem> tab = make();
        ASSERT_TRUE(tab) << component.errorString().toStdString();
        EXPECT_TRUE(spinUntil([&] { return findItem(tab.get(), QStringLiteral("tvHomeScreen")) != nullptr; }))
            << "a stand-in while no TV home is registered";
    }
    RootTabScreens::instance().registerScreen(QStringLiteral("tvHomeScreen"), QUrl::fromLocalFile(file.fileName()));
    const auto unregister = qScopeGuard([] { RootTabScreens::instance().resetForTesting(); });
    std::unique_ptr<QQuickItem> tab = make();
    ASSERT_TRUE(tab) << component.errorString().toStdString();
    QQuickItem* home = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (home = findItem(tab.get(), QStringLiteral("fakeTvHome"))) != nullptr; }));
    EXPECT_FALSE(findItem(tab.get(), QStringLiteral("tvHomeScreen")));
    EXPECT_FALSE(home->property("showRecentlyViewed").toBool());
    tab->setProperty("continueWatchingEnabled", true);
    EXPECT_TRUE(home->property("showRecentlyViewed").toBool());
    QSignalSpy signIns(tab.get(), SIGNAL(signInRequested()));
    QJSValue action = home->property("signInAction").value<QJSValue>();
    ASSERT_TRUE(action.isCallable());
    action.call();
    EXPECT_EQ(signIns.count(), 1) << "the TV home's sign-in is the root's";
}

// Pages lie over the app's backdrop: over it their own ground is see-through
// and their bars translucent; elsewhere (a window of its own) both are the
// theme's opaque page colour.
TEST_F(NoticeScreensViewTest, PagesLetTheBackdropShowThrough) {
    window.resize(QSize(800, 600));
    QQmlComponent hosts(&loader.engine());
    hosts.setData("import QtQuick\nimport Quorvinel.Core.Ui\n"
                  "Item { property alias over: over; property alias plain: plain\n"
                  "  AppBackdropScope { id: over; width: 400; height: 600; picture: \"x.webp\" }\n"
                  "  Item { id: plain; x: 400; width: 400; height: 600 } }",
                  QUrl(QStringLiteral("qrc:/test/BackdropHosts.qml")));
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(hosts.create()));
    ASSERT_TRUE(root) << hosts.errorString().toStdString();
    root->setParentItem(window.contentItem());
    window.show();
    const struct {
        const char* file;
        const char* bar;
    } pagesToTry[] = {{"Root/NoticeLoadingScreen.qml", "noticeScreenBar"}, {"Root/NoticeErrorScreen.qml", "noticeScreenBar"},
                      {"RootStandInPage.qml", nullptr}, {"RootPushedPage.qml", nullptr}};
    std::vector<std::unique_ptr<QQuickItem>> made;
    for (const auto& c : pagesToTry) {
        SCOPED_TRACE(c.file);
        QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Shell/") + c.file));
        for (const char* host : {"over", "plain"}) {
            std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem*>(component.create()));
            ASSERT_TRUE(page) << component.errorString().toStdString();
            page->setParentItem(root->property(host).value<QQuickItem*>());
            page->setSize(QSizeF(400, 600));
            const bool over = std::string_view(host) == "over";
            const auto alphaOf = [](QObject* o) { return o ? o->property("color").value<QColor>().alphaF() : -1.0; };
            EXPECT_TRUE(spinUntil([&] { return over ? alphaOf(page.get()) == 0 : alphaOf(page.get()) == 1; }))
                << host << " page alpha " << alphaOf(page.get());
            if (c.bar) {
                QQuickItem* bar = findItem(page.get(), QString::fromLatin1(c.bar));
                QObject* ground = bar ? bar->property("background").value<QObject*>() : nullptr;
                ASSERT_TRUE(ground);
                const double alpha = alphaOf(ground);
                if (over) EXPECT_TRUE(alpha > 0.7 && alpha < 0.81) << "bar alpha " << alpha;
                else EXPECT_EQ(alpha, 1);
            }
            made.push_back(std::move(page));
        }
    }
}

}  // namespace
}  // namespace quorvinel
