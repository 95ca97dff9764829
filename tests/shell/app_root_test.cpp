#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
#include "shell/shell_module.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QQuickItem>

namespace {

QString textOf(QObject* root, const char* name) {
    QObject* item = root->findChild<QObject*>(QString::fromLatin1(name));
    return item ? item->property("text").toString() : QStringLiteral("<missing>");
}

}  // namespace

TEST(ShellViewsTest, AppRootLoadsAndFollowsTheLanguage) {
    quorvinel::test::TempAppData appData;
    quorvinel::AppSettings::resetForTesting();
    quorvinel::test::QmlTestLoader loader;
    quorvinel::registerShellModule(loader.engine());
    QObject* root = loader.load(QUrl("qrc:/Quorvinel/Shell/AppRoot.qml"));
    ASSERT_NE(root, nullptr) << loader.warnings().join('\n').toStdString();
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
    EXPECT_EQ(root->objectName(), "appRoot");
    // Light until the stored theme says otherwise.
    EXPECT_EQ(root->property("color").value<QColor>(), QColor("#f4f5f7"));
    quorvinel::AppThemeController::instance().setDark(true);
    EXPECT_EQ(root->property("color").value<QColor>(), QColor("#0e1014"));
    EXPECT_EQ(textOf(root, "bootTitle"), "Quorvinel");
    EXPECT_EQ(textOf(root, "bootStatus"), "Загрузка 0%");

    auto& settings = quorvinel::AppSettings::instance();
    settings.setLocaleCode("en");
    EXPECT_EQ(textOf(root, "bootStatus"), "Loading 0%");
    settings.setLocaleCode("uk");
    EXPECT_EQ(textOf(root, "bootStatus"), "Завантаження 0%");
    settings.setLocaleCode("ru");
    EXPECT_EQ(textOf(root, "bootStatus"), "Загрузка 0%");
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}
