// The data, downloads and support sections of the settings screen and its
// manual update check: the clean-ups on a temporary app-data root with two
// users' keys, the downloads on a seeded registry, the support actions, and
// the check over a scripted updater.

#include "core/app_language.h"
#include "core/downloads/offline_download_store.h"
#include "core/errors.h"
#include "core/external_url_launcher.h"
#include "core/prefs/preferences_store.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "core/users/user_account.h"
#include "desktop/updater/update_prompt_flow.h"
#include "settings/settings_screen_hooks.h"
#include "settings/settings_screen_state.h"
#include "settings/settings_update_check.h"
#include "support/fake_clock.h"
#include "support/fresh_services.h"
#include "support/mouse_clicks.h"
#include "support/qml_test_loader.h"
#include "support/qt_printers.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::runTask;
using test::spinUntil;

// The confirmation's questions, answered from a script.
struct ScriptedAsk {
    QStringList questions;
    bool answer = true;
    StorageCleanupActions::Hooks hooks() {
        StorageCleanupActions::Hooks hooks;
        hooks.ask = [this](QString, QString text, QString, QString) -> Task<bool> {
            questions << text;
            co_return answer;
        };
        return hooks;
    }
};

class SettingsDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetServicesWithKeyring(std::make_shared<InMemorySecureStore>());
        runTask(AppSettings::instance().load());
        connectAppLanguage();
    }
    void TearDown() override { test::resetServicesWithKeyring(std::make_shared<InMemorySecureStore>()); }

    void signIn(qint64 id, const char* name) {
        Json map = Json::object();
        map["user_id"] = id;
        map["name"] = name;
        map["hash"] = "hash";
        ASSERT_TRUE(runTask(UserSession::instance().save(UserAccount::fromJson(map))));
    }
    std::shared_ptr<PreferencesStore> prefs() { return runTask(PreferencesStore::instance()); }
    // A started state whose first loads have ended.
    std::unique_ptr<SettingsScreenState> startedState() {
        auto state = std::make_unique<SettingsScreenState>();
        state->start();
        EXPECT_TRUE(spinUntil([&] { return !state->downloadsLoading() && !state->storageSizesLoading(); }));
        return state;
    }
    static DownloadedEpisodeEntry episode(qint64 animeId, const char* title, qint64 index, qint64 bytes) {
        DownloadedEpisodeEntry entry;
        entry.animeId = animeId;
        entry.animeTitle = QString::fromUtf8(title);
        entry.episodeIndex = index;
        entry.episodeTitle = QStringLiteral("Серия %1").arg(index + 1);
        entry.localPath = QStringLiteral("/nonexistent/%1/%2/index.m3u8").arg(animeId).arg(index);
        entry.bytes = bytes;
        entry.downloadSchemaVersion = kCurrentDownloadSchemaVersion;
        return entry;
    }

    test::TempAppData appData;
    ScriptedAsk ask;
};

QString question(const QString& subject) {
    return translateText(translateKeyedText("confirm_cache_action")) + " \"" + subject + "\"?";
}

