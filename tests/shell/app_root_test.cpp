#include "core/app_language.h"
#include "core/boot/boot_service_hooks.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/secure_store.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
#include "shell/app_boot_state.h"
#include "support/fresh_services.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QQuickItem>

namespace {

using quorvinel::test::spinUntil;

QString textOf(QObject* root, const char* name) {
    QObject* item = root->findChild<QObject*>(QString::fromLatin1(name));
    return item ? item->property("text").toString() : QStringLiteral("<missing>");
}

class ShellViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        quorvinel::test::resetServicesWithKeyring(keyring);
        // Mirrors nobody answers: the placeholder's connectivity watch fails fast.
        qputenv("QUORVINEL_API_MIRRORS", "http://127.0.0.1:9,http://127.0.0.1:9,http://127.0.0.1:9,http://127.0.0.1:9");
    }
    void TearDown() override {
        quorvinel::resetServicesForTesting();
        quorvinel::SecureStore::setInstanceForTesting(nullptr);
        qunsetenv("QUORVINEL_API_MIRRORS");
    }

    quorvinel::test::TempAppData appData;
    std::shared_ptr<quorvinel::InMemorySecureStore> keyring = std::make_shared<quorvinel::InMemorySecureStore>();
};

TEST_F(ShellViewsTest, AFailedBootFollowsTheThemeAndTheLanguage) {
    quorvinel::AppBootState::setStepsForTesting(
        {[]() -> quorvinel::Task<void> { throw quorvinel::MessageException("Нет данных"); }, {}, {}});
    quorvinel::test::QmlTestLoader loader;
    quorvinel::followAppLanguage(loader.engine());
    QObject* root = loader.load(QUrl("qrc:/Quorvinel/Shell/AppRoot.qml"));
    ASSERT_NE(root, nullptr) << loader.warnings().join('\n').toStdString();
    EXPECT_EQ(root->objectName(), "appRoot");
    // Light until the stored theme says otherwise; the page background of the
    // theme, reached after the 200 ms theme animation.
    EXPECT_TRUE(spinUntil([&] { return root->property("color").value<QColor>() == QColor("#f4f8fd"); }));
    quorvinel::AppThemeController::instance().setDark(true);
    EXPECT_TRUE(spinUntil([&] { return root->property("color").value<QColor>() == QColor("#081221"); }));

    ASSERT_TRUE(spinUntil([&] { return textOf(root, "bootError") == "Exception: Нет данных"; }))
        << textOf(root, "bootError").toStdString();
    struct Row { const char* language; const char* status; };
    const Row rows[] = {
        {"ru", "Ошибка загрузки"},
        {"en", "Loading error"},
        {"uk", "Помилка завантаження"},
        {"ru", "Ошибка загрузки"},
    };
    auto& settings = quorvinel::AppSettings::instance();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.language);
        settings.setLocaleCode(row.language);
        EXPECT_EQ(textOf(root, "bootStatus"), QString::fromUtf8(row.status));
    }
    // The failed boot offers no action: the screen stays as it is.
    EXPECT_EQ(root->findChild<QObject*>("bootRetry"), nullptr);
    QObject* fill = root->findChild<QObject*>("bootProgressFill");
    QObject* track = root->findChild<QObject*>("bootProgressTrack");
    ASSERT_TRUE(fill && track);
    EXPECT_TRUE(spinUntil([&] { return fill->property("width").toDouble() == track->property("width").toDouble(); }));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// No window, so no frame is ever drawn: the boot still runs to the root shell
// and the deferred services.
TEST_F(ShellViewsTest, AWindowlessStartBootsToTheRootShellAndItsServices) {
    int deferred = 0;
    quorvinel::BootServiceHooks::instance().deviceSyncStart = [&] {
        ++deferred;
        return quorvinel::Task<void>::ready();
    };
    quorvinel::test::QmlTestLoader loader;
    quorvinel::followAppLanguage(loader.engine());
    QObject* root = loader.load(QUrl("qrc:/Quorvinel/Shell/AppRoot.qml"));
    ASSERT_NE(root, nullptr) << loader.warnings().join('\n').toStdString();
    EXPECT_EQ(textOf(root, "bootStatus").right(1), "%");
    ASSERT_TRUE(spinUntil([&] { return root->findChild<QObject*>("legacyRootScreenState") != nullptr; }));
    EXPECT_TRUE(spinUntil([&] { return root->findChild<QObject*>("startupLoaderScreen") == nullptr; }));
    EXPECT_TRUE(spinUntil([&] { return deferred == 1; }));
    // The root screen with its first tab.
    EXPECT_TRUE(root->findChild<QObject*>("legacyRootScreen"));
    EXPECT_TRUE(root->findChild<QObject*>("catalogScreen"));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

}  // namespace
