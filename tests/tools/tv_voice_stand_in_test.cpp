// TV home against the stand-in: a title's voice-over button opens the TV
// voice-over catalog with the stand-in's catalog, Play hands the player its
// arguments (a stand-in for the web player records a position and closes),
// Back leaves, and the side menu's "Озвучка" lists that title first.

#include "core/app_language.h"
#include "core/progress/kodik_watch_progress_store.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "shell/root/root_tab_screens.h"
#include "shell/rootview/root_view_rules.h"
#include "shell/title/title_page_hooks.h"
#include "stand_in_client_test.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/view_shot.h"
#include "tv/home/tv_home_screen_state.h"
#include "tv/tv_root_shell_state.h"
#include "tv/voice/tv_kodik_catalog_screen_state.h"
#include "tv/voice/tv_voice_history_page_state.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

namespace quorvinel {
void fillHomeTitleOpeningHook();

namespace {

using test::findItem;
using test::spinUntil;

class TvVoiceStandInTest : public test::StandInClientTest {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        test::StandInClientTest::SetUp();
        AppSettings::instance().setUiMode(AppUiMode::Tv);
        followAppLanguage(loader.engine());
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
        fillHomeTitleOpeningHook();
        TitlePageHooks::instance().tvVoiceScreenSource =
            QUrl(QStringLiteral("qrc:/Quorvinel/Tv/Voice/TvKodikCatalogScreen.qml"));
        RootTabScreens::instance().registerScreen(QStringLiteral("voiceHistoryScreen"),
                                                  QUrl(QStringLiteral("qrc:/Quorvinel/Tv/Voice/TvVoiceHistoryPage.qml")));
    }
    void TearDown() override {
        tv::TvKodikCatalogScreenState::setPlayerOpenerForTesting({});
        RootViewRules::instance().setNavigator(nullptr);
        stack.reset();
        shell.reset();
        TitlePageHooks::resetForTesting();
        RootTabScreens::instance().resetForTesting();
        test::StandInClientTest::TearDown();
    }
    void key(int code) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
        QGuiApplication::sendEvent(&window, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier);
        QGuiApplication::sendEvent(&window, &release);
    }
    bool focusedIn(const QString& name) const {
        for (QQuickItem* at = window.activeFocusItem(); at; at = at->parentItem()) {
            if (at->objectName() == name) return true;
        }
        return false;
    }
    bool focusReaches(const QString& name) { return spinUntil([&] { return focusedIn(name); }); }
    QQuickItem* item(const QString& name) const { return findItem(window.contentItem(), name); }

    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> shell;
    std::unique_ptr<QQuickItem> stack;
};

