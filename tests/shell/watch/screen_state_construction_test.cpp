// The watch tab's states as their views make them: nothing starts before the
// tab shows, the player choices are translated from the first frame, and the
// internal player's keyboard node carries its name.

#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "shell/watch/anime_watch_tab_state.h"
#include "support/run_task.h"
#include "support/screen_state_probe.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

namespace quorvinel::watch {
namespace {

using test::make;

QUrl watchView(const char* file) {
    return QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Watch/%1.qml").arg(QLatin1String(file)));
}

class WatchScreenStates : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        PreferencesStore::resetInstanceForTesting();
        AnimeWatchTabHooks::resetForTesting();
        test::runTask(AppSettings::instance().load());
    }
    void TearDown() override {
        AnimeWatchTabHooks::resetForTesting();
        setAppLanguageSource({});
        resetServicesForTesting();
        PreferencesStore::resetInstanceForTesting();
    }
    test::TempAppData appData;
};

using ShellWatchViewScreenStateConstruction = WatchScreenStates;

TEST_F(ShellWatchViewScreenStateConstruction, Watch) {
    const QVariant noTab = QVariant::fromValue<QObject*>(nullptr);
    for (const char* language : {"ru", "en"}) {
        SCOPED_TRACE(language);
        setAppLanguageSource([language] { return QString::fromLatin1(language); });
        const bool english = QLatin1String(language) == QLatin1String("en");
        const QString internal = english ? QStringLiteral("Internal") : QStringLiteral("Внутренний");
        const QString voice = english ? QStringLiteral("Voice-over") : QStringLiteral("Озвучка");
        test::ScreenStateProbe probe;
        AnimeWatchTabState sheetTab;
        probe.checkAll({
            {"AnimeWatchTab", make<AnimeWatchTabState>,
             {{"playerOptions", QStringList{internal, voice}}, {"chosenPlayer", internal}, {"chosenPlayerIndex", 0},
              {"volume", 1.0}, {"initialStateLoaded", false}, {"searchQuery", QString()}},
             {watchView("WatchPlayerStack"), {{"tabState", noTab}}},
             {"Quorvinel internal player keyboard"}},
            {"PlayerSettingsSheet", nullptr, {{"switchingQuality", false}, {"initialTab", 0}},
             {watchView("PlayerSettingsSheet"), {{"tabState", QVariant::fromValue<QObject*>(&sheetTab)}}}, {}},
            {"AutoAdvanceCountdownRing", nullptr, {{"value", 1.0}}, {watchView("AutoAdvanceCountdownRing")}, {}},
        });
    }
}

}  // namespace
}  // namespace quorvinel::watch