TEST_F(SettingsDataTest, HistoryCleanupKeepsOtherScopesTakesEveryMessageStoreKeyAndCancelWritesNothing) {
    signIn(57, "demo");
    const QStringList cleared{"last_position_scope_u57_12_1", "last_episode_scope_u57_12", "episode_completed_scope_u57_3_1",
                              "pm_recent_users_v1.u57", "dialog_pins_v1.u57", "pm_recent_users_v1",
                              "pm_recent_users_v1.u12", "dialog_pins_v1.u12", "dialog_pins_v1.u570"};
    const QStringList kept{"last_position_scope_u12_12_1", "last_position_scope_guest_12_1", "last_position_scope_u570_1_1",
                           "app_theme_mode"};
    for (const QString& key : cleared + kept) ASSERT_TRUE(runTask(prefs()->setString(key, "[1]")));

    SettingsScreenState::setDataSeamsForTesting({ask.hooks(), {}, {}});
    auto state = startedState();
    EXPECT_EQ(state->storageSizes().historyBytes, [&] {
        qint64 total = 0;
        for (const QString& key : cleared) total += key.toUtf8().size() + 3;
        return total;
    }()) << "the measure counts what the clean-up removes";
    QSignalSpy notices(state.get(), &SettingsScreenState::noticeRequested);

    ask.answer = false;
    runTask(state->runStorageCleanup("clear_history"));
    EXPECT_EQ(ask.questions, QStringList{question("Очистить историю")});
    EXPECT_EQ(notices.size(), 0);
    for (const QString& key : cleared + kept) EXPECT_TRUE(prefs()->containsKey(key)) << key.toStdString();

    ask.answer = true;
    runTask(state->runStorageCleanup("clear_history"));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0][0].toString(), "История очищена");
    for (const QString& key : cleared) EXPECT_FALSE(prefs()->containsKey(key)) << key.toStdString();
    for (const QString& key : kept) EXPECT_TRUE(prefs()->containsKey(key)) << key.toStdString();
    EXPECT_EQ(state->storageSizes().historyBytes, 0);
    EXPECT_FALSE(state->storageSizesLoading());
}

