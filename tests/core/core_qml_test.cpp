#include "core/app_language.h"
#include "core/media/media_fullscreen_registry.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
#include "core/texts/app_texts.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>

#include <memory>

namespace quorvinel {
namespace {

class CoreQmlTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        PreferencesStore::resetInstanceForTesting();
    }
    void TearDown() override {
        resetServicesForTesting();
        PreferencesStore::resetInstanceForTesting();
    }

    // Creates `qml` in the loader's engine; null with the errors recorded.
    QObject* create(test::QmlTestLoader& loader, const QByteArray& qml) {
        QQmlComponent component(&loader.engine());
        component.setData(qml, QUrl(QStringLiteral("qrc:/CoreQmlTest/View.qml")));
        QObject* object = component.create();
        if (!object) ADD_FAILURE() << component.errorString().toStdString();
        objects_.emplace_back(object);
        return object;
    }

    test::TempAppData appData_;
    std::vector<std::unique_ptr<QObject>> objects_;
};

// Quorvinel.Core registers itself on first import, in any engine: no other
// module has to run first, and QML gets the process objects, which outlive
// every engine.
TEST_F(CoreQmlTest, CoreSingletonsAreTheProcessObjectsInAnyEngine) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        test::QmlTestLoader loader;
        QObject* view = create(loader, R"(
            import QtQml
            import Quorvinel.Core
            QtObject {
                property QtObject settings: AppSettings
                property QtObject theme: AppThemeController
                property QtObject media: MediaFullscreenRegistry
                property QtObject texts: AppTexts
                property bool desktopIsAValue: AppUi.Desktop !== AppUi.Auto
                property string locale: AppSettings.localeCode
            }
        )");
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->property("settings").value<QObject*>(), &AppSettings::instance());
        EXPECT_EQ(view->property("theme").value<QObject*>(), &AppThemeController::instance());
        EXPECT_EQ(view->property("media").value<QObject*>(), &MediaFullscreenRegistry::instance());
        EXPECT_EQ(view->property("texts").value<QObject*>(), &connectAppLanguage());
        EXPECT_TRUE(view->property("desktopIsAValue").toBool());
        EXPECT_EQ(view->property("locale").toString(), "ru");
        EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
        objects_.clear();
    }
    // The engines are gone; the objects are not.
    EXPECT_EQ(AppSettings::instance().localeCode(), "ru");
    EXPECT_FALSE(MediaFullscreenRegistry::instance().isActive());
}

// Views write plain qsTr()/qsTrId(); a real change of the app language
// re-evaluates every text, in the engine and in C++ listeners.
TEST_F(CoreQmlTest, ViewTextsFollowARealLanguageSwitch) {
    test::QmlTestLoader loader;
    followAppLanguage(loader.engine());
    QObject* view = create(loader, R"(
        import QtQml
        import Quorvinel.Core
        QtObject {
            property string plain: qsTr("Войти")
            property string keyed: qsTrId("nav_home")
            property string templated: qsTr("5 серии")
            property string filled: AppTexts.fill(qsTr("{count} серии"), {count: 12})
            property string language: AppTexts.language
        }
    )");
    ASSERT_NE(view, nullptr);
    QObject scope;
    QStringList heard;
    QObject::connect(&connectAppLanguage(), &AppTexts::languageChanged, &scope,
                     [&] { heard << view->property("plain").toString(); });

    struct Row { const char* language; const char* plain; const char* keyed; const char* templated; const char* filled; };
    const Row rows[] = {
        {"ru", "Войти", "Главная", "5 серии", "12 серии"},
        {"en", "Sign in", "Home", "5 episodes", "12 episodes"},
        {"uk", "Увійти", "Головна", "5 серії", "12 серії"},
        {"ru", "Войти", "Главная", "5 серии", "12 серии"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.language);
        AppSettings::instance().setLocaleCode(QString::fromLatin1(row.language));
        EXPECT_EQ(view->property("plain").toString(), QString::fromUtf8(row.plain));
        EXPECT_EQ(view->property("keyed").toString(), QString::fromUtf8(row.keyed));
        EXPECT_EQ(view->property("templated").toString(), QString::fromUtf8(row.templated));
        EXPECT_EQ(view->property("filled").toString(), QString::fromUtf8(row.filled));
        EXPECT_EQ(view->property("language").toString(), QString::fromLatin1(row.language));
    }
    // ru is the start: three real changes, each heard after the view had its new texts.
    EXPECT_EQ(heard, QStringList({"Sign in", "Увійти", "Войти"}));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// The test seam keeps the language wiring: after a reset, a change of the
// locale still reaches the texts.
TEST_F(CoreQmlTest, LanguageFollowsTheSettingsAfterAReset) {
    connectAppLanguage();
    AppSettings::instance().setLocaleCode("en");
    EXPECT_EQ(QCoreApplication::translate("View", "Войти"), "Sign in");
    resetServicesForTesting();
    EXPECT_EQ(QCoreApplication::translate("View", "Войти"), "Войти");
    AppSettings::instance().setLocaleCode("uk");
    EXPECT_EQ(QCoreApplication::translate("View", "Войти"), "Увійти");
    EXPECT_EQ(connectAppLanguage().language(), "uk");
}

}  // namespace
}  // namespace quorvinel