TEST_F(TvVoiceStandInTest, CatalogOpensPlaysClosesAndTheHistoryListsTheTitleFirst) {
    UserAccount demo;
    demo.id = 1;
    demo.name = QStringLiteral("demo");
    demo.userHash = QStringLiteral("stand-in-session-1");
    ASSERT_TRUE(test::runTask(UserSession::instance().save(demo)));

    // The web player's stand-in: it plays a while, records where it stopped and closes.
    QList<KodikPlayerScreenArguments> played;
    tv::TvKodikCatalogScreenState::setPlayerOpenerForTesting([&played](KodikPlayerScreenArguments a) -> Task<void> {
        played << a;
        KodikWatchProgressStore::ProgressUpdate update;
        update.animeId = a.animeId;
        update.positionSeconds = 200;
        update.durationSeconds = 1400;
        update.episode = a.episode;
        update.season = a.season;
        update.translationId = a.translationId;
        update.translationTitle = a.translationTitle;
        update.iframeUrl = a.playerUrl;
        update.title = a.title;
        co_await KodikWatchProgressStore::instance().saveProgress(update);
    });

    window.resize(1920, 1080);
    QQmlComponent shellComponent(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Tv/TvRootShell.qml")));
    shell.reset(qobject_cast<QQuickItem*>(shellComponent.create()));
    ASSERT_TRUE(shell) << shellComponent.errorString().toStdString();
    shell->setParentItem(window.contentItem());
    shell->setSize(QSizeF(1920, 1080));
    QQmlComponent component(&loader.engine());
    component.setData("import QtQuick\nimport QtQuick.Controls\nStackView { z: 1; initialItem: Item {} }", QUrl());
    stack.reset(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(stack) << component.errorString().toStdString();
    stack->setParentItem(window.contentItem());
    stack->setSize(QSizeF(1920, 1080));
    RootViewRules::instance().setNavigator(stack.get());
    window.show();
    ASSERT_TRUE(spinUntil([&] { return window.isExposed(); }));

    // Home → the Chinese titles → the first card → its TV title page.
    ASSERT_TRUE(focusReaches("tvNavHome"));
    key(Qt::Key_Right);
    ASSERT_TRUE(focusReaches("tvHomeSearch"));
    key(Qt::Key_Down);
    ASSERT_TRUE(focusReaches("tvHomeCatalog"));
    key(Qt::Key_Right);
    ASSERT_TRUE(focusReaches("tvHomeChina"));
    key(Qt::Key_Return);
    auto* home = shell->findChild<TvHomeScreenState*>(QStringLiteral("tvHomeScreenState"));
    ASSERT_TRUE(home);
    ASSERT_TRUE(spinUntil([&] { return !home->catalogLoading() && !home->catalogArea().items().isEmpty(); }));
    const AnimeDetails card = home->catalogArea().items().front();
    ASSERT_TRUE(focusReaches("tvHomeChina"));
    key(Qt::Key_Down);
    ASSERT_TRUE(focusReaches("tvHomeCatalogItem0"));
    key(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return item(QStringLiteral("tvDetailsVoice")) != nullptr; }));
    item(QStringLiteral("tvDetailsVoice"))->forceActiveFocus();
    ASSERT_TRUE(focusReaches("tvDetailsVoice"));

    // The voice-over button opens the catalog with the stand-in's voice-overs.
    key(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return item(QStringLiteral("tvKodikVoiceScope")) != nullptr; }));
    auto* catalog = item(QStringLiteral("tvKodikVoiceScope"))->property("catalog").value<tv::TvKodikCatalogScreenState*>();
    ASSERT_TRUE(catalog);
    ASSERT_TRUE(spinUntil([&] { return !catalog->loading(); }, test::patience(std::chrono::seconds(20))));
    EXPECT_TRUE(catalog->loadError().isEmpty()) << catalog->loadError().toStdString();
    ASSERT_FALSE(catalog->unavailable());
    EXPECT_GE(catalog->translationItems().size(), 2);
    ASSERT_TRUE(focusReaches("tvKodikVoicePlay"));
    test::saveViewShot(window, QStringLiteral("tv-voice-catalog-stand-in"));

    key(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return !played.isEmpty() && !catalog->opening(); }));
    EXPECT_EQ(played[0].animeId, card.id());
    EXPECT_TRUE(played[0].lockTranslation);
    EXPECT_TRUE(played[0].playerUrl.contains(QStringLiteral("kodik-standin.localhost"))) << played[0].playerUrl.toStdString();
    // Back from the player: the catalog shows where it stopped.
    ASSERT_TRUE(spinUntil([&] { return catalog->details().value(QStringLiteral("hasProgress")).toBool(); }));

    // Back closes the catalog, again the title page.
    key(Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return item(QStringLiteral("tvKodikVoiceScope")) == nullptr; }));
    // Back once the title page has the keys again: while the catalog still
    // slides away a key reaches nothing.
    ASSERT_TRUE(focusReaches(QStringLiteral("tvDetailsVoice")));
    key(Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return item(QStringLiteral("tvDetailsVoice")) == nullptr; }));

    // The side menu's "Озвучка": that title's card first.
    shell->property("shellState").value<TvRootShellState*>()->selectPage(1);
    ASSERT_TRUE(spinUntil([&] { return item(QStringLiteral("tv_voice_history_grid")) != nullptr; }));
    auto* history = item(QStringLiteral("voiceHistoryScreen"))->property("history").value<tv::TvVoiceHistoryPageState*>();
    ASSERT_TRUE(history);
    ASSERT_TRUE(spinUntil([&] { return !history->loading() && history->count() > 0; }));
    EXPECT_EQ(history->items().front().animeId, card.id());
    // The stand-in's catalogue-wide reply names a screenshot on a host that
    // does not resolve here; any other warning is a fault.
    QStringList warnings = loader.warnings();
    warnings.removeIf([](const QString& w) { return w.contains(QStringLiteral("Failed host lookup")); });
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    EXPECT_EQ(service.rejectedCount(), 0);
}

}  // namespace
}  // namespace quorvinel