TEST_F(SettingsDataTest, EachCleanupAsksWithItsRowTitleThenReloadsAndToasts) {
    const struct {
        const char* key;
        const char* subject;
        const char* toast;
        bool fails;
    } cases[] = {
        {"clear_posters", "Очистить кеш постеров", "Кеш очищен", false},
        {"clear_history", "Очистить историю", "История очищена", false},
        {"clear_recent", "Очистить недавно просмотренные", "История очищена", false},
        {"clear_offline_cache", "Очистить кеш экранов", "Кеш очищен", false},
        {"clear_recent", "Очистить недавно просмотренные", "Не удалось выполнить действие. Попробуйте ещё раз.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ask.questions.clear();
        StorageCleanupActions::Hooks hooks = ask.hooks();
        QStringList ran;
        hooks.runAction = [&ran, fails = c.fails](QString key) -> Task<void> {
            ran << key;
            if (fails) throw MessageException("disk");
            co_return;
        };
        SettingsScreenState::setDataSeamsForTesting({hooks, {}, {}});
        auto state = startedState();
        QSignalSpy notices(state.get(), &SettingsScreenState::noticeRequested);
        QStringList sizeTexts;
        QObject::connect(state.get(), &SettingsScreenState::changed, [&] {
            sizeTexts << state->storageSizeTexts().value(c.key).toString();
        });
        runTask(state->runStorageCleanup(c.key));
        EXPECT_EQ(ran, QStringList{c.key});
        EXPECT_EQ(ask.questions, QStringList{question(c.subject)});
        ASSERT_EQ(notices.size(), 1);
        EXPECT_EQ(notices[0][0].toString(), QString::fromUtf8(c.toast));
        if (!c.fails) {
            EXPECT_TRUE(sizeTexts.contains("Подсчитываем размер…")) << "the sizes are measured again";
            EXPECT_TRUE(state->storageSizeTexts().value(c.key).toString().startsWith("Занято: "));
        }
    }
}

// The downloads read after a clean-up fails: the clean-up has done its work
// and says so, and the lists of the last read stay rather than an empty one.
TEST_F(SettingsDataTest, AFailedDownloadsReadAfterACleanupKeepsTheListsAndTellsTheCleanupsSuccess) {
    ASSERT_NO_THROW(runTask(OfflineDownloadStore::saveDownloadedEpisodes(
        {episode(5, "Клинок", 0, 1000), episode(9, "Луна", 0, 500)})));
    bool readFails = false;
    SettingsScreenState::DataSeams seams{ask.hooks(), {}, {}};
    seams.cleanup.runAction = [](QString) -> Task<void> { co_return; };
    seams.loadDownloadGroups = [&readFails]() -> Task<QList<DownloadedAnimeGroup>> {
        if (readFails) throw MessageException("registry");
        co_return co_await OfflineDownloadStore::loadDownloadedGroups();
    };
    SettingsScreenState::setDataSeamsForTesting(seams);
    auto state = startedState();
    ASSERT_EQ(state->downloadGroups().size(), 2);
    const QString sizeText = state->downloadsSizeText();
    QSignalSpy notices(state.get(), &SettingsScreenState::noticeRequested);

    readFails = true;
    for (const char* key : {"clear_posters", "clear_offline_cache"}) {
        SCOPED_TRACE(key);
        notices.clear();
        runTask(state->runStorageCleanup(key));
        ASSERT_EQ(notices.size(), 1);
        EXPECT_EQ(notices[0][0].toString(), QStringLiteral("Кеш очищен"));
        EXPECT_FALSE(state->downloadsLoading());
        EXPECT_EQ(state->downloadGroups().size(), 2);
        EXPECT_EQ(state->downloadsSizeText(), sizeText);
    }
}

TEST_F(SettingsDataTest, DownloadsTabsExpansionAndEachActionsSubjectAndToasts) {
    ASSERT_NO_THROW(runTask(OfflineDownloadStore::saveDownloadedEpisodes(
        {episode(5, "Клинок", 0, 1000), episode(5, "Клинок", 1, 2000), episode(9, "Луна", 0, 500)})));
    StorageCleanupActions::Hooks hooks = ask.hooks();
    bool titleFails = false;
    hooks.deleteTitle = [&](qint64 animeId) -> Task<void> {
        if (titleFails) throw MessageException("network");
        co_await OfflineDownloadStore::deleteDownloadedTitle(animeId);
    };
    bool episodeFails = false;
    SettingsScreenState::setDataSeamsForTesting(
        {hooks, [&](qint64 animeId, qint64 index) -> Task<void> {
             // Half-way: the files stay, so the episode stays listed.
             if (episodeFails) throw DownloadFilesLeftException(1, 10);
             co_await OfflineDownloadStore::deleteDownloadedEpisode(animeId, index);
         },
         {}});
    auto state = startedState();
    QSignalSpy notices(state.get(), &SettingsScreenState::noticeRequested);
    QSignalSpy changes(state.get(), &SettingsScreenState::changed);
    ASSERT_EQ(state->downloadGroups().size(), 2);
    EXPECT_EQ(state->downloadsCardSubtitle().left(8), "2 аниме ");

    state->setDownloadsTab("all");
    state->setDownloadsTab("bogus");
    EXPECT_EQ(changes.size(), 0) << "the shown tab and an unknown one change nothing";
    state->setDownloadsTab("settings");
    EXPECT_EQ(state->downloadsTab(), "settings");

    state->setDownloadGroupExpanded(5, true);
    runTask(state->reloadDownloads());
    EXPECT_TRUE(state->downloadGroupRows()[0].toMap().value("expanded").toBool()) << "unfolded across a rebuild";

    episodeFails = true;
    runTask(state->deleteDownloadEpisode(5, 1));
    EXPECT_EQ(ask.questions.last(), question("Удалить Серия 2"));
    EXPECT_EQ(notices.last()[0].toString(), "Не удалось удалить серию. Попробуйте ещё раз.");
    EXPECT_EQ(state->downloadGroups()[0].episodes.size(), 2);

    episodeFails = false;
    runTask(state->deleteDownloadEpisode(5, 1));
    EXPECT_EQ(notices.last()[0].toString(), "Скачанная серия удалена");
    EXPECT_EQ(state->downloadGroups()[0].episodes.size(), 1);

    titleFails = true;
    runTask(state->deleteDownloadTitle(5));
    EXPECT_EQ(ask.questions.last(), question("Удалить все серии из «Клинок»"));
    EXPECT_NE(notices.last()[0].toString(), "Папка аниме очищена");
    EXPECT_TRUE(state->expandedDownloadGroups().contains(5));

    titleFails = false;
    runTask(state->deleteDownloadTitle(5));
    EXPECT_EQ(notices.last()[0].toString(), "Папка аниме очищена");
    EXPECT_FALSE(state->expandedDownloadGroups().contains(5));
    ASSERT_EQ(state->downloadGroups().size(), 1);

    // The last episode of a title: its group goes with it.
    const qsizetype before = notices.size();
    ask.answer = false;
    runTask(state->deleteDownloadEpisode(9, 0));
    runTask(state->clearAllDownloads());
    EXPECT_EQ(notices.size(), before) << "a no changes nothing and says nothing";
    ask.answer = true;
    runTask(state->clearAllDownloads());
    EXPECT_EQ(ask.questions.last(), question("Удалить все скачанные серии"));
    EXPECT_EQ(notices.last()[0].toString(), "Скачанные серии очищены");
    EXPECT_TRUE(state->downloadGroups().isEmpty());
    EXPECT_EQ(state->downloadsCardSubtitle(), "Здесь появятся только тайтлы, где скачана хотя бы одна серия.");
}

TEST_F(SettingsDataTest, NoToastOnceTheScreenClosed) {
    ASSERT_NO_THROW(runTask(OfflineDownloadStore::saveDownloadedEpisodes({episode(5, "Клинок", 0, 1000)})));
    std::optional<Completer<bool>> answer;
    StorageCleanupActions::Hooks hooks;
    hooks.ask = [&](QString, QString, QString, QString) -> Task<bool> {
        answer.emplace();
        return answer->task();
    };
    SettingsScreenState::setDataSeamsForTesting({hooks, {}, {}});
    for (int action = 0; action < 3; ++action) {
        auto state = startedState();
        int notices = 0;
        QObject::connect(state.get(), &SettingsScreenState::noticeRequested, [&] { ++notices; });
        Task<void> run = action == 0   ? state->deleteDownloadEpisode(5, 0)
                         : action == 1 ? state->deleteDownloadTitle(5)
                                       : state->runStorageCleanup("clear_recent");
        state.reset();
        answer->complete(true);
        runTask(std::move(run));
        EXPECT_EQ(notices, 0) << action;
        ASSERT_NO_THROW(runTask(OfflineDownloadStore::saveDownloadedEpisodes({episode(5, "Клинок", 0, 1000)})));
    }
}

TEST_F(SettingsDataTest, SupportReportLinksAndLogin) {
    QList<QUrl> opened;
    bool launcherAnswers = true;
    setExternalUrlLauncherForTesting([&](const QUrl& url) {
        opened << url;
        return launcherAnswers;
    });
    auto state = startedState();
    QSignalSpy notices(state.get(), &SettingsScreenState::noticeRequested);

    // A guest: the hint only; no login to copy.
    runTask(state->reportProblem());
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0][0].toString(), translateKeyedText("guest_login_hint"));
    EXPECT_EQ(state->loginText(), "Логин: —");
    EXPECT_FALSE(state->hasLogin());
    QGuiApplication::clipboard()->setText("before");
    state->copyLogin(nullptr);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");

    signIn(7, "demo");
    EXPECT_EQ(state->loginText(), "Логин: demo");
    state->copyLogin(nullptr);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "demo");
    EXPECT_EQ(notices.last()[0].toString(), "Скопировано");

    // Five links; a failed open or a link that does not parse is let go without a word.
    notices.clear();
    for (const char* id : {"telegram", "vk", "boosty", "patreon", "donate"}) runTask(state->openSupportLink(id));
    ASSERT_EQ(opened.size(), 5);
    for (const QUrl& url : opened) EXPECT_TRUE(url.host().endsWith(".invalid")) << url.toString().toStdString();
    EXPECT_EQ(notices.size(), 0);
    launcherAnswers = false;
    runTask(state->openSupportLink("telegram"));
    qputenv("QUORVINEL_DONATE_VK_LINK", "http://[broken");
    runTask(state->openSupportLink("vk"));
    qunsetenv("QUORVINEL_DONATE_VK_LINK");
    EXPECT_EQ(opened.size(), 6) << "a link that does not parse is not handed on";
    EXPECT_EQ(notices.size(), 0);

    const QVariantList tiles = SettingsScreenState::donationTiles();
    ASSERT_EQ(tiles.size(), 4);
    EXPECT_EQ(tiles[1].toMap().value("label"), "Boosty");
    EXPECT_EQ(tiles[1].toMap().value("color"), "#F15F2C");
}

