#include "core/app_language.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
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

TEST(ShellViewsTest, AppRootLoadsAndFollowsTheThemeAndALanguageSwitch) {
    quorvinel::test::TempAppData appData;
    quorvinel::resetServicesForTesting();
    quorvinel::PreferencesStore::resetInstanceForTesting();
    quorvinel::test::QmlTestLoader loader;
    quorvinel::followAppLanguage(loader.engine());
    QObject* root = loader.load(QUrl("qrc:/Quorvinel/Shell/AppRoot.qml"));
    ASSERT_NE(root, nullptr) << loader.warnings().join('\n').toStdString();
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
    EXPECT_EQ(root->objectName(), "appRoot");
    // Light until the stored theme says otherwise.
    EXPECT_EQ(root->property("color").value<QColor>(), QColor("#f4f5f7"));
    quorvinel::AppThemeController::instance().setDark(true);
    EXPECT_EQ(root->property("color").value<QColor>(), QColor("#0e1014"));

    struct Row { const char* language; const char* title; const char* status; };
    const Row rows[] = {
        {"ru", "Quorvinel", "Загрузка 0%"},
        {"en", "Quorvinel", "Loading 0%"},
        {"uk", "Quorvinel", "Завантаження 0%"},
        {"ru", "Quorvinel", "Загрузка 0%"},
    };
    auto& settings = quorvinel::AppSettings::instance();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.language);
        settings.setLocaleCode(row.language);
        EXPECT_EQ(textOf(root, "bootTitle"), QString::fromUtf8(row.title));
        EXPECT_EQ(textOf(root, "bootStatus"), QString::fromUtf8(row.status));
    }
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
    quorvinel::resetServicesForTesting();
}
