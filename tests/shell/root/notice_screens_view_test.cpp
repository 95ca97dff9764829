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

#include <QFile>
#include <QJSValue>
#include <QQmlComponent>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTemporaryDir>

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

}  // namespace
}  // namespace quorvinel