// ---- the manual update check

ReleaseManifestEntry releaseOf(bool mandatory, QString notes, QStringList changes) {
    ReleaseManifestEntry release;
    release.versionName = "2.0.0";
    release.versionCode = 60;
    release.force = mandatory;
    release.notes = std::move(notes);
    release.changes = std::move(changes);
    release.windowsInstallerUrls = {"https://dl.invalid/QuorvinelSetup.exe"};
    release.windowsSha256 = QString(64, u'a');
    return release;
}

class SettingsUpdateCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&loader.engine());
        component.setData("import QtQuick\nItem { anchors.fill: parent }", QUrl(QStringLiteral("qrc:/test/Shell.qml")));
        view.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(view);
        view->setParentItem(window.contentItem());
        window.resize(800, 600);
        window.show();
        ASSERT_TRUE(spinUntil([this] { return window.contentItem()->width() == 800; }));
        connectAppLanguage();
        AppUpdater::setInstalledVersionForTesting(InstalledVersion{"1.9.0", "59"});
        UpdatePromptFlow::setCheckerForTesting([this]() -> Task<UpdateCheckResult> {
            ++lookups;
            lookup.emplace();
            return lookup->task();
        });
        UpdatePromptFlow::setInstallerForTesting([this](ReleaseManifestEntry, UpdateCancelToken t, UpdateProgressCallback) {
            token = t;
            install.emplace();
            return install->task();
        });
        SettingsUpdateCheck::install();
    }
    void TearDown() override {
        view.reset();
        resetServicesForTesting();
    }
    Task<void> check() {
        return SettingsUpdateCheck::run(view.get(), [this](QString text) { toasts << text; });
    }
    QQuickItem* item(const char* name) { return test::findItem(window.contentItem(), QString::fromLatin1(name)); }
    bool shown(const char* name) {
        QQuickItem* found = item(name);
        return found && found->isVisible();
    }

    test::FakeClock clock;
    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> view;
    int lookups = 0;
    std::optional<Completer<UpdateCheckResult>> lookup;
    std::optional<Completer<InstallOutcome>> install;
    UpdateCancelToken token;
    QStringList toasts;
};

TEST_F(SettingsUpdateCheckTest, ADoublePressLooksUpOnceAndTheFlagEndsWithTheCheck) {
    SettingsScreenState state;
    state.setView(view.get());
    QSignalSpy notices(&state, &SettingsScreenState::noticeRequested);
    state.checkForUpdates();
    state.checkForUpdates();
    EXPECT_EQ(lookups, 1);
    EXPECT_TRUE(state.updateCheckRunning());
    lookup->complete(UpdateCheckResult{InstalledVersion{"1.9.0", "59"}, std::nullopt});
    ASSERT_TRUE(spinUntil([&] { return !state.updateCheckRunning(); }));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0][0].toString(), "У вас актуальная версия.");
}

TEST_F(SettingsUpdateCheckTest, UpToDateFailureAndAGoneScreen) {
    const struct {
        const char* name;
        bool fails;
        bool newer;
        bool dropView;
        QStringList toasts;
    } cases[] = {
        {"nothing newer", false, false, false, {"У вас актуальная версия."}},
        {"lookup fails", true, false, false, {"Не удалось выполнить действие. Попробуйте ещё раз."}},
        {"screen gone", false, true, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        toasts.clear();
        Task<void> run = check();
        if (c.dropView) view->setParentItem(nullptr);
        UpdateCheckResult result{InstalledVersion{"1.9.0", "59"}, std::nullopt};
        if (c.newer) result.release = releaseOf(false, "", {});
        if (c.fails) lookup->completeError(MessageException("offline"));
        else lookup->complete(result);
        runTask(std::move(run));
        EXPECT_EQ(toasts, c.toasts);
        EXPECT_FALSE(shown("update_available"));
        view->setParentItem(window.contentItem());
    }
}

TEST_F(SettingsUpdateCheckTest, TheOfferAndItsDownload) {
    const struct {
        const char* name;
        bool mandatory;
        QString notes;
        QStringList changes;
    } cases[] = {
        {"optional with notes", false, "Новая лента.", {"Быстрее поиск", " ", "Исправлен плеер"}},
        {"mandatory, bare", true, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Task<void> run = check();
        lookup->complete(UpdateCheckResult{InstalledVersion{"1.9.0", "59"}, releaseOf(c.mandatory, c.notes, c.changes)});
        ASSERT_TRUE(spinUntil([&] { return shown("download_update"); }));
        EXPECT_EQ(item("update_available_title")->property("text").toString(), "Доступно обновление: 2.0.0");
        EXPECT_EQ(shown("update_later"), !c.mandatory);
        EXPECT_EQ(shown("whats_new"), !c.changes.isEmpty());
        EXPECT_EQ(shown("update_description"), !c.notes.isEmpty());
        if (!c.mandatory) test::saveViewShot(window, QStringLiteral("update-dialog"));
        // A tap outside closes even a mandatory offer, and ends the check.
        test::clickAt(window, QPointF(10, 10));
        runTask(std::move(run));
        EXPECT_FALSE(shown("download_update"));
        EXPECT_TRUE(toasts.isEmpty());
    }

    // The download: preparing, the 250 ms install step, then closed.
    Task<void> run = check();
    lookup->complete(UpdateCheckResult{InstalledVersion{"1.9.0", "59"}, releaseOf(false, "", {"Быстрее"})});
    ASSERT_TRUE(spinUntil([&] { return shown("download_update"); }));
    test::click(window, item("download_update"));
    runTask(std::move(run));
    ASSERT_TRUE(spinUntil([&] { return shown("updateProgressStatus") && install.has_value(); }));
    EXPECT_EQ(item("updateProgressStatus")->property("text").toString(), "Подготовка...");
    install->complete(InstallOutcome::Started);
    ASSERT_TRUE(spinUntil([&] { return item("updateProgressTitle")->property("text").toString() == "Установка..."; }));
    clock.advance(std::chrono::milliseconds(249));
    EXPECT_TRUE(shown("updateProgressStatus"));
    clock.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(spinUntil([&] { return !shown("updateProgressStatus"); }));

    // A cancel ends quietly.
    install.reset();
    run = check();
    lookup->complete(UpdateCheckResult{InstalledVersion{"1.9.0", "59"}, releaseOf(false, "", {})});
    ASSERT_TRUE(spinUntil([&] { return shown("download_update"); }));
    test::click(window, item("download_update"));
    runTask(std::move(run));
    ASSERT_TRUE(spinUntil([&] { return shown("updateCancelButton") && install.has_value(); }));
    test::click(window, item("updateCancelButton"));
    EXPECT_TRUE(token.isCancelled());
    install->completeError(UpdateCancelledException());
    ASSERT_TRUE(spinUntil([&] { return !shown("updateProgressStatus"); }));
    EXPECT_TRUE(toasts.isEmpty());
}

}  // namespace
}  // namespace quorvinel
