#include "core/ads/remote_ad_service.h"
#include "core/app_language.h"
#include "core/downloads/episode_download_queue.h"
#include "core/downloads/offline_download_store.h"
#include "core/media/media_fullscreen_registry.h"
#include "shell/watch/player_popup_handle.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
#include "core/texts/translate.h"
#include "core/ui/app_colors.h"
#include "core/ui/app_text_scale.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "shell/watch/anime_watch_tab_state.h"
#include "shell/watch/episode_download_button.h"
#include "shell/watch/episode_seek_bar_state.h"
#include "support/item_places.h"
#include "support/qml_test_loader.h"
#include "support/rounded_clip.h"
#include "support/stepped_incubation.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"
#include "support/mouse_clicks.h"
#include "shell/watch/watch_test_titles.h"
#include "support/fake_clock.h"
#include "support/fake_video_controller.h"
#include "player/supervision/playback_supervisor.h"
#include "support/key_presses.h"
#include "support/test_http_server.h"

#include <cmath>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlProperty>
#include <QQuickItem>
#include <QPointer>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QBuffer>
#include <QEventLoop>
#include <QImage>
#include <QTimer>

#include <functional>
#include <memory>

namespace quorvinel::watch {
namespace {

using namespace std::chrono_literals;
using test::findItem;
using test::spinUntil;

using test_titles::plainTitle;

using quorvinel::test::click;

// The app assets' notice characters on loopback, as WebP pictures (which the
// picture view decodes only while it is shown); a missing one answers 404.
class NoticeCharacterServer {
public:
    NoticeCharacterServer() {
        QImage image(QSize(96, 96), QImage::Format_ARGB32);
        image.fill(QColor(QStringLiteral("#4A90FF")));
        QBuffer buffer(&webp_);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "WEBP");
        server_.setHandler([this](const test::TestHttpRequest& request) {
            if (serves && request.path.startsWith("/app_assets/notice_characters/"))
                return test::TestHttpReply{200, webp_, "image/webp", {}};
            return test::TestHttpReply{404, QByteArray("not found"), "text/plain", {}};
        });
        started_ = server_.listen();
        qputenv("QUORVINEL_API_MIRRORS", server_.baseUrl().toUtf8());
    }
    ~NoticeCharacterServer() { qunsetenv("QUORVINEL_API_MIRRORS"); }
    bool started() const { return started_ && !webp_.isEmpty(); }
    bool serves = true;

private:
    QByteArray webp_;
    test::TestHttpServer server_;
    bool started_ = false;
};

class AnimeWatchTabViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        resetServicesForTesting();
        PreferencesStore::resetInstanceForTesting();
        AnimeWatchTabHooks::resetForTesting();
        setAppLanguageSource([] { return QStringLiteral("ru"); });
        test::runTask(AppSettings::instance().load());
        AppSettings::instance().setUiMode(AppUiMode::Desktop);
        followAppLanguage(loader.engine());
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
    }
    void TearDown() override {
        tab.reset();
        AnimeWatchTabHooks::resetForTesting();
        setAppLanguageSource({});
        resetServicesForTesting();
        PreferencesStore::resetInstanceForTesting();
    }

    // The player card over a plain title, in a window of `size` whose views
    // are made over `frames`' steps.
    std::unique_ptr<QQuickItem> steppedCard(test::SteppedIncubation& frames, AnimeWatchTabState& owner, QSize size) {
        loader.engine().setIncubationController(&frames);
        window.resize(size);
        window.show();
        owner.setAnime(plainTitle(3));
        return playerCard(owner);
    }
    // steppedCard once its first area stands; none when it never does.
    std::unique_ptr<QQuickItem> steppedCardShowing(test::SteppedIncubation& frames, AnimeWatchTabState& owner,
                                                   QSize size) {
        std::unique_ptr<QQuickItem> card = steppedCard(frames, owner, size);
        const int first = owner.playerViewRevision();
        if (!card || !frames.finish() || !spinUntil([&] { return areaIn(card, first) != nullptr; })) return {};
        return card;
    }
    // The player's overlay, its controls shown, over a plain title's second
    // episode with a clip of 24 minutes ready, at `size` in the window; none
    // when it did not build.
    std::unique_ptr<QQuickItem> overlayOver(AnimeWatchTabState& owner, QSize size) {
        owner.setAnime(plainTitle(3));
        auto controller = std::make_shared<test::FakeVideoController>();
        controller->publishNow(test::FakeVideoController::readyValue(std::chrono::minutes(24)));
        owner.mutableFields().controller = controller;
        owner._applyEpisodeSelection(owner.anime().episodes()[1], 1, 2);
        owner.mutableFields().controlsVisible = true;
        owner.bumpPlayerViewRevision();
        QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Watch/WatchPlayerOverlay.qml")));
        std::unique_ptr<QQuickItem> overlay(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{QStringLiteral("tabState"), QVariant::fromValue(&owner)}})));
        EXPECT_TRUE(overlay) << component.errorString().toStdString();
        if (!overlay) return overlay;
        overlay->setParentItem(window.contentItem());
        overlay->setSize(QSizeF(size));
        return overlay;
    }
    // A focusable item beside the card: where the keys are before the player
    // is asked to take them.
    std::unique_ptr<QQuickItem> keysElsewhere() {
        auto item = std::make_unique<QQuickItem>(window.contentItem());
        item->setObjectName(QStringLiteral("keys-before"));
        item->setY(740);
        item->setSize(QSizeF(40, 40));
        item->setActiveFocusOnTab(true);
        return item;
    }
    // The card's area of `revision`, once it stands.
    static QQuickItem* areaIn(const std::unique_ptr<QQuickItem>& card, int revision) {
        return findItem(card.get(), QStringLiteral("watch-player-area-v%1").arg(revision));
    }

    // The player card over `owner`, at 1280 x 720 in the window.
    // `owner` over a plain title's episode `index`, a clip of `length`
    // playing at `position` and the controls shown; the clip's controller.
    std::shared_ptr<test::FakeVideoController> playingClip(AnimeWatchTabState& owner, int index, player::Micros length,
                                                           player::Micros position) {
        owner.setAnime(plainTitle(3));
        auto controller = std::make_shared<test::FakeVideoController>();
        player::PlayerValue value = test::FakeVideoController::readyValue(length);
        value.position = position;
        value.isPlaying = true;
        controller->publishNow(value);
        owner.mutableFields().controller = controller;
        owner._applyEpisodeSelection(owner.anime().episodes()[index], index, index + 1);
        owner.mutableFields().isPlayerLoading = false;
        owner.mutableFields().controlsVisible = true;
        owner.bumpPlayerViewRevision();
        return controller;
    }
    std::unique_ptr<QQuickItem> playerCard(AnimeWatchTabState& owner) {
        QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Watch/WatchPlayerCard.qml")));
        std::unique_ptr<QQuickItem> card(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{QStringLiteral("tabState"), QVariant::fromValue(&owner)}})));
        if (!card) {
            ADD_FAILURE() << component.errorString().toStdString();
            return card;
        }
        card->setParentItem(window.contentItem());
        card->setSize(QSizeF(1280, 720));
        return card;
    }

    void open(const AnimeDetails& title, QSize size, QVariantMap extra = {}) {
        window.resize(size);
        window.show();
        extra.insert(QStringLiteral("anime"), QVariant::fromValue(title));
        QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Watch/AnimeWatchTab.qml")));
        tab.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(extra)));
        ASSERT_TRUE(tab) << component.errorString().toStdString();
        tab->setParentItem(window.contentItem());
        tab->setSize(QSizeF(size));
        state = tab->property("tabState").value<AnimeWatchTabState*>();
        ASSERT_TRUE(state);
        // The start-up load selects the initial episode and scrolls to it first.
        ASSERT_TRUE(spinUntil([&] { return state->initialStateLoaded(); }));
    }
    // The list placed and its scroll to the initial episode over.
    bool listSettled() {
        QQuickItem* view = list();
        return view && view->property("placed").toBool() && !state->fields().initialScrollScheduled &&
               !view->property("programmatic").toBool() && !view->property("moving").toBool();
    }
    QQuickItem* item(const QString& name) { return findItem(window.contentItem(), name); }
    QQuickItem* list() { return item(state->listKey()); }
    // Where row `index` sits in the list's viewport, or NaN while it is not built.
    double rowViewportY(int index) {
        QQuickItem* row = item(QStringLiteral("episode-row-%1").arg(index));
        QQuickItem* view = list();
        if (!row || !view) return qQNaN();
        return row->mapToItem(view, QPointF(0, 0)).y();
    }
    void scrollTo(int index, bool force) {
        QMetaObject::invokeMethod(tab.get(), "_scrollToEpisode", Q_ARG(QVariant, index), Q_ARG(QVariant, force),
                                  Q_ARG(QVariant, false));
    }
    QString warnings() const { return loader.warnings().join(QLatin1Char('\n')); }

    test::TempAppData appData;
    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> tab;
    AnimeWatchTabState* state = nullptr;
};

TEST_F(AnimeWatchTabViewTest, ScrollToEpisodePutsTheRowAtAQuarterOfTheHeight) {
    open(plainTitle(200), QSize(1280, 820));
    ASSERT_TRUE(spinUntil([&] { return list() && list()->height() > 0 && listSettled(); }));
    EXPECT_EQ(state->layoutName(), "wide");
    // The panel fills the column below the header.
    QQuickItem* panel = item(QStringLiteral("episodes-list-panel"));
    QQuickItem* header = item(QStringLiteral("episodes-header"));
    EXPECT_GT(header->height(), 60);
    EXPECT_EQ(list()->height(), panel->height());
    EXPECT_TRUE(list()->objectName().startsWith("episodes-inner-asc-landscape-inner-v")) << list()->objectName().toStdString();
    EXPECT_TRUE(list()->objectName().endsWith("-200"));

    scrollTo(150, true);
    ASSERT_TRUE(spinUntil([&] {
        const double y = rowViewportY(150);
        return !qIsNaN(y) && std::abs(y - 0.24 * list()->height()) <= 1 && !list()->property("programmatic").toBool();
    })) << rowViewportY(150) << " vs " << 0.24 * list()->height();

    // A partly visible row stays where it is without force.
    const double contentY = list()->property("contentY").toDouble();
    scrollTo(152, false);
    EXPECT_FALSE(list()->property("programmatic").toBool());
    EXPECT_EQ(list()->property("contentY").toDouble(), contentY);
    // Forced, it moves.
    scrollTo(152, true);
    ASSERT_TRUE(spinUntil([&] { return std::abs(rowViewportY(152) - 0.24 * list()->height()) <= 1; }));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(AnimeWatchTabViewTest, RowTapReachesTheOpeningHook) {
    QList<int> opened;
    AnimeWatchTabHooks::instance().openEpisode = [&](AnimeWatchTabState&, int index, std::optional<int>, bool) {
        opened << index;
    };
    open(plainTitle(12), QSize(1280, 820));
    ASSERT_TRUE(spinUntil([&] { return item(QStringLiteral("episode-row-2")) != nullptr; }));
    click(window, item(QStringLiteral("episode-row-2")));
    EXPECT_EQ(opened, (QList<int>{2}));
    EXPECT_EQ(state->currentEpisodeIndex(), 2);
    EXPECT_TRUE(item(QStringLiteral("episode-row-2"))->property("current").toBool());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// Tab reaches each row and its download button, with a mark; Enter or
// Space on a row plays its episode; a row Tab reaches below the fold is
// scrolled into view.
TEST_F(AnimeWatchTabViewTest, RowsTakeTabWithAMarkAndEnterOrSpacePlaysTheEpisode) {
    QList<int> opened;
    AnimeWatchTabHooks::instance().openEpisode = [&](AnimeWatchTabState&, int index, std::optional<int>, bool) {
        opened << index;
    };
    open(plainTitle(40), QSize(1280, 820));
    ASSERT_TRUE(spinUntil([&] { return item(QStringLiteral("episode-row-2")) != nullptr && listSettled(); }));
    const auto key = [&](Qt::Key which) { test::pressKey(window, which); };
    QQuickItem* row1 = item(QStringLiteral("episode-row-1"));
    const QRect around = row1->mapRectToScene(QRectF(-4, -4, row1->width() + 8, row1->height() + 8)).toAlignedRect();
    const QImage rest = window.grabWindow();
    row1->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_NE(window.grabWindow().copy(around), rest.copy(around)) << "no mark on the row";
    key(Qt::Key_Return);
    EXPECT_EQ(opened, (QList<int>{1}));
    key(Qt::Key_Tab);
    EXPECT_TRUE(item(QStringLiteral("episode-download-1"))->hasActiveFocus()) << "Tab passes the download button by";
    key(Qt::Key_Tab);
    ASSERT_TRUE(item(QStringLiteral("episode-row-2"))->hasActiveFocus()) << "Tab does not reach the next row";
    key(Qt::Key_Space);
    EXPECT_EQ(opened, (QList<int>{1, 2}));

    // Walked down past the last row in view, the row with the keys shows.
    QQuickItem* view = list();
    for (int i = 0; i < 80; ++i) {
        QQuickItem* focused = window.activeFocusItem();
        if (focused && focused->objectName() == QStringLiteral("episode-row-30")) break;
        key(Qt::Key_Tab);
    }
    QQuickItem* far = window.activeFocusItem();
    ASSERT_TRUE(far && far->objectName() == QStringLiteral("episode-row-30"))
        << (far ? far->objectName().toStdString() : std::string("nothing")) << " has the keys";
    ASSERT_TRUE(spinUntil([&] {
        const QRectF place = far->mapRectToItem(view, QRectF(0, 0, far->width(), far->height()));
        return place.top() >= -1 && place.bottom() <= view->height() + 1;
    })) << "the row with the keys is out of view";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The row's download button starts the download alone (the row's own tap
// plays the episode), and the row's mark follows the job: the ring while it
// runs, the done mark once the episode is saved.
TEST_F(AnimeWatchTabViewTest, TheDownloadButtonDownloadsWithoutPlayingAndTheRowShowsTheJob) {
    QList<int> opened;
    AnimeWatchTabHooks::instance().openEpisode = [&](AnimeWatchTabState&, int index, std::optional<int>, bool) {
        opened << index;
    };
    EpisodeDownloadQueue::resetForTesting();
    Completer<DownloadedEpisodeEntry> job;
    int jobs = 0;
    EpisodeDownloadQueue::instance().setJobRunnerForTesting(
        [&](AnimeDetails, DownloadCancelTokenPtr, int, EpisodeDownloadQueue::ProgressCallback, QString) {
            ++jobs;
            return job.task();
        });
    test::runTask([]() -> Task<void> {
        const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
        co_await store->setBool(EpisodeDownloadButton::kSkipConfirmKey, true);
    }());
    open(plainTitle(12), QSize(1280, 820));
    ASSERT_TRUE(spinUntil([&] { return item(QStringLiteral("episode-download-2")) != nullptr && listSettled(); }));
    const auto icon = [&] { return item(QStringLiteral("episode-download-icon-2"))->property("name").toString(); };
    EXPECT_EQ(icon(), "download");

    click(window, item(QStringLiteral("episode-download-2")));
    ASSERT_TRUE(spinUntil([&] { return jobs == 1; }));
    EXPECT_TRUE(opened.isEmpty()) << "the download button also played the episode";
    EXPECT_NE(state->currentEpisodeIndex(), 2);
    ASSERT_TRUE(spinUntil([&] { return item(QStringLiteral("episode-download-ring-2"))->isVisible(); }))
        << "no ring while the job runs: " << icon().toStdString();

    DownloadedEpisodeEntry entry;
    entry.animeId = state->animeId();
    entry.animeTitle = state->anime().title();
    entry.episodeIndex = 2;
    entry.localPath = appData.root() + QStringLiteral("/e2.mp4");
    entry.downloadSchemaVersion = kCurrentDownloadSchemaVersion;
    test::runTask(OfflineDownloadStore::saveDownloadedEpisodes({entry}));
    job.complete(entry);
    EXPECT_TRUE(spinUntil([&] { return icon() == "download_done"; })) << icon().toStdString();
    EXPECT_FALSE(item(QStringLiteral("episode-download-ring-2"))->isVisible());
    EXPECT_TRUE(item(QStringLiteral("episode-row-2"))->property("downloaded").toBool());
    EXPECT_TRUE(opened.isEmpty());
    EpisodeDownloadQueue::resetForTesting();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The tab's sheets, the download question and the list menu's rows are made
// when first asked for: made with every tab, the player's settings alone were
// a third of what it made, for sheets most readers never open. Asked again,
// the same sheet opens.
TEST_F(AnimeWatchTabViewTest, SheetsAndTheListMenuAreMadeWhenFirstAskedFor) {
    open(plainTitle(6), QSize(1280, 820));
    ASSERT_TRUE(spinUntil([&] { return item(QStringLiteral("episodes-header-menu-button")) != nullptr && listSettled(); }));
    auto* button = tab->findChild<EpisodeDownloadButton*>();
    ASSERT_TRUE(button);
    struct Case {
        const char* popup;
        // An object the popup shows once it is open.
        const char* content;
        std::function<void()> ask;
    };
    const Case cases[] = {
        {"episode-list-sheet", "episode-list-sheet-list", [&] { state->_openEpisodeListSheet(); }},
        {"player-settings-sheet", "player-settings-tabs", [&] { state->_openPlayerSettings(1); }},
        {"episode-download-confirm", "episode-download-confirm-ok",
         [&] { emit button->confirmRequested(QStringLiteral("Скачать серию?"), QStringLiteral("2 серия")); }},
        {"episodes-header-menu", "episodes-header-action-sort",
         [&] { click(window, item(QStringLiteral("episodes-header-menu-button"))); }},
    };
    const auto popup = [&](const Case& c) { return tab->findChild<QObject*>(QString::fromLatin1(c.popup)); };
    const auto content = [&](const Case& c) -> QObject* {
        if (QObject* found = tab->findChild<QObject*>(QString::fromLatin1(c.content))) return found;
        return item(QString::fromLatin1(c.content));
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(content(c)) << c.content << " made before it was asked for";
        if (qstrcmp(c.popup, "episodes-header-menu") != 0) EXPECT_FALSE(popup(c)) << c.popup;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popup);
        for (int time = 0; time < 2; ++time) {
            c.ask();
            ASSERT_TRUE(spinUntil([&] { return popup(c) && popup(c)->property("opened").toBool() && content(c); }));
            EXPECT_EQ(tab->findChildren<QObject*>(QString::fromLatin1(c.popup)).size(), 1);
            QMetaObject::invokeMethod(popup(c), "close");
            ASSERT_TRUE(spinUntil([&] { return !popup(c)->property("visible").toBool(); }));
        }
    }
    // The menu's rows go with it.
    EXPECT_FALSE(content(cases[3]));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The ad before the next episode opens its page over the tab: an open sheet
// of the tab closes then, rather than stand over the ad holding the keys.
TEST_F(AnimeWatchTabViewTest, AnOpenSheetGoesWhenTheAdBeforeAnEpisodeShows) {
    open(plainTitle(6), QSize(1280, 820));
    struct Case {
        const char* popup;
        std::function<void()> ask;
    };
    const Case cases[] = {
        {"episode-list-sheet", [&] { state->_openEpisodeListSheet(); }},
        {"player-settings-sheet", [&] { state->_openPlayerSettings(2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popup);
        const auto popup = [&] { return tab->findChild<QObject*>(QString::fromLatin1(c.popup)); };
        c.ask();
        ASSERT_TRUE(spinUntil([&] { return popup() && popup()->property("opened").toBool(); }));
        state->mutableFields().isAdInterstitialShown = true;
        emit state->changed();
        EXPECT_TRUE(spinUntil([&] { return !popup()->property("visible").toBool(); })) << "left over the ad";
        state->mutableFields().isAdInterstitialShown = false;
        emit state->changed();
        // Asked again after the ad, it opens as before.
        c.ask();
        ASSERT_TRUE(spinUntil([&] { return popup()->property("opened").toBool(); }));
        QMetaObject::invokeMethod(popup(), "close");
        ASSERT_TRUE(spinUntil([&] { return !popup()->property("visible").toBool(); }));
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The episode list and the player settings are sized by the window and stand
// at its bottom, not by the tab, which is only the part of the title page
// under its header and tabs.
TEST_F(AnimeWatchTabViewTest, TheSheetsAreSizedByTheWindowNotTheTab) {
    struct Case {
        const char* popup;
        std::function<void()> ask;
        double width;
        double height;
    };
    const Case cases[] = {
        // Landscape: at most 620 wide, 0.84 of the height.
        {"episode-list-sheet", [&] { state->_openEpisodeListSheet(); }, 620, std::round(600 * 0.84)},
        // Landscape, not compact: clamp(0.82 of the height, 340, 620).
        {"player-settings-sheet", [&] { state->_openPlayerSettings(0); }, 640, 600 * 0.82},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popup);
        open(plainTitle(6), QSize(1280, 600));
        ASSERT_TRUE(spinUntil([&] { return window.contentItem()->size() == QSizeF(1280, 600); }));
        tab->setPosition(QPointF(0, 200));
        tab->setSize(QSizeF(1280, 400));
        const auto popup = [&] { return tab->findChild<QObject*>(QString::fromLatin1(c.popup)); };
        c.ask();
        ASSERT_TRUE(spinUntil([&] { return popup() && popup()->property("opened").toBool(); }));
        QQuickItem* panel = qvariant_cast<QQuickItem*>(popup()->property("contentItem"))->parentItem();
        ASSERT_TRUE(panel);
        const QRectF shown = panel->mapRectToScene(QRectF(0, 0, panel->width(), panel->height()));
        EXPECT_NEAR(shown.width(), c.width, 0.5);
        EXPECT_NEAR(shown.height(), c.height, 0.5);
        EXPECT_NEAR(shown.bottom(), 600, 0.5) << "at the window's bottom";
        EXPECT_NEAR(shown.center().x(), 640, 0.5);
        QMetaObject::invokeMethod(popup(), "close");
        ASSERT_TRUE(spinUntil([&] { return !popup()->property("visible").toBool(); }));
        EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
        tab.reset();
    }
}

TEST_F(AnimeWatchTabViewTest, SearchFieldKeepsDigitsAndShowsTheMatchChip) {
    open(plainTitle(12), QSize(1280, 820));
    QQuickItem* field = item(QStringLiteral("episodes-search-field"));
    ASSERT_TRUE(field);
    field->forceActiveFocus();
    QMetaObject::invokeMethod(field, "insert", Q_ARG(int, 0), Q_ARG(QString, QStringLiteral("12a-3")));
    // insert() is no user edit; emit the edit the way typing does.
    QMetaObject::invokeMethod(field, "textEdited");
    EXPECT_EQ(field->property("text").toString(), "123");
    EXPECT_EQ(state->searchQuery(), "123");
    ASSERT_TRUE(spinUntil([&] { return item(QStringLiteral("episodes-list-empty"))->isVisible(); }));
    EXPECT_EQ(item(QStringLiteral("episodes-search-chip"))->property("text").toString(), "0/12");

    state->clearEpisodeSearch();
    EXPECT_EQ(field->property("text").toString(), "");
    EXPECT_FALSE(field->hasActiveFocus());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The empty view's clear button and the scroll-to-top button answer the
// keyboard as they answer a tap: Tab reaches them while they are shown, with
// the focus mark, and Enter or Space acts.
TEST_F(AnimeWatchTabViewTest, ClearSearchAndScrollToTopTakeTabAndEnterOrSpace) {
    struct Case {
        const char* button;
        Qt::Key key;
    };
    const Case cases[] = {{"episodes-list-clear-search", Qt::Key_Return},
                          {"episodes-list-clear-search", Qt::Key_Space},
                          {"episodes-scroll-to-top", Qt::Key_Enter},
                          {"episodes-scroll-to-top", Qt::Key_Space}};
    open(plainTitle(40), QSize(1280, 820));
    ASSERT_TRUE(spinUntil([&] { return listSettled(); }));
    QQuickItem* panel = item(QStringLiteral("episodes-list-panel"));
    ASSERT_TRUE(panel);
    QSignalSpy scrolledUp(panel, SIGNAL(scrollToTopTapped()));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " key " + std::to_string(int(c.key)));
        const bool clear = QByteArray(c.button) == "episodes-list-clear-search";
        if (clear) {
            state->onEpisodeSearchChanged(QStringLiteral("999"));
            ASSERT_TRUE(spinUntil([&] { return item(QStringLiteral("episodes-list-empty"))->isVisible(); }));
        }
        QQuickItem* button = item(QString::fromLatin1(c.button));
        ASSERT_TRUE(button);
        if (!clear) {
            state->setShowScrollToTop(false);
            EXPECT_FALSE(button->activeFocusOnTab()) << "Tab reaches the hidden button";
            state->setShowScrollToTop(true);
        }
        EXPECT_TRUE(button->activeFocusOnTab()) << "Tab passes the button by";
        button->forceActiveFocus(Qt::TabFocusReason);
        ASSERT_TRUE(button->hasActiveFocus());
        bool marked = false;
        for (QQuickItem* child : button->childItems())
            marked = marked || (child->property("shown").toBool() && child->isVisible());
        EXPECT_TRUE(marked) << "no focus mark";
        const qsizetype before = scrolledUp.size();
        test::pressKey(window, c.key);
        if (clear) {
            EXPECT_TRUE(state->searchQuery().isEmpty()) << "the key left the search";
            EXPECT_TRUE(spinUntil([&] { return !item(QStringLiteral("episodes-list-empty"))->isVisible(); }));
        } else {
            EXPECT_EQ(scrolledUp.size(), before + 1) << "the key did not scroll up";
        }
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The scroll-to-top button follows the list's place also while its own tap
// scrolls the list up: once the list is back at its first row it is gone.
TEST_F(AnimeWatchTabViewTest, ScrollToTopLeavesOnceTheListIsBackAtItsFirstRow) {
    open(plainTitle(40), QSize(1280, 820));
    ASSERT_TRUE(spinUntil([&] { return listSettled(); }));
    QQuickItem* view = list();
    ASSERT_TRUE(view);
    QQuickItem* button = item(QStringLiteral("episodes-scroll-to-top"));
    ASSERT_TRUE(button);
    const double top = -view->property("topMargin").toDouble();
    // The viewer's own scroll, far enough down to offer the button.
    view->setProperty("contentY", top + 3 * view->height());
    ASSERT_TRUE(state->showScrollToTop());
    ASSERT_TRUE(button->isEnabled());

    button->forceActiveFocus(Qt::TabFocusReason);
    test::pressKey(window, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] {
        return !view->property("programmatic").toBool() && std::abs(view->property("contentY").toDouble() - top) < 0.5;
    })) << "the list did not go back to its first row";
    EXPECT_FALSE(state->showScrollToTop()) << "the button stays over a list at its first row";
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(button->activeFocusOnTab());

    // A scroll to an episode is the tab's own: it leaves the button as it was.
    view->setProperty("contentY", top + 3 * view->height());
    ASSERT_TRUE(state->showScrollToTop());
    scrollTo(0, true);
    ASSERT_TRUE(spinUntil([&] { return !view->property("programmatic").toBool(); }));
    EXPECT_TRUE(state->showScrollToTop());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(AnimeWatchTabViewTest, WithoutEpisodesShowsTheTextOrTheVoiceOverPanel) {
    open(AnimeDetails(), QSize(390, 844));
    EXPECT_TRUE(item(QStringLiteral("watch-no-episodes"))->isVisible());
    EXPECT_FALSE(item(QStringLiteral("watch-voice-over-panel"))->isVisible());
    tab.reset();

    AnimeDetails::Fields f;
    f.id = 9203;
    f.kodikUrl = QStringLiteral("//kodik.example.invalid/serial/9203/720p");
    open(AnimeDetails(f), QSize(1280, 600));
    QQuickItem* panel = item(QStringLiteral("watch-voice-over-panel"));
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(item(QStringLiteral("watch-no-episodes"))->isVisible());
    EXPECT_EQ(panel->property("titleText").toString(), f.kodikUrl);
    EXPECT_EQ(panel->property("episodeCount").toInt(), 0);
    EXPECT_TRUE(panel->property("compact").toBool());  // below 620 high
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(AnimeWatchTabViewTest, AnimeWatchTabShots) {
    AppThemeController::instance().setDark(true);
    window.setColor(QColor(0x0B, 0x0E, 0x14));  // the title page's dark background
    open(plainTitle(12), QSize(1280, 820), {{QStringLiteral("initialEpisodeIndex"), 2}});
    ASSERT_TRUE(spinUntil([&] { return item(QStringLiteral("episode-row-2")) != nullptr; }));
    state->onEpisodeTappedInList(2);
    EXPECT_EQ(item(QStringLiteral("episodes-watched-text"))->property("text").toString(), "Просмотрено 3/12 серий");
    test::saveViewShot(window, QStringLiteral("watch-tab-wide"));

    QQuickItem* field = item(QStringLiteral("episodes-search-field"));
    field->setProperty("text", QStringLiteral("1"));
    state->onEpisodeSearchChanged(QStringLiteral("1"));
    ASSERT_TRUE(spinUntil([&] { return item(QStringLiteral("episodes-search-chip"))->property("text") == "4/12"; }));
    test::saveViewShot(window, QStringLiteral("watch-tab-search"));
    tab.reset();

    open(plainTitle(12), QSize(390, 844), {{QStringLiteral("initialEpisodeIndex"), 2}});
    state->onEpisodeTappedInList(2);
    ASSERT_TRUE(spinUntil([&] { return item(QStringLiteral("watch-player-card"))->isVisible(); }));
    EXPECT_EQ(state->layoutName(), "portrait");
    EXPECT_EQ(item(QStringLiteral("watch-player-card"))->height(), 220);
    test::saveViewShot(window, QStringLiteral("watch-tab-phone"));
    AppThemeController::instance().setDark(false);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// Without a registered voice-over catalog, a title with only its voice-over
// link lists one entry that hands the tab a choice.
TEST_F(AnimeWatchTabViewTest, TheVoiceOverStandInHandsTheTabAChoice) {
    QVariantList choices;
    AnimeWatchTabHooks::instance().openVoiceOverChoice = [&](AnimeWatchTabState&, const QVariant& choice) {
        choices << choice;
    };
    AnimeDetails::Fields f;
    f.id = 9203;
    f.title = QStringLiteral("Песня ледяного моста");
    f.kodikUrl = QStringLiteral("//kodik.example.invalid/serial/9203");
    open(AnimeDetails(f), QSize(1280, 820));
    ASSERT_TRUE(spinUntil([&] { return item(QStringLiteral("watch-voice-episode-1")) != nullptr; }));
    EXPECT_FALSE(item(QStringLiteral("watch-voice-episode-2")));
    ASSERT_TRUE(spinUntil([&] { return window.isExposed(); }));
    click(window, item(QStringLiteral("watch-voice-episode-1")));
    ASSERT_EQ(choices.size(), 1);
    EXPECT_EQ(choices[0].toMap().value("episode").toInt(), 1);
    EXPECT_EQ(AnimeWatchTabState::voiceSelectionFrom(choices[0]).season, 1);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The sleep-timer picker: the rows as it opened, the selection, a tap that
// closes it and then applies the choice.
TEST_F(AnimeWatchTabViewTest, SleepTimerPickerListsTheChoicesAndAppliesATap) {
    test::FakeClock clock;
    AppThemeController::instance().setDark(true);
    window.setColor(QColor(0x0B, 0x0E, 0x14));
    window.resize(QSize(420, 620));
    window.show();
    AnimeWatchTabState owner;
    owner.setAnime(plainTitle(3));
    auto controller = std::make_shared<test::FakeVideoController>();
    player::PlayerValue value = test::FakeVideoController::readyValue(std::chrono::minutes(24));
    value.position = std::chrono::minutes(2);
    value.isPlaying = true;
    controller->publishNow(value);
    owner.mutableFields().controller = controller;
    owner._startSleepTimer(30);

    QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Watch/SleepTimerPicker.qml")));
    std::unique_ptr<QQuickItem> picker(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
        {{QStringLiteral("tabState"), QVariant::fromValue(&owner)}, {QStringLiteral("screenHeight"), 620.0}})));
    ASSERT_TRUE(picker) << component.errorString().toStdString();
    picker->setParentItem(window.contentItem());
    picker->setWidth(420);
    int closes = 0;
    QObject::connect(picker.get(), SIGNAL(closeRequested()), &owner, SLOT(bumpPlayerViewRevision()));
    QObject::connect(&owner, &AnimeWatchTabState::changed, [&] { ++closes; });
    const QStringList names = {"sleep-timer-row-0",  "sleep-timer-row-10", "sleep-timer-row-15", "sleep-timer-row-20",
                               "sleep-timer-row-30", "sleep-timer-row-45", "sleep-timer-row-60", "sleep-timer-row--1"};
    ASSERT_TRUE(spinUntil([&] { return item(names.last()) != nullptr; }));
    for (const QString& name : names) EXPECT_TRUE(item(name)) << name.toStdString();
    const QVariantList rows = owner.sleepTimerPickerRows();
    EXPECT_EQ(rows.last().toMap().value("label").toString(), "По окончании видео 22 мин.");
    EXPECT_TRUE(rows[4].toMap().value("selected").toBool()) << "29 minutes left: the 30-minute row";
    EXPECT_TRUE(rows[3].toMap().value("selected").toBool() == false);
    ASSERT_TRUE(spinUntil([&] { return window.isExposed(); }));
    test::saveViewShot(window, QStringLiteral("sleep-timer-picker"));

    click(window, item(QStringLiteral("sleep-timer-row-10")));
    EXPECT_GT(closes, 0);
    EXPECT_EQ(owner._sleepTimerLabel(), "10 мин.");
    click(window, item(QStringLiteral("sleep-timer-row--1")));
    EXPECT_TRUE(owner.fields().sleepAtEpisodeEnd);
    click(window, item(QStringLiteral("sleep-timer-row-0")));
    EXPECT_FALSE(owner.fields().sleepAtEpisodeEnd);
    EXPECT_FALSE(owner.fields().sleepDeadline);
    picker.reset();
    AppThemeController::instance().setDark(false);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(AnimeWatchTabViewTest, EpisodeListSheetListsAscendingAndCountsWhatItShows) {
    AppThemeController::instance().setDark(true);
    window.setColor(QColor(0x0B, 0x0E, 0x14));
    open(plainTitle(24), QSize(1280, 820), {{QStringLiteral("initialEpisodeIndex"), 4}});
    state->toggleEpisodeOrder();  // the page newest first; the sheet stays ascending
    auto controller = std::make_shared<test::FakeVideoController>();
    controller->publishNow(test::FakeVideoController::readyValue());
    // The fifth episode opened in the player, as a start leaves it.
    state->mutableFields().episodeSelected = true;
    state->mutableFields().controller = controller;
    state->bumpPlayerViewRevision();
    ASSERT_TRUE(spinUntil([&] { return item(QStringLiteral("watch-playlist-button")) != nullptr; }));
    EXPECT_TRUE(item(QStringLiteral("watch-playlist-button"))->isVisible());
    click(window, item(QStringLiteral("watch-playlist-button")));
    ASSERT_TRUE(spinUntil([&] { return item(QStringLiteral("episode-sheet-tile-4")) != nullptr; }))
        << warnings().toStdString();
    QQuickItem* sheetList = item(QStringLiteral("episode-list-sheet-list"));
    EXPECT_EQ(sheetList->property("count").toInt(), 24);
    QQuickItem* subtitle = item(QStringLiteral("episode-list-sheet-subtitle"));
    EXPECT_EQ(subtitle->property("text").toString(), "Выберите серию для просмотра");
    EXPECT_TRUE(item(QStringLiteral("episode-sheet-tile-4"))->property("current").toBool());
    test::saveViewShot(window, QStringLiteral("episode-list-sheet"));

    QQuickItem* search = item(QStringLiteral("episode-list-sheet-search"));
    search->setProperty("text", QStringLiteral("   "));
    EXPECT_EQ(subtitle->property("text").toString(), "Выберите серию для просмотра") << "blanks list every episode";
    search->setProperty("text", QStringLiteral("2"));
    ASSERT_TRUE(spinUntil([&] { return sheetList->property("count").toInt() == 7; }));  // 2, 12, 20-24
    EXPECT_EQ(subtitle->property("text").toString(), "Найдено: 7");
    search->setProperty("text", QStringLiteral("zzz"));
    ASSERT_TRUE(spinUntil([&] { return item(QStringLiteral("episode-list-sheet-empty"))->isVisible(); }));
    click(window, item(QStringLiteral("episode-list-sheet-clear")));
    ASSERT_TRUE(spinUntil([&] { return sheetList->property("count").toInt() == 24; }));

    // A tap switches to the tile's own episode.
    QList<int> switched;
    AnimeWatchTabHooks::instance().runEpisodeSwitch = [&](AnimeWatchTabState&, int index, std::optional<int>,
                                                          bool) -> Task<void> {
        switched << index;
        co_return;
    };
    ASSERT_TRUE(spinUntil([&] { return item(QStringLiteral("episode-sheet-tile-5")) != nullptr; }));
    click(window, item(QStringLiteral("episode-sheet-tile-5")));
    ASSERT_TRUE(spinUntil([&] { return !switched.isEmpty(); }));
    EXPECT_EQ(switched, (QList<int>{5}));
    ASSERT_TRUE(spinUntil([&] { return !sheetList->isVisible(); })) << "closed by the tap";

    // Dragged down by more than half its height from its header, it closes
    // without switching. The switch's revisions bring a new player view,
    // made between frames.
    ASSERT_TRUE(test::clickFound(window, [&] { return item(QStringLiteral("watch-playlist-button")); }));
    ASSERT_TRUE(spinUntil([&] { return sheetList->isVisible() && sheetList->height() > 0; }));
    EXPECT_NE(item(QStringLiteral("episode-list-sheet-shadow")), nullptr);
    QQuickItem* header = item(QStringLiteral("episode-list-sheet-subtitle"));
    const std::optional<QPointF> from = test::settledCentre(window, header);
    ASSERT_TRUE(from);
    test::dragAt(window, *from, *from + QPointF(0, 0.6 * window.height()), 12);
    ASSERT_TRUE(spinUntil([&] { return !sheetList->isVisible(); })) << "closed by the drag";
    EXPECT_EQ(switched, (QList<int>{5}));
    state->mutableFields().controller.reset();
    AppThemeController::instance().setDark(false);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(AnimeWatchTabViewTest, OpenErrorPanelSizesAndActions) {
    QList<int> settingsTabs;
    AnimeWatchTabHooks::instance().openPlayerSettings = [&](AnimeWatchTabState&, int section) {
        settingsTabs << section;
    };
    // A tap only selects: no player starts here.
    AnimeWatchTabHooks::instance().openEpisode = [](AnimeWatchTabState&, int, std::optional<int>, bool) {};
    window.setColor(QColor(0x0B, 0x0E, 0x14));
    open(plainTitle(12), QSize(1280, 820));
    // Without a current episode: no buttons.
    state->mutableFields().currentEpisode.reset();
    state->mutableFields().playerError = QStringLiteral("HTTP error 404");
    state->bumpPlayerViewRevision();
    ASSERT_TRUE(spinUntil([&] { return item(QStringLiteral("watch-open-error")) != nullptr; }));
    EXPECT_FALSE(item(QStringLiteral("watch-open-error-retry"))->isVisible());
    // With one: "Обновить" and "Настройки"; the card sized for the room.
    state->onEpisodeTappedInList(1);
    state->mutableFields().playerError = QStringLiteral("Сервер видео ответил ошибкой 404. Попробуйте другое зеркало.");
    state->bumpPlayerViewRevision();
    ASSERT_TRUE(spinUntil([&] {
        QQuickItem* retry = item(QStringLiteral("watch-open-error-retry"));
        return retry && retry->isVisible();
    }));
    EXPECT_NE(item(QStringLiteral("watch-open-error-normal")), nullptr);
    test::saveViewShot(window, QStringLiteral("watch-open-error"));
    EXPECT_FALSE(item(QStringLiteral("watch-player-error-fade"))->isVisible()) << "a short message";
    click(window, item(QStringLiteral("watch-open-error-settings")));
    EXPECT_EQ(settingsTabs, (QList<int>{2})) << "no quality list: the third tab";
    // A message longer than its lines fades out over the last one.
    state->mutableFields().playerError = QStringLiteral("Сервер видео ответил ошибкой. ").repeated(12);
    state->bumpPlayerViewRevision();
    ASSERT_TRUE(spinUntil([&] {
        QQuickItem* fade = item(QStringLiteral("watch-player-error-fade"));
        return fade && fade->isVisible();
    }));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The skip-opening pill: on the full-screen page only, for an episode longer
// than five minutes, before 5:00, while it is offered; 8 px from the right
// and 122 px from the bottom.
TEST_F(AnimeWatchTabViewTest, SkipOpeningShowsOnThePageWithinTheFirstFiveMinutes) {
    struct Case {
        const char* name;
        bool page;
        std::chrono::seconds duration;
        std::chrono::seconds position;
        bool offered;
        bool shown;
    };
    using std::chrono::minutes;
    using std::chrono::seconds;
    const Case cases[] = {
        {"page, 24 min at 0:10", true, minutes(24), seconds(10), true, true},
        {"page, 24 min at 4:59", true, minutes(24), seconds(299), true, true},
        {"page, 24 min at 5:00", true, minutes(24), seconds(300), true, false},
        {"page, exactly 5:00 long", true, minutes(5), seconds(10), true, false},
        {"page, withdrawn", true, minutes(24), seconds(10), false, false},
        {"inline, 24 min at 0:10", false, minutes(24), seconds(10), true, false},
    };
    window.resize(QSize(700, 400));
    window.show();
    AnimeWatchTabState owner;
    owner.setAnime(plainTitle(3));
    auto controller = std::make_shared<test::FakeVideoController>();
    owner.mutableFields().controller = controller;
    owner._applyEpisodeSelection(owner.anime().episodes()[0], 0, 1);
    QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Watch/WatchPlayerOverlay.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    std::unique_ptr<QQuickItem> overlay(qobject_cast<QQuickItem*>(
        component.createWithInitialProperties({{QStringLiteral("tabState"), QVariant::fromValue(&owner)}})));
    ASSERT_TRUE(overlay) << component.errorString().toStdString();
    overlay->setParentItem(window.contentItem());
    overlay->setSize(QSizeF(700, 394));
    QQuickItem* skip = findItem(overlay.get(), "watch-overlay-skip-opening");
    ASSERT_TRUE(skip);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player::PlayerValue value = test::FakeVideoController::readyValue(c.duration);
        value.position = c.position;
        controller->publishNow(value);
        owner.mutableFields().skipOpeningOffered = c.offered;
        overlay->setProperty("fullscreenPage", c.page);
        owner.bumpPlayerViewRevision();
        EXPECT_EQ(skip->isVisible(), c.shown);
        if (c.shown) {
            const QRectF place = skip->mapRectToItem(overlay.get(), QRectF(0, 0, skip->width(), skip->height()));
            EXPECT_DOUBLE_EQ(overlay->width() - place.right(), 8.0);
            EXPECT_DOUBLE_EQ(overlay->height() - place.bottom(), 122.0);
        }
    }
    overlay.reset();
    owner.mutableFields().controller.reset();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The caption shows on the full-screen page and on a TV; in a landscape
// window there, previous and next sit in the bottom bar, else in the top bar.
TEST_F(AnimeWatchTabViewTest, OverlayCaptionAndEpisodeButtonsFollowThePageAndTheFormFactor) {
    struct Case {
        const char* name;
        bool tv;
        bool page;
        QSize window;
        bool caption;
        bool bottom;
    };
    const Case cases[] = {
        {"desktop inline", false, false, QSize(1280, 720), false, false},
        {"desktop page, landscape", false, true, QSize(1280, 720), true, true},
        {"desktop page, portrait", false, true, QSize(600, 900), true, false},
        {"tv inline, landscape", true, false, QSize(1280, 720), true, true},
        {"tv inline, portrait", true, false, QSize(600, 900), true, false},
    };
    AnimeWatchTabState owner;
    owner.setAnime(plainTitle(3));
    auto controller = std::make_shared<test::FakeVideoController>();
    controller->publishNow(test::FakeVideoController::readyValue(std::chrono::minutes(24)));
    owner.mutableFields().controller = controller;
    owner._applyEpisodeSelection(owner.anime().episodes()[1], 1, 2);
    window.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings::instance().setUiMode(c.tv ? AppUiMode::Tv : AppUiMode::Desktop);
        window.resize(c.window);
        ASSERT_TRUE(spinUntil([&] { return window.size() == c.window; }));
        QQmlComponent component(&loader.engine(),
                                QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Watch/WatchPlayerOverlay.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        std::unique_ptr<QQuickItem> overlay(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("tabState"), QVariant::fromValue(&owner)}, {QStringLiteral("fullscreenPage"), c.page}})));
        ASSERT_TRUE(overlay) << component.errorString().toStdString();
        overlay->setParentItem(window.contentItem());
        overlay->setSize(QSizeF(c.window));
        const auto shown = [&](const char* name) {
            QQuickItem* found = findItem(overlay.get(), QString::fromLatin1(name));
            return found && found->isVisible();
        };
        EXPECT_EQ(shown("watch-overlay-caption"), c.caption);
        EXPECT_EQ(shown("watch-overlay-previous-top"), !c.bottom);
        EXPECT_EQ(shown("watch-overlay-next-top"), !c.bottom);
        EXPECT_EQ(shown("watch-overlay-previous"), c.bottom);
        EXPECT_EQ(shown("watch-overlay-next"), c.bottom);
    }
    AppSettings::instance().setUiMode(AppUiMode::Desktop);
    owner.mutableFields().controller.reset();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The controls keep their places while the overlay hides with them and as
// it shows again: its buttons and the volume pill were sized from their own
// visibility, so each hiding laid both bars out at nothing and each showing
// laid them out again.
TEST_F(AnimeWatchTabViewTest, OverlayKeepsItsLayoutWhileHidden) {
    window.resize(QSize(1280, 720));
    window.show();
    AnimeWatchTabState owner;
    std::unique_ptr<QQuickItem> overlay = overlayOver(owner, {1280, 720});
    ASSERT_TRUE(overlay);
    ASSERT_TRUE(spinUntil([&] { return overlay->isVisible(); }));
    for (const char* name : {"watch-overlay-volume", "watch-overlay-next-top", "watch-overlay-fullscreen"})
        ASSERT_TRUE(findItem(overlay.get(), QString::fromLatin1(name))->isVisible()) << name;
    test::spinFor(std::chrono::milliseconds(100));
    const test::ItemPlaces places(overlay.get());
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown again" : "hidden");
        owner.mutableFields().controlsVisible = shown;
        owner.bumpPlayerViewRevision();
        ASSERT_EQ(overlay->isVisible(), shown);
        EXPECT_EQ(places.moved(), QStringList());
    }
    overlay.reset();
    owner.mutableFields().controller.reset();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The overlay shades the picture from 60 % black at the top edge and from
// 80 % black at the bottom edge, clear in the middle.
TEST_F(AnimeWatchTabViewTest, OverlayShadesTopAndBottomEdges) {
    window.setColor(Qt::white);
    window.resize(QSize(700, 400));
    window.show();
    AnimeWatchTabState owner;
    std::unique_ptr<QQuickItem> overlay = overlayOver(owner, {700, 400});
    ASSERT_TRUE(overlay);
    ASSERT_TRUE(spinUntil([&] { return window.isExposed(); }));
    const QImage shot = window.grabWindow();
    const QPoint column(shot.width() / 2, 0);
    struct Probe {
        const char* where;
        int y;
        int grey;  // white under the shade
    };
    const Probe probes[] = {{"top edge", 0, 102}, {"middle", shot.height() / 2, 255}, {"bottom edge", shot.height() - 1, 51}};
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.where);
        EXPECT_NEAR(qRed(shot.pixel(column.x(), p.y)), p.grey, 4);
    }
    overlay.reset();
    owner.mutableFields().controller.reset();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(AnimeWatchTabViewTest, PlayerOverlayControlsFollowTheRoomAndTheEpisode) {
    test::FakeClock clock;
    window.setColor(QColor(0x0B, 0x0E, 0x14));
    window.resize(QSize(700, 400));
    window.show();
    AnimeWatchTabState owner;
    owner.setAnime(plainTitle(3));
    auto controller = std::make_shared<test::FakeVideoController>();
    player::PlayerValue value = test::FakeVideoController::readyValue(std::chrono::minutes(24));
    value.position = std::chrono::seconds(65);
    value.isPlaying = true;
    controller->publishNow(value);
    owner.mutableFields().controller = controller;
    owner._applyEpisodeSelection(owner.anime().episodes()[0], 0, 1);
    owner.mutableFields().selectedQuality = QStringLiteral("1080p");
    QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Watch/WatchPlayerOverlay.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    std::unique_ptr<QQuickItem> overlay(qobject_cast<QQuickItem*>(
        component.createWithInitialProperties({{QStringLiteral("tabState"), QVariant::fromValue(&owner)}})));
    ASSERT_TRUE(overlay) << component.errorString().toStdString();
    overlay->setParentItem(window.contentItem());
    overlay->setSize(QSizeF(575, 323));  // a bar of 559
    const auto shown = [&](const char* name) {
        QQuickItem* found = findItem(overlay.get(), QString::fromLatin1(name));
        return found && found->isVisible();
    };
    EXPECT_TRUE(shown("watch-overlay-mute"));
    EXPECT_FALSE(shown("watch-overlay-volume"));
    overlay->setWidth(576);  // 560
    EXPECT_TRUE(shown("watch-overlay-volume"));
    EXPECT_FALSE(shown("watch-overlay-mute"));
    overlay->setProperty("fullscreenPage", true);
    EXPECT_FALSE(shown("watch-overlay-volume")) << "620 on the page";
    overlay->setWidth(636);
    EXPECT_TRUE(shown("watch-overlay-volume"));
    EXPECT_TRUE(shown("watch-overlay-fit")) << "not a Windows HLS controller";
    overlay->setProperty("fullscreenPage", false);
    overlay->setSize(QSizeF(700, 394));
    // The first episode: no previous button; the labels.
    EXPECT_FALSE(shown("watch-overlay-previous-top"));
    EXPECT_TRUE(shown("watch-overlay-next-top"));
    EXPECT_EQ(findItem(overlay.get(), "watch-overlay-position")->property("text").toString(), "01:05");
    EXPECT_EQ(findItem(overlay.get(), "watch-overlay-duration")->property("text").toString(), "24:00");
    EXPECT_EQ(findItem(overlay.get(), "watch-overlay-quality-badge")->property("badge").toString(), "FHD");
    {
        // At 150 % text the larger pill stays whole inside the overlay.
        WindowTextScaler::of(&window)->setScale(1.5);
        QQuickItem* badge = findItem(overlay.get(), "watch-overlay-quality-badge");
        ASSERT_TRUE(spinUntil([&] { return badge->height() > 20; })) << badge->height();
        const QRectF place = badge->mapRectToItem(overlay.get(), QRectF(0, 0, badge->width(), badge->height()));
        EXPECT_GE(place.top(), 0) << "cut at the overlay's top";
        EXPECT_LE(place.right(), overlay->width());
        WindowTextScaler::of(&window)->setScale(1);
    }
    EXPECT_EQ(findItem(overlay.get(), "watch-overlay-speed")->property("text").toString(), "1x");
    EXPECT_TRUE(shown("watch-overlay-compact-player")) << "a ready player";
    ASSERT_TRUE(spinUntil([&] { return window.isExposed(); }));
    test::saveViewShot(window, QStringLiteral("player-overlay"));
    // The compact-player button opens the page that turns the compact window on.
    int pages = 0;
    AnimeWatchTabHooks::instance().openFullscreenPage = [&](AnimeWatchTabState&, bool) { ++pages; };
    click(window, findItem(overlay.get(), "watch-overlay-compact-player"));
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(owner.fields().playerPageCompactOnOpen);
    owner._onFullscreenPlayerClosed();
    // Not while a picture-in-picture state is set.
    owner.mutableFields().pipActive = true;
    owner.bumpPlayerViewRevision();
    EXPECT_FALSE(shown("watch-overlay-compact-player"));
    owner.mutableFields().pipActive = false;
    owner.bumpPlayerViewRevision();
    // Play/pause reaches the player.
    click(window, findItem(overlay.get(), "watch-overlay-play"));
    ASSERT_TRUE(spinUntil([&] {
        clock.advance(std::chrono::milliseconds(1));
        return controller->count(test::FakeVideoController::Op::Pause) == 1;
    }));
    // The last episode: no next button.
    owner._applyEpisodeSelection(owner.anime().episodes()[2], 2, 3);
    EXPECT_FALSE(shown("watch-overlay-next-top"));
    EXPECT_TRUE(shown("watch-overlay-previous-top"));
    overlay.reset();
    owner.mutableFields().controller.reset();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(AnimeWatchTabViewTest, PlayerSettingsSheetTabsQualityAndSpeed) {
    window.setColor(QColor(0x0B, 0x0E, 0x14));
    open(plainTitle(6), QSize(1000, 760));
    state->onEpisodeTappedInList(0);
    auto controller = std::make_shared<test::FakeVideoController>();
    controller->publishNow(test::FakeVideoController::readyValue());
    state->mutableFields().controller = controller;
    state->bumpPlayerViewRevision();
    const auto tabIndex = [&] { return item(QStringLiteral("player-settings-tabs"))->property("currentIndex").toInt(); };
    state->_openPlayerSettings(7);
    ASSERT_TRUE(spinUntil([&] { return item(QStringLiteral("player-settings-tabs")) && tabIndex() == 2; }));
    EXPECT_NE(item(QStringLiteral("player-settings-audio-boost")), nullptr);
    // The sleep timer's row opens its picker with its rows.
    ASSERT_TRUE(item(QStringLiteral("player-settings-sleep")));
    click(window, item(QStringLiteral("player-settings-sleep")));
    ASSERT_TRUE(spinUntil([&] {
        QQuickItem* picker = item(QStringLiteral("sleep-timer-picker"));
        return picker && picker->isVisible() && item(QStringLiteral("sleep-timer-row-15"));
    }));
    // The picker lies on the sheets' ground of its own popup, rounded by 20
    // (the settings sheet's below it by 24).
    QQuickItem* sleepGround = nullptr;
    for (QQuickItem* at = item(QStringLiteral("sleep-timer-picker")); at && !sleepGround; at = at->parentItem()) {
        for (QQuickItem* child : at->childItems())
            if (child->objectName() == u"sheetGround") sleepGround = child;
    }
    ASSERT_TRUE(sleepGround);
    EXPECT_EQ(sleepGround->property("radius").toDouble(), 20);
    QMetaObject::invokeMethod(item(QStringLiteral("sleep-timer-picker")), "closeRequested");
    ASSERT_TRUE(spinUntil([&] { return !item(QStringLiteral("sleep-timer-picker")); })) << "made only while open";
    state->_openPlayerSettings(-1);
    ASSERT_TRUE(spinUntil([&] { return tabIndex() == 0; }));
    // No variants: one row for the current label, not current without a selection.
    ASSERT_TRUE(spinUntil([&] { return item(QStringLiteral("player-settings-quality-row-0")) != nullptr; }));
    EXPECT_EQ(item(QStringLiteral("player-settings-quality-row-1")), nullptr);
    EXPECT_FALSE(item(QStringLiteral("player-settings-quality-row-0"))->property("current").toBool());
    test::saveViewShot(window, QStringLiteral("player-settings-quality"));

    state->_openPlayerSettings(1);
    ASSERT_TRUE(spinUntil([&] { return tabIndex() == 1; }));
    state->_setPlaybackSpeed(1.5);
    ASSERT_TRUE(spinUntil([&] { return item(QStringLiteral("player-settings-speed-chip-1.5"))->property("selected").toBool(); }));
    EXPECT_FALSE(item(QStringLiteral("player-settings-speed-chip-1.25"))->property("selected").toBool());
    EXPECT_EQ(item(QStringLiteral("player-settings-speed-label"))->property("text").toString(), "1.5x");
    test::saveViewShot(window, QStringLiteral("player-settings-speed"));
    state->_setPlaybackSpeed(1.55);
    ASSERT_TRUE(spinUntil([&] { return !item(QStringLiteral("player-settings-speed-chip-1.5"))->property("selected").toBool(); }));
    // "+" at 3.0 stays.
    state->_setPlaybackSpeed(3.0);
    click(window, item(QStringLiteral("player-settings-speed-plus")));
    EXPECT_DOUBLE_EQ(state->fields().playbackRate, 3.0);
    // The sheet follows the app's theme: white on its dark panel, the
    // theme's ink on the light one.
    const auto speedInk = [&] { return item(QStringLiteral("player-settings-speed-label"))->property("color").value<QColor>(); };
    const bool wasDark = AppThemeController::instance().isDark();
    AppThemeController::instance().setDark(true);
    EXPECT_EQ(speedInk(), QColor(Qt::white));
    AppThemeController::instance().setDark(false);
    EXPECT_EQ(speedInk().rgba(), AppColors::palette().onSurface.rgba());
    window.setColor(AppColors::palette().pageBackground);
    spinUntil([] { return false; }, std::chrono::milliseconds(100));
    test::saveViewShot(window, QStringLiteral("player-settings-speed-light"));
    AppThemeController::instance().setDark(wasDark);
    state->mutableFields().controller.reset();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The open player settings keep the keys while the player behind asks for
// them (the pointer settling over it, the film's end view made afresh when it
// ends behind the sheet): the first Escape closes the sheet.
TEST_F(AnimeWatchTabViewTest, TheSettingsSheetKeepsTheKeysWhenTheFilmEndsBehindIt) {
    open(plainTitle(1), QSize(1000, 760));
    state->_applyEpisodeSelection(state->anime().episodes()[0], 0, 1);
    auto controller = std::make_shared<test::FakeVideoController>();
    player::PlayerValue playing = test::FakeVideoController::readyValue(std::chrono::seconds(20));
    playing.position = std::chrono::seconds(15);
    playing.isPlaying = true;
    controller->publishNow(playing);
    state->mutableFields().controller = controller;
    state->bumpPlayerViewRevision();
    state->_openPlayerSettings(0);
    QObject* sheet = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        sheet = tab->findChild<QObject*>(QStringLiteral("player-settings-sheet"));
        return sheet && sheet->property("opened").toBool();
    }));
    const auto inSheet = [&] { return sheet->property("activeFocus").toBool(); };
    ASSERT_TRUE(spinUntil(inSheet));
    // The pointer that opened it rests over the player: once it settles the
    // player asks for its keys.
    state->_onPointerActivity();
    spinUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_TRUE(inSheet()) << "the player took the keys from the open sheet";
    // The film ends behind the sheet, its congratulation shown before.
    state->mutableFields().titleFinishedNoticeShown = true;
    player::PlayerValue ended = playing;
    ended.position = std::chrono::seconds(20);
    ended.isPlaying = false;
    controller->publishNow(ended);
    test::runTask(state->_handleEpisodeEnd());
    ASSERT_TRUE(spinUntil([&] { return item(QStringLiteral("watch-ended-layer")) &&
                                       item(QStringLiteral("watch-ended-layer"))->isVisible(); }));
    spinUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_TRUE(inSheet()) << "the keys went to "
                           << (window.activeFocusItem() ? window.activeFocusItem()->metaObject()->className() : "none")
                           << " " << (window.activeFocusItem() ? window.activeFocusItem()->objectName().toStdString() : "");
    test::pressKey(window, Qt::Key_Escape);
    EXPECT_TRUE(spinUntil([&] { return !sheet->property("visible").toBool(); })) << "the first Escape closes the sheet";
    // And the keys go back to the player that stands now.
    EXPECT_TRUE(spinUntil([&] {
        return window.activeFocusItem() && window.activeFocusItem()->objectName() == "Quorvinel internal player keyboard";
    })) << (window.activeFocusItem() ? window.activeFocusItem()->metaObject()->className() : "none");
    state->mutableFields().controller.reset();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST(PlayerSettingsSheetRules, ChipLabelsAndQualityMatch) {
    EXPECT_EQ(AnimeWatchTabState::speedChipLabel(1.0), "1.0");
    EXPECT_EQ(AnimeWatchTabState::speedChipLabel(1.5), "1.50");
    EXPECT_EQ(AnimeWatchTabState::speedChipLabel(1.25), "1.25");
    EXPECT_EQ(AnimeWatchTabState::speedChipLabel(3.0), "3.0");
    AnimeWatchTabState tab;
    tab.setAnime(plainTitle(2));
    EXPECT_FALSE(tab._isCurrentQuality(QStringLiteral("720p"), QString())) << "no selection";
    tab.mutableFields().qualityVariants = {{QStringLiteral("Авто"), QStringLiteral("https://a.invalid/m.m3u8")},
                                           {QStringLiteral("720p"), QStringLiteral("https://a.invalid/720.m3u8")}};
    tab.mutableFields().selectedQuality = QStringLiteral(" 720P ");
    EXPECT_TRUE(tab._isCurrentQuality(QStringLiteral("720p"), QString()));
    EXPECT_FALSE(tab._isCurrentQuality(QStringLiteral("Авто"), QStringLiteral("https://a.invalid/m.m3u8")));
    const QVariantList rows = tab._sheetQualityOptions();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].toMap().value("auto").toBool());
    EXPECT_TRUE(rows[1].toMap().value("current").toBool());
    // Audio boost is inert here.
    tab.setAudioBoost(true);
    EXPECT_FALSE(tab.audioBoost());
}

TEST_F(AnimeWatchTabViewTest, AutoAdvanceCountdownRingDrawsItsSecondsLeft) {
    test::FakeClock clock;
    window.setColor(QColor(0x0B, 0x0E, 0x14));
    window.resize(QSize(160, 160));
    window.show();
    QQmlComponent component(&loader.engine(),
                            QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Watch/AutoAdvanceCountdownRing.qml")));
    std::unique_ptr<QQuickItem> ring(qobject_cast<QQuickItem*>(
        component.createWithInitialProperties({{QStringLiteral("secondsLeft"), 4}, {QStringLiteral("size"), 120.0}})));
    ASSERT_TRUE(ring) << component.errorString().toStdString();
    ring->setParentItem(window.contentItem());
    ring->setPosition(QPointF(20, 20));
    clock.advance(std::chrono::milliseconds(1500));
    EXPECT_NEAR(ring->property("value").toDouble(), 0.7, 1e-9);
    ASSERT_TRUE(spinUntil([&] { return window.isExposed(); }));
    test::saveViewShot(window, QStringLiteral("auto-advance-countdown-ring"));
    ring.reset();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}


// A key press and release delivered to the window's focus item.
void pressKey(QQuickWindow& window, int key, Qt::KeyboardModifiers modifiers = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QGuiApplication::sendEvent(&window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QGuiApplication::sendEvent(&window, &release);
}

// The end card and the countdown's panel are made only while they show: a
// playing episode's player has neither, an ended one gets its card.
TEST_F(AnimeWatchTabViewTest, PlayerStackMakesTheEndCardAndTheCountdownOnlyWhileTheyShow) {
    window.resize(QSize(1280, 720));
    window.show();
    AnimeWatchTabState owner;
    owner.setAnime(plainTitle(3));
    auto controller = std::make_shared<test::FakeVideoController>();
    player::PlayerValue value = test::FakeVideoController::readyValue(std::chrono::minutes(24));
    value.isPlaying = true;
    value.position = std::chrono::minutes(3);
    controller->publishNow(value);
    owner.mutableFields().controller = controller;
    owner._applyEpisodeSelection(owner.anime().episodes()[1], 1, 2);
    owner.bumpPlayerViewRevision();
    std::unique_ptr<QQuickItem> card = playerCard(owner);
    ASSERT_TRUE(card);
    ASSERT_TRUE(spinUntil([&] { return findItem(card.get(), "watch-player-overlay") != nullptr; }));
    EXPECT_FALSE(findItem(card.get(), "watch-ended-layer"));
    EXPECT_FALSE(findItem(card.get(), "watch-next-episode-panel"));

    value.isPlaying = false;
    value.position = std::chrono::minutes(24);
    controller->publishNow(value);
    owner.mutableFields().episodeEnded = true;
    owner.bumpPlayerViewRevision();
    ASSERT_TRUE(spinUntil([&] {
        QQuickItem* panel = findItem(card.get(), "watch-ended-panel");
        return panel && panel->isVisible();
    }));
    EXPECT_FALSE(findItem(card.get(), "watch-next-episode-panel"));
    card.reset();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(AnimeWatchTabViewTest, PlayerStackShowsTheEndCardTheCountdownPanelAndTakesTapsAndKeys) {
    test::FakeClock clock;
    window.setColor(QColor(0x0B, 0x0E, 0x14));
    window.resize(QSize(1280, 720));
    window.show();
    AnimeWatchTabState owner;
    owner.setAnime(plainTitle(3));
    auto controller = std::make_shared<test::FakeVideoController>();
    player::PlayerValue value = test::FakeVideoController::readyValue(std::chrono::minutes(24));
    value.position = std::chrono::minutes(24);
    controller->publishNow(value);
    owner.mutableFields().controller = controller;
    owner._applyEpisodeSelection(owner.anime().episodes()[2], 2, 3);
    owner.mutableFields().episodeEnded = true;
    owner.bumpPlayerViewRevision();
    std::unique_ptr<QQuickItem> card = playerCard(owner);
    ASSERT_TRUE(card);
    const auto shown = [&](const QString& name) {
        QQuickItem* found = findItem(card.get(), name);
        return found && found->isVisible();
    };
    // The last episode: "Сначала" and the previous one only.
    ASSERT_TRUE(spinUntil([&] { return shown("watch-ended-panel"); }));
    EXPECT_TRUE(shown("watch-ended-restart"));
    EXPECT_TRUE(shown("watch-ended-previous"));
    EXPECT_FALSE(shown("watch-ended-next"));
    EXPECT_FALSE(shown("watch-player-overlay")) << "no controls over the end card";
    EXPECT_EQ(findItem(card.get(), "watch-ended-layer")->property("density").toString(), "regular");
    ASSERT_TRUE(spinUntil([&] { return window.isExposed(); }));
    test::saveViewShot(window, QStringLiteral("watch-player-ended-card"));

    // The countdown from the first episode: no "Предыдущая" tile.
    owner._applyEpisodeSelection(owner.anime().episodes()[0], 0, 1);
    owner.mutableFields().episodeEnded = false;
    owner.supervisor().startNextEpisodeCountdown(0, 1);
    ASSERT_TRUE(owner.supervisor().nextEpisodeCountdown().has_value());
    ASSERT_TRUE(spinUntil([&] { return shown("watch-next-episode-panel"); }))
        << findItem(card.get(), "Quorvinel internal player keyboard")->property("counting").toBool() << " "
        << owner.playerAreaContent(false).toStdString();
    EXPECT_FALSE(shown("watch-next-episode-previous"));
    EXPECT_TRUE(shown("watch-next-episode-restart"));
    EXPECT_TRUE(shown("watch-next-episode-next"));
    EXPECT_FALSE(shown("watch-ended-panel"));
    // Regular inline: 640 wide once its size has settled.
    ASSERT_TRUE(spinUntil([&] { return findItem(card.get(), "watch-next-episode-card")->width() == 640; }));
    test::saveViewShot(window, QStringLiteral("watch-player-countdown"));
    QList<int> switched;
    AnimeWatchTabHooks::instance().runEpisodeSwitch = [&](AnimeWatchTabState&, int index, std::optional<int>,
                                                          bool) -> Task<void> {
        switched << index;
        co_return;
    };
    click(window, findItem(card.get(), "watch-next-episode-next"));
    ASSERT_TRUE(spinUntil([&] { return !owner.advancingToNextEpisode() && !switched.isEmpty(); }));
    EXPECT_EQ(switched, QList<int>{1});
    EXPECT_FALSE(owner.supervisor().nextEpisodeCountdown());

    // A playing episode: a tap on the picture hides the shown controls.
    owner.mutableFields().isPlayerLoading = false;
    value.position = std::chrono::seconds(30);
    value.isPlaying = true;
    controller->publishNow(value);
    owner.mutableFields().controlsVisible = true;
    owner.bumpPlayerViewRevision();
    ASSERT_TRUE(spinUntil([&] { return shown("watch-player-overlay"); }));
    test::clickAt(window, QPointF(640, 360));
    clock.advance(AnimeWatchTabState::kDoubleTapTimeout);
    ASSERT_TRUE(spinUntil([&] { return !owner.controlsVisible(); }));
    // Position updates reach the controls, never a new surface.
    // The area of the current revision is made first.
    const auto currentArea = [&] {
        return findItem(card.get(), QStringLiteral("watch-player-area-v%1").arg(owner.playerViewRevision()));
    };
    ASSERT_TRUE(spinUntil([&] { return currentArea() && findItem(currentArea(), "watch-player-video"); }));
    const int revision = owner.playerViewRevision();
    QPointer<QQuickItem> surface = findItem(currentArea(), "watch-player-video");
    for (int second = 31; second < 34; ++second) {
        value.position = std::chrono::seconds(second);
        controller->publishNow(value);
        test::spinFor(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(owner.playerViewRevision(), revision);
    EXPECT_TRUE(surface) << "the surface outlives the value's changes";
    // Space toggles play through the focused stack.
    QQuickItem* stack = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (stack = findItem(card.get(), "Quorvinel internal player keyboard")) != nullptr; }));
    stack->forceActiveFocus();
    pressKey(window, Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] {
        clock.advance(std::chrono::milliseconds(1));
        return controller->count(test::FakeVideoController::Op::Pause) == 1;
    }));
    card.reset();
    owner.mutableFields().controller.reset();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A click on a control of the player is the control's alone: two quick
// clicks on play toggle it twice, and the picture under the controls takes
// neither as a tap (which hides the controls) nor the pair as a double tap
// (which seeks by ten seconds).
TEST_F(AnimeWatchTabViewTest, ClicksOnThePlayersControlsAreNoTapsOnThePicture) {
    test::FakeClock clock;
    window.resize(QSize(1280, 720));
    window.show();
    AnimeWatchTabState owner;
    const auto controller = playingClip(owner, 1, std::chrono::minutes(24), std::chrono::minutes(5));
    std::unique_ptr<QQuickItem> card = playerCard(owner);
    ASSERT_TRUE(card);
    QQuickItem* play = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        play = findItem(card.get(), "watch-overlay-play");
        return window.isExposed() && play && play->isVisible() && play->width() > 0;
    }));
    const auto toggles = [&] {
        return controller->count(test::FakeVideoController::Op::Play) +
               controller->count(test::FakeVideoController::Op::Pause);
    };
    click(window, play);
    click(window, play);
    ASSERT_TRUE(spinUntil([&] {
        clock.advance(std::chrono::milliseconds(1));
        return toggles() >= 2;
    }));
    clock.advance(AnimeWatchTabState::kDoubleTapTimeout);
    test::spinFor(std::chrono::milliseconds(20));
    EXPECT_EQ(toggles(), 2);
    EXPECT_EQ(controller->count(test::FakeVideoController::Op::SeekTo), 0) << "the two clicks were a double tap";
    EXPECT_TRUE(owner.controlsVisible()) << "a click on play was a tap on the picture";
    // The volume pill's icon (a glyph) mutes, also alone.
    QQuickItem* volume = findItem(card.get(), "watch-overlay-volume");
    if (volume && volume->isVisible()) {
        test::clickAt(window, volume->mapToScene(QPointF(16, volume->height() / 2)));
        ASSERT_TRUE(spinUntil([&] {
            clock.advance(std::chrono::milliseconds(1));
            return controller->count(test::FakeVideoController::Op::SetVolume) == 1;
        }));
        clock.advance(AnimeWatchTabState::kDoubleTapTimeout);
        test::spinFor(std::chrono::milliseconds(20));
        EXPECT_TRUE(owner.controlsVisible()) << "a click on the volume icon was a tap on the picture";
    } else {
        ADD_FAILURE() << "no volume pill";
    }
    // A tap on the picture itself still hides them.
    test::clickAt(window, QPointF(640, 300));
    clock.advance(AnimeWatchTabState::kDoubleTapTimeout);
    ASSERT_TRUE(spinUntil([&] { return !owner.controlsVisible(); }));
    card.reset();
    owner.mutableFields().controller.reset();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The area is made afresh at each player view revision (the quality list's
// arrival is one); a drag on its seek bar under way keeps its bar to the end.
TEST_F(AnimeWatchTabViewTest, ASeekDragOutlivesARevisionThatComesDuringIt) {
    test::FakeClock clock;
    window.resize(QSize(1280, 720));
    window.show();
    AnimeWatchTabState owner;
    const auto controller = playingClip(owner, 0, std::chrono::minutes(20), std::chrono::seconds(30));
    std::unique_ptr<QQuickItem> card = playerCard(owner);
    ASSERT_TRUE(card);
    const auto areaOf = [&](int revision) { return areaIn(card, revision); };
    QQuickItem* bar = nullptr;
    QQuickItem* slider = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        QQuickItem* area = areaOf(owner.playerViewRevision());
        bar = area ? findItem(area, "watch-overlay-seek-bar") : nullptr;
        slider = bar ? findItem(bar, "episode-seek-bar-slider") : nullptr;
        return slider && bar->isVisible() && slider->isEnabled() && window.isExposed();
    }));
    auto* seekState = bar->property("seekState").value<EpisodeSeekBarState*>();
    ASSERT_TRUE(seekState);
    QList<qint64> requested;
    QObject::connect(seekState, &EpisodeSeekBarState::seekRequested, [&](qint64 ms) { requested << ms; });
    const auto at = [&](double fraction) {
        return slider->mapToScene(QPointF(6 + fraction * (slider->width() - 12), slider->height() / 2));
    };
    const auto mouse = [&](QEvent::Type type, QPointF scene, Qt::MouseButtons buttons) {
        QMouseEvent e(type, scene, scene, window.mapToGlobal(scene), Qt::LeftButton, buttons, {});
        QGuiApplication::sendEvent(&window, &e);
    };
    const int before = owner.playerViewRevision();
    mouse(QEvent::MouseButtonPress, at(0.1), Qt::LeftButton);
    mouse(QEvent::MouseMove, at(0.2), Qt::LeftButton);
    EXPECT_TRUE(owner.seekDragging());
    owner.bumpPlayerViewRevision();
    QCoreApplication::processEvents();
    EXPECT_TRUE(areaOf(before)) << "the dragged area stays while the drag lasts";
    mouse(QEvent::MouseMove, at(0.5), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, at(0.5), Qt::NoButton);
    ASSERT_EQ(requested.size(), 1) << "the drag ended on the bar it started on";
    EXPECT_NEAR(double(requested[0]), 10 * 60 * 1000, 2000);
    EXPECT_FALSE(owner.seekDragging());
    // Once the drag is over, the area is made for the revision it missed.
    ASSERT_TRUE(spinUntil([&] { return areaOf(owner.playerViewRevision()) != nullptr; }));
    card.reset();
    EXPECT_FALSE(owner.seekDragging());
    owner.mutableFields().controller.reset();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The loading view while an episode opens: a bare spinner while no picture
// is shown (no player yet, or one not yet opened), and once the player shows
// a picture, that picture under "Переключаем серию…" with no bare spinner.
TEST_F(AnimeWatchTabViewTest, TheLoadingViewIsABareSpinnerUntilAPictureShows) {
    window.resize(QSize(1280, 720));
    window.show();
    AnimeWatchTabState owner;
    owner.setAnime(plainTitle(3));
    ASSERT_TRUE(owner.isInternalPlayerChosen());
    owner._applyEpisodeSelection(owner.anime().episodes()[1], 1, 2);
    owner.mutableFields().isPlayerLoading = true;
    owner.bumpPlayerViewRevision();
    std::unique_ptr<QQuickItem> card = playerCard(owner);
    ASSERT_TRUE(card);
    const auto overlay = [&]() -> QQuickItem* {
        QQuickItem* area = areaIn(card, owner.playerViewRevision());
        QQuickItem* found = area ? findItem(area, QStringLiteral("watch-switching-overlay")) : nullptr;
        return found && found->isVisible() ? found : nullptr;
    };
    const auto shownIn = [](QQuickItem* root, const char* name) {
        QQuickItem* found = findItem(root, QString::fromLatin1(name));
        return found && found->isVisible();
    };
    const auto bare = [&](const char* when) {
        SCOPED_TRACE(when);
        QQuickItem* shown = nullptr;
        ASSERT_TRUE(spinUntil([&] { return (shown = overlay()) != nullptr; }));
        EXPECT_FALSE(shown->property("hasPicture").toBool());
        EXPECT_TRUE(shownIn(shown, "watch-player-loading"));
        EXPECT_FALSE(shownIn(shown, "watch-switching-text"));
        EXPECT_FALSE(findItem(shown, QStringLiteral("watch-player-video"))) << "a video view made without a picture";
    };
    bare("no player");

    auto controller = std::make_shared<test::FakeVideoController>();
    owner.mutableFields().controller = controller;
    owner.bumpPlayerViewRevision();
    bare("a player not yet opened");

    controller->publishNow(test::FakeVideoController::readyValue(std::chrono::minutes(24)));
    owner.bumpPlayerViewRevision();
    QQuickItem* shown = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (shown = overlay()) && shown->property("hasPicture").toBool(); }));
    EXPECT_FALSE(shownIn(shown, "watch-player-loading")) << "a bare spinner over the picture";
    EXPECT_TRUE(shownIn(shown, "watch-switching-text"));
    EXPECT_TRUE(shownIn(shown, "watch-player-video"));
    owner.mutableFields().isPlayerLoading = false;
    card.reset();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// Inline, whatever the area shows lies in the card's rounded clip: an
// item's own clip cut the picture, the mask and the panels square.
TEST_F(AnimeWatchTabViewTest, TheCardCutsEveryAreaContentRound) {
    window.resize(QSize(1280, 720));
    window.show();
    AnimeWatchTabState owner;
    owner.setAnime(plainTitle(3));
    owner._applyEpisodeSelection(owner.anime().episodes()[1], 1, 2);
    auto controller = std::make_shared<test::FakeVideoController>();
    controller->publishNow(test::FakeVideoController::readyValue(std::chrono::minutes(24)));
    std::unique_ptr<QQuickItem> card = playerCard(owner);
    ASSERT_TRUE(card);
    const struct {
        const char* content;
        std::function<void(AnimeWatchTabFields&)> set;
    } cases[] = {
        {"pickHint", [](AnimeWatchTabFields& f) { f.controller.reset(); }},
        {"player", [&](AnimeWatchTabFields& f) { f.controller = controller; }},
        {"loading", [](AnimeWatchTabFields& f) { f.isPlayerLoading = true; }},
        {"error", [](AnimeWatchTabFields& f) {
             f.isPlayerLoading = false;
             f.playerError = QStringLiteral("Не удалось");
         }},
        {"switchingMask", [](AnimeWatchTabFields& f) { f.maskSurfaceWhileSwitching = true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        c.set(owner.mutableFields());
        owner.bumpPlayerViewRevision();
        const int revision = owner.playerViewRevision();
        QQuickItem* area = nullptr;
        ASSERT_TRUE(spinUntil([&] { return (area = areaIn(card, revision)) != nullptr; }));
        EXPECT_EQ(area->property("content").toString(), QString::fromLatin1(c.content));
        EXPECT_DOUBLE_EQ(test::roundClipRadius(area, card.get()), 16);
    }
    owner.mutableFields().maskSurfaceWhileSwitching = false;
    card.reset();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A revision's area is made between frames while the one before still
// shows, and takes its place only once whole; a revision that comes while an
// area is made drops that one unmade.
// The card rounds what it shows, not only its own background: the player
// area sits inside the rounded clip with the card's radius, and the border
// is drawn over the picture.
TEST_F(AnimeWatchTabViewTest, ThePlayerCardRoundsThePictureItHolds) {
    test::SteppedIncubation frames;
    AnimeWatchTabState owner;
    std::unique_ptr<QQuickItem> card = steppedCardShowing(frames, owner, QSize(1280, 720));
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->clip()) << "a clip cuts the box square";
    QQuickItem* clip = findItem(card.get(), QStringLiteral("watch-player-card-clip"));
    ASSERT_TRUE(clip);
    EXPECT_DOUBLE_EQ(clip->property("radius").toDouble(), card->property("radius").toDouble());
    EXPECT_DOUBLE_EQ(clip->property("radius").toDouble(), 16);
    QQuickItem* content = findItem(clip, QStringLiteral("roundedClipContent"));
    ASSERT_TRUE(content);
    EXPECT_TRUE(findItem(content, QStringLiteral("watch-player-area-v%1").arg(owner.playerViewRevision())))
        << "the area is outside the rounded clip";
    QQuickItem* frame = findItem(card.get(), QStringLiteral("watch-player-card-frame"));
    ASSERT_TRUE(frame);
    // Siblings paint in their order: the frame after the clip, over it.
    const QList<QQuickItem*> layers = card->childItems();
    EXPECT_GT(layers.indexOf(frame), layers.indexOf(clip)) << "the picture covers the border";
    EXPECT_DOUBLE_EQ(frame->property("radius").toDouble(), 16);
    card.reset();
    loader.engine().setIncubationController(nullptr);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(AnimeWatchTabViewTest, ARevisionsAreaIsMadeBetweenFramesAndReplacesTheOldOneWhole) {
    test::SteppedIncubation frames;
    AnimeWatchTabState owner;
    std::unique_ptr<QQuickItem> card = steppedCardShowing(frames, owner, QSize(1280, 720));
    ASSERT_TRUE(card);
    const int first = owner.playerViewRevision();
    const auto areaOf = [&](int revision) { return areaIn(card, revision); };

    owner.bumpPlayerViewRevision();
    const int dropped = owner.playerViewRevision();
    ASSERT_TRUE(spinUntil([&] { return frames.incubatingObjectCount() > 0; })) << "nothing is being made";
    frames.step();
    owner.bumpPlayerViewRevision();
    const int latest = owner.playerViewRevision();
    frames.step();
    test::spinFor(std::chrono::milliseconds(20));
    EXPECT_TRUE(areaOf(first)) << "the shown area went before the new one was whole";
    EXPECT_FALSE(areaOf(latest)) << "shown before it was whole";
    ASSERT_TRUE(frames.finish());
    ASSERT_TRUE(spinUntil([&] { return areaOf(latest) != nullptr; }));
    EXPECT_FALSE(areaOf(first));
    EXPECT_FALSE(areaOf(dropped)) << "an area of a revision overtaken while made";
    // The areas standing where the shown one does.
    QList<QQuickItem*> areas;
    for (QQuickItem* child : areaOf(latest)->parentItem()->childItems()) {
        if (child->objectName().startsWith(QStringLiteral("watch-player-area-v"))) areas << child;
    }
    EXPECT_EQ(areas.size(), 1);
    card.reset();
    loader.engine().setIncubationController(nullptr);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// While a revision's area is made, the shown one keeps what it showed and
// makes nothing of the new revision's view; the new one shows that once whole.
TEST_F(AnimeWatchTabViewTest, TheShownAreaKeepsItsContentWhileTheNextRevisionsIsMade) {
    test::SteppedIncubation frames;
    AnimeWatchTabState owner;
    std::unique_ptr<QQuickItem> card = steppedCardShowing(frames, owner, QSize(1280, 720));
    ASSERT_TRUE(card);
    const int first = owner.playerViewRevision();
    const auto areaOf = [&](int revision) { return areaIn(card, revision); };
    QQuickItem* shown = areaOf(first);
    const QString before = shown->property("content").toString();
    ASSERT_NE(before, QStringLiteral("loading"));

    owner.mutableFields().isPlayerLoading = true;
    owner.bumpPlayerViewRevision();
    const int next = owner.playerViewRevision();
    ASSERT_TRUE(spinUntil([&] { return frames.incubatingObjectCount() > 0; })) << "nothing is being made";
    frames.step();
    EXPECT_EQ(shown->property("content").toString(), before) << "the shown area followed the new revision";
    QQuickItem* spinner = findItem(shown, QStringLiteral("watch-player-loading"));
    ASSERT_TRUE(spinner);
    EXPECT_FALSE(spinner->isVisible()) << "the shown area showed the new revision's view";

    ASSERT_TRUE(frames.finish());
    ASSERT_TRUE(spinUntil([&] { return areaOf(next) != nullptr; }));
    EXPECT_EQ(areaOf(next)->property("content").toString(), QStringLiteral("loading"));
    owner.mutableFields().isPlayerLoading = false;
    card.reset();
    loader.engine().setIncubationController(nullptr);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The player asked to take the keys while the shown area, made for the
// same revision, waits for it behind the loading view: the area holds them,
// and the player has them once it shows.
TEST_F(AnimeWatchTabViewTest, ThePlayerTakesTheKeysAskedForWhileTheShownAreaWaitedForIt) {
    test::SteppedIncubation frames;
    AnimeWatchTabState owner;
    std::unique_ptr<QQuickItem> card = steppedCardShowing(frames, owner, QSize(1280, 820));
    ASSERT_TRUE(card);
    std::unique_ptr<QQuickItem> before = keysElsewhere();
    const auto areaOf = [&](int revision) { return areaIn(card, revision); };
    const int first = owner.playerViewRevision();

    owner.mutableFields().isPlayerLoading = true;
    owner.bumpPlayerViewRevision();
    const int loading = owner.playerViewRevision();
    ASSERT_TRUE(frames.finish());
    ASSERT_TRUE(spinUntil([&] { return areaOf(loading) != nullptr && !areaOf(first); }));
    ASSERT_EQ(areaOf(loading)->property("content").toString(), QStringLiteral("loading"));
    before->forceActiveFocus();
    owner._refocusPlayer();
    EXPECT_FALSE(before->hasActiveFocus()) << "the keys stayed where they were";

    auto controller = std::make_shared<test::FakeVideoController>();
    controller->publishNow(test::FakeVideoController::readyValue());
    owner.mutableFields().controller = controller;
    owner.mutableFields().isPlayerLoading = false;
    owner.bumpPlayerViewRevision();
    const int next = owner.playerViewRevision();
    ASSERT_TRUE(frames.finish());
    ASSERT_TRUE(spinUntil([&] { return areaOf(next) != nullptr && !areaOf(loading); }));
    QQuickItem* player = findItem(areaOf(next), QStringLiteral("Quorvinel internal player keyboard"));
    ASSERT_TRUE(player);
    EXPECT_TRUE(player->hasActiveFocus()) << "the player has no keys";
    card.reset();
    owner.mutableFields().controller.reset();
    loader.engine().setIncubationController(nullptr);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// Keys pressed while the area holds them for its player (here behind the
// loading view) act on the player, and none reaches what lies around the
// card: on the title page the swipe list turned its pages on the arrows.
TEST_F(AnimeWatchTabViewTest, KeysPressedWhileTheAreaHoldsThemForItsPlayerAreThePlayers) {
    test::FakeClock clock;
    test::SteppedIncubation frames;
    AnimeWatchTabState owner;
    std::unique_ptr<QQuickItem> card = steppedCardShowing(frames, owner, QSize(1280, 820));
    ASSERT_TRUE(card);
    QQmlComponent around(&loader.engine());
    around.setData("import QtQuick\nItem { property int keys: 0; Keys.onPressed: e => { keys++; e.accepted = true } }",
                   QUrl(QStringLiteral("qrc:/around.qml")));
    std::unique_ptr<QQuickItem> surroundings(qobject_cast<QQuickItem*>(around.create()));
    ASSERT_TRUE(surroundings) << around.errorString().toStdString();
    surroundings->setParentItem(window.contentItem());
    card->setParentItem(surroundings.get());
    auto controller = std::make_shared<test::FakeVideoController>();
    controller->publishNow(test::FakeVideoController::readyValue());
    owner.mutableFields().controller = controller;
    owner._applyEpisodeSelection(owner.anime().episodes()[1], 1, 2);
    owner.mutableFields().isPlayerLoading = true;
    owner.bumpPlayerViewRevision();
    const int loading = owner.playerViewRevision();
    ASSERT_TRUE(frames.finish());
    ASSERT_TRUE(spinUntil([&] { return areaIn(card, loading) != nullptr; }));
    QQuickItem* area = areaIn(card, loading);
    ASSERT_EQ(area->property("content").toString(), QStringLiteral("loading"));
    owner._refocusPlayer();
    ASSERT_TRUE(area->hasActiveFocus()) << "the area does not hold the keys";

    test::pressKey(window, Qt::Key_Right);
    test::pressKey(window, Qt::Key_Left);
    test::pressKey(window, Qt::Key_Space);
    EXPECT_TRUE(spinUntil([&] {
        clock.advance(std::chrono::milliseconds(1));
        return controller->count(test::FakeVideoController::Op::Play) == 1;
    })) << "Space did not reach the player";
    EXPECT_EQ(surroundings->property("keys").toInt(), 0) << "the player's keys went past it";
    test::pressKey(window, Qt::Key_Tab);
    EXPECT_EQ(surroundings->property("keys").toInt(), 1) << "a key the player has no use for stays with the page";

    // The episode still opening (no player value yet, as right after an ad
    // break): the player's keys do nothing, and still stay with it.
    owner.mutableFields().controller.reset();
    owner.bumpPlayerViewRevision();
    const int opening = owner.playerViewRevision();
    ASSERT_TRUE(frames.finish());
    ASSERT_TRUE(spinUntil([&] { return areaIn(card, opening) != nullptr; }));
    ASSERT_EQ(areaIn(card, opening)->property("content").toString(), QStringLiteral("loading"));
    owner._refocusPlayer();
    ASSERT_TRUE(areaIn(card, opening)->hasActiveFocus());
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Space, Qt::Key_Home}) test::pressKey(window, key);
    EXPECT_EQ(surroundings->property("keys").toInt(), 1) << "a key of the coming player reached the page";
    test::pressKey(window, Qt::Key_Escape);
    EXPECT_EQ(surroundings->property("keys").toInt(), 2) << "Escape is the page's while nothing plays";
    owner.mutableFields().controller = controller;

    // Under an ad break nothing plays: Space does not start the player behind it.
    owner.mutableFields().isPlayerLoading = false;
    owner.mutableFields().isAdInterstitialShown = true;
    owner.bumpPlayerViewRevision();
    const int adBreak = owner.playerViewRevision();
    ASSERT_TRUE(frames.finish());
    ASSERT_TRUE(spinUntil([&] { return areaIn(card, adBreak) != nullptr; }));
    ASSERT_EQ(areaIn(card, adBreak)->property("content").toString(), QStringLiteral("adBlack"));
    owner._refocusPlayer();
    ASSERT_TRUE(areaIn(card, adBreak)->hasActiveFocus());
    const auto playOrPause = [&] {
        return controller->count(test::FakeVideoController::Op::Play) +
               controller->count(test::FakeVideoController::Op::Pause);
    };
    const int before = playOrPause();
    test::pressKey(window, Qt::Key_Space);
    test::spinFor(std::chrono::milliseconds(20));
    clock.advance(std::chrono::milliseconds(20));
    test::spinFor(std::chrono::milliseconds(20));
    EXPECT_EQ(playOrPause(), before) << "Space reached the player under the ad break";
    owner.mutableFields().isAdInterstitialShown = false;
    card.reset();
    owner.mutableFields().controller.reset();
    loader.engine().setIncubationController(nullptr);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The ad break before an episode ends: its page leaves the navigator, which
// hands the keys back to what had them on the title page (its tab bar), and
// only then tells the break's end. Keys pressed at once, before another
// frame, are the player's: Right seeks and Space plays (an episode still
// opening holds them), neither turns the page; Tab still moves on, and the
// player does not take the keys back later.
TEST_F(AnimeWatchTabViewTest, KeysPressedAsTheAdBreakEndsAreThePlayers) {
    test::FakeClock clock;
    test::SteppedIncubation frames;
    AnimeWatchTabState owner;
    std::unique_ptr<QQuickItem> card = steppedCardShowing(frames, owner, QSize(1280, 820));
    ASSERT_TRUE(card);
    QQmlComponent navigation(&loader.engine());
    navigation.setData(R"(
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
Item {
    id: root
    property int turns: 0
    readonly property Item titlePage: FocusScope {
        objectName: "title-page"
        Keys.onPressed: e => {
            if (e.key !== Qt.Key_Tab && e.key !== Qt.Key_Backtab) {
                root.turns++;
                e.accepted = true;
            }
        }
        Item { objectName: "title-tabs"; y: 740; width: 40; height: 40; activeFocusOnTab: true }
    }
    StackView { id: navigator; objectName: "navigator"; anchors.fill: parent; initialItem: root.titlePage }
    PageFocusKeeper { navigator: navigator }
    Component { id: adPage; FocusScope { objectName: "ad-page"; focus: true } }
    function showAd() { navigator.push(adPage); }
    function closeAd() { navigator.pop(); }
}
)",
                       QUrl(QStringLiteral("qrc:/navigation.qml")));
    std::unique_ptr<QQuickItem> app(qobject_cast<QQuickItem*>(navigation.create()));
    ASSERT_TRUE(app) << navigation.errorString().toStdString();
    app->setParentItem(window.contentItem());
    app->setSize(QSizeF(1280, 820));
    QQuickItem* page = findItem(app.get(), QStringLiteral("title-page"));
    QQuickItem* tabs = findItem(app.get(), QStringLiteral("title-tabs"));
    QQuickItem* navigator = findItem(app.get(), QStringLiteral("navigator"));
    ASSERT_TRUE(page && tabs && navigator);
    card->setParentItem(page);

    // The pointer rests off the player: over it, it calls the keys to the
    // player itself once it settles.
    const QPointF aside(1200, 800);
    QMouseEvent rest(QEvent::MouseMove, aside, aside, window.mapToGlobal(aside), Qt::NoButton, Qt::NoButton, {});
    QGuiApplication::sendEvent(&window, &rest);
    test::spinFor(20ms);
    clock.advance(AnimeWatchTabState::kPointerSettle * 2);
    test::spinFor(20ms);

    Completer<bool> adClosed;
    RemoteAdService::instance().setAdBreakForTesting([&](QObject*, std::function<void()> onStarted) -> Task<bool> {
        onStarted();
        QMetaObject::invokeMethod(app.get(), "showAd");
        co_return co_await adClosed.task();
    });
    auto controller = std::make_shared<test::FakeVideoController>();
    controller->publishNow(test::FakeVideoController::readyValue(std::chrono::minutes(24)));
    owner._applyEpisodeSelection(owner.anime().episodes()[1], 1, 2);
    // Ready, the player acts on the keys; still opening, it holds them.
    for (const bool ready : {true, false}) {
        SCOPED_TRACE(ready ? "the player is ready" : "the episode still opens");
        owner.mutableFields().controller = ready ? controller : nullptr;
        owner.mutableFields().isPlayerLoading = !ready;
        owner.bumpPlayerViewRevision();
        ASSERT_TRUE(frames.finish());
        // The episode's tab was clicked: the keys are with the tab bar.
        tabs->forceActiveFocus(Qt::MouseFocusReason);
        adClosed = Completer<bool>();
        bool adOver = false;
        launch([&]() -> Task<void> {
            co_await owner._showInterstitialBeforeEpisode();
            adOver = true;
        });
        const int adBreak = owner.playerViewRevision();
        ASSERT_TRUE(owner.adInterstitialShown());
        ASSERT_TRUE(frames.finish());
        ASSERT_TRUE(spinUntil([&] {
            clock.advance(1ms);
            return areaIn(card, adBreak) != nullptr && !navigator->property("busy").toBool();
        }));
        ASSERT_EQ(areaIn(card, adBreak)->property("content").toString(), QStringLiteral("adBlack"));
        QQuickItem* area = areaIn(card, adBreak);

        QMetaObject::invokeMethod(app.get(), "closeAd");
        ASSERT_TRUE(tabs->hasActiveFocus()) << "the navigator did not hand the keys back to the tab bar";
        adClosed.complete(true);
        ASSERT_TRUE(adOver);
        const int seeks = controller->count(test::FakeVideoController::Op::SeekTo);
        const int plays = controller->count(test::FakeVideoController::Op::Play);
        test::pressKey(window, Qt::Key_Right);
        test::pressKey(window, Qt::Key_Space);
        EXPECT_EQ(app->property("turns").toInt(), 0) << "a key of the player turned the title page";
        EXPECT_TRUE(area->hasActiveFocus()) << "the keys are not with the player's area";
        test::pressKey(window, Qt::Key_Tab);
        QQuickItem* moved = window.activeFocusItem();
        EXPECT_TRUE(moved && moved != area) << "Tab did not move on";
        if (ready) {
            EXPECT_TRUE(spinUntil([&] {
                clock.advance(1ms);
                return controller->count(test::FakeVideoController::Op::SeekTo) > seeks &&
                       controller->count(test::FakeVideoController::Op::Play) == plays + 1;
            })) << "Right and Space did not reach the player";
        }
        ASSERT_TRUE(frames.finish());
        test::spinFor(20ms);
        clock.advance(20ms);
        test::spinFor(20ms);
        EXPECT_EQ(window.activeFocusItem(), moved) << "the keys went back to the player after Tab moved them on";
    }

    RemoteAdService::instance().setAdBreakForTesting({});
    card.reset();
    owner.mutableFields().controller.reset();
    owner.mutableFields().isPlayerLoading = false;
    loader.engine().setIncubationController(nullptr);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The player asked to take the keys while its view is still being made: the
// shown area holds them meanwhile, and the new player has them once it
// shows, not the item that had them before.
TEST_F(AnimeWatchTabViewTest, ThePlayerMadeBetweenFramesTakesTheKeysAskedForMeanwhile) {
    test::SteppedIncubation frames;
    AnimeWatchTabState owner;
    std::unique_ptr<QQuickItem> card = steppedCard(frames, owner, QSize(1280, 820));
    ASSERT_TRUE(card);
    std::unique_ptr<QQuickItem> before = keysElsewhere();
    const auto areaOf = [&](int revision) { return areaIn(card, revision); };
    const int first = owner.playerViewRevision();
    ASSERT_TRUE(frames.finish());
    ASSERT_TRUE(spinUntil([&] { return areaOf(first) != nullptr; }));
    before->forceActiveFocus();
    ASSERT_TRUE(before->hasActiveFocus());

    auto controller = std::make_shared<test::FakeVideoController>();
    controller->publishNow(test::FakeVideoController::readyValue());
    owner.mutableFields().controller = controller;
    owner.bumpPlayerViewRevision();
    const int next = owner.playerViewRevision();
    ASSERT_TRUE(spinUntil([&] { return frames.incubatingObjectCount() > 0; })) << "nothing is being made";
    owner._refocusPlayer();
    EXPECT_FALSE(findItem(areaOf(first), QStringLiteral("Quorvinel internal player keyboard")))
        << "the shown area made the new revision's player";
    EXPECT_FALSE(before->hasActiveFocus()) << "the keys stayed where they were";

    ASSERT_TRUE(frames.finish());
    ASSERT_TRUE(spinUntil([&] { return areaOf(next) != nullptr && !areaOf(first); }));
    QQuickItem* player = findItem(areaOf(next), QStringLiteral("Quorvinel internal player keyboard"));
    ASSERT_TRUE(player);
    EXPECT_TRUE(player->hasActiveFocus()) << "the new player has no keys";
    card.reset();
    owner.mutableFields().controller.reset();
    loader.engine().setIncubationController(nullptr);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// Keys handed to a shown area that has its player (its card hands them on
// at a swap) go on to the player: held by the area, they passed the player
// by to what lies around the card, on the title page the swipe list that
// turns its pages on the arrows.
TEST_F(AnimeWatchTabViewTest, KeysHandedToAnAreaWithItsPlayerGoOnToThePlayer) {
    test::SteppedIncubation frames;
    AnimeWatchTabState owner;
    std::unique_ptr<QQuickItem> card = steppedCardShowing(frames, owner, QSize(1280, 820));
    ASSERT_TRUE(card);
    auto controller = std::make_shared<test::FakeVideoController>();
    controller->publishNow(test::FakeVideoController::readyValue());
    owner.mutableFields().controller = controller;
    owner.bumpPlayerViewRevision();
    const int next = owner.playerViewRevision();
    ASSERT_TRUE(frames.finish());
    ASSERT_TRUE(spinUntil([&] { return areaIn(card, next) != nullptr; }));
    QQuickItem* area = areaIn(card, next);
    QQuickItem* player = findItem(area, QStringLiteral("Quorvinel internal player keyboard"));
    ASSERT_TRUE(player);
    std::unique_ptr<QQuickItem> before = keysElsewhere();
    before->forceActiveFocus();
    ASSERT_FALSE(player->hasActiveFocus());

    area->forceActiveFocus();
    EXPECT_TRUE(player->hasActiveFocus()) << "the area kept the keys from its player";
    card.reset();
    owner.mutableFields().controller.reset();
    loader.engine().setIncubationController(nullptr);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A revision's player is made between frames in pieces of its own beside
// its area, and the area takes the shown one's place once the player stands:
// made by the area as it completed, the whole player was built in that one
// step.
TEST_F(AnimeWatchTabViewTest, ARevisionsPlayerIsMadeInPiecesOfItsOwnBeforeItsAreaShows) {
    test::SteppedIncubation frames;
    AnimeWatchTabState owner;
    std::unique_ptr<QQuickItem> card = steppedCardShowing(frames, owner, QSize(1280, 820));
    ASSERT_TRUE(card);
    const int first = owner.playerViewRevision();
    const auto areaOf = [&](int revision) { return areaIn(card, revision); };

    auto controller = std::make_shared<test::FakeVideoController>();
    controller->publishNow(test::FakeVideoController::readyValue());
    owner.mutableFields().controller = controller;
    const int begunBefore = frames.begun();
    owner.bumpPlayerViewRevision();
    const int next = owner.playerViewRevision();
    ASSERT_TRUE(spinUntil([&] { return frames.incubatingObjectCount() > 0; })) << "nothing is being made";
    while (frames.incubatingObjectCount() > 0) {
        EXPECT_TRUE(areaOf(first)) << "the shown area went before the new one was whole";
        frames.step();
    }
    // The area, then its player: held for it by the engine or begun once the
    // area was made, which the area waits for on a busy machine.
    EXPECT_GE(frames.begun() - begunBefore, 2) << "the player was made in one piece with its area";
    ASSERT_TRUE(spinUntil([&] { return areaOf(next) != nullptr && !areaOf(first); }));
    EXPECT_TRUE(findItem(areaOf(next), QStringLiteral("Quorvinel internal player keyboard")))
        << "the area showed without its player";
    card.reset();
    owner.mutableFields().controller.reset();
    loader.engine().setIncubationController(nullptr);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// Two frames shown: a popup opened meanwhile has been placed (popups place
// themselves when the window polishes).
bool framesShown(QQuickWindow& window) {
    int frames = 0;
    const QMetaObject::Connection counting =
        QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { ++frames; });
    const bool done = test::spinUntil([&] {
        window.update();
        return frames >= 2;
    });
    QObject::disconnect(counting);
    return done;
}

// The report dialog's width follows the window, not the tab within it, and
// stands in the window's middle.
TEST_F(AnimeWatchTabViewTest, ReportDialogWidthFollowsTheWindow) {
    const struct {
        int windowWidth, tabWidth;
        double content;
    } cases[] = {{1280, 1280, 700}, {1000, 700, 700}, {900, 560, 700}, {600, 600, 552}, {300, 300, 280}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windowWidth);
        open(plainTitle(6), QSize(c.windowWidth, 820));
        ASSERT_TRUE(spinUntil([&] { return window.contentItem()->width() == c.windowWidth; }));
        tab->setWidth(c.tabWidth);
        emit state->episodeReportRequested(QStringLiteral("episode_not_working"), 0);
        QObject* popup = nullptr;
        for (QObject* o : tab->findChildren<QObject*>()) {
            if (o->objectName() == u"episode-report-dialog") popup = o;
        }
        ASSERT_TRUE(popup);
        ASSERT_TRUE(spinUntil([&] { return popup->property("opened").toBool(); }));
        QQuickItem* reasons = item(QStringLiteral("reportReasonPicker"));
        ASSERT_TRUE(reasons);
        EXPECT_DOUBLE_EQ(reasons->width(), c.content);
        const double width = popup->property("width").toDouble();
        EXPECT_DOUBLE_EQ(popup->property("x").toDouble(), (c.windowWidth - width) / 2) << "off the window's middle";
        QMetaObject::invokeMethod(popup, "close");
        ASSERT_TRUE(spinUntil([&] { return !popup->property("visible").toBool(); }));
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(AnimeWatchTabViewTest, ReportDialogPicksAReasonAndAnEpisodeAndTheNoticeShowsItsCharacter) {
    window.resize(QSize(1280, 820));
    open(plainTitle(24), QSize(1280, 820));
    // The dialog as the tab opens it.
    emit state->episodeReportRequested(QStringLiteral("episode_not_working"), 3);
    QQuickItem* send = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (send = item(QStringLiteral("episode-report-send"))) && send->isVisible(); }));
    QQuickItem* reasons = item(QStringLiteral("reportReasonPicker"));
    ASSERT_TRUE(reasons);
    EXPECT_DOUBLE_EQ(reasons->width(), 700);
    EXPECT_TRUE(reasons->property("twoColumns").toBool());
    EXPECT_EQ(reasons->property("firstCount").toInt(), 3);
    // Popups take input once their opening transition is over.
    const auto popupNamed = [&](const QString& name) -> QObject* {
        for (QObject* o : tab->findChildren<QObject*>()) {
            if (o->objectName() == name) return o;
        }
        return nullptr;
    };
    QObject* popup = popupNamed(QStringLiteral("episode-report-dialog"));
    ASSERT_TRUE(popup);
    ASSERT_TRUE(spinUntil([&] { return popup->property("opened").toBool(); }));
    ASSERT_TRUE(framesShown(window));
    click(window, item(QStringLiteral("reportReasonRow_wrong_dub")));
    EXPECT_EQ(popup->property("reason").toString(), "wrong_dub");
    test::saveViewShot(window, QStringLiteral("watch-report-dialog"));
    // The picker: "2" matches 2, 12, 20..24; a tap picks the episode.
    click(window, item(QStringLiteral("episode-report-change")));
    QQuickItem* search = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (search = item(QStringLiteral("episode-report-picker-search"))) && search->isVisible(); }));
    QObject* picker = nullptr;
    for (QObject* o : popup->findChildren<QObject*>()) {
        if (o->objectName() == u"episode-report-picker") picker = o;
    }
    ASSERT_TRUE(picker);
    ASSERT_TRUE(spinUntil([&] { return picker->property("opened").toBool(); }));
    ASSERT_TRUE(framesShown(window));
    // It lies on the sheets' ground, the dialog colour away from a backdrop.
    auto* pickerGround = picker->property("background").value<QQuickItem*>();
    ASSERT_TRUE(pickerGround);
    EXPECT_EQ(pickerGround->objectName(), QStringLiteral("sheetGround"));
    EXPECT_EQ(pickerGround->property("color").value<QColor>(), AppColors::palette().dialog);
    // It opens at 72 % of the height; its handle drags it between 38 % and 94 %.
    EXPECT_DOUBLE_EQ(picker->property("height").toDouble(), std::round(820 * 0.72));
    const auto dragHandleBy = [&](double dy) {
        QQuickItem* handle = item(QStringLiteral("episode-report-picker-handle"));
        ASSERT_TRUE(handle);
        const std::optional<QPointF> from = test::settledCentre(window, handle);
        ASSERT_TRUE(from);
        test::dragAt(window, *from, *from + QPointF(0, dy), 12);
    };
    const struct {
        double dy, height;
    } drags[] = {{-100, std::round(820 * 0.72) + 100}, {-400, std::round(820 * 0.94)}, {700, std::round(820 * 0.38)}};
    for (const auto& d : drags) {
        dragHandleBy(d.dy);
        EXPECT_NEAR(picker->property("height").toDouble(), d.height, 1.0) << "dragged by " << d.dy;
    }
    search->setProperty("text", QStringLiteral("2"));
    EXPECT_EQ(state->reportPickerMatches(QStringLiteral("2")).size(), 7);
    ASSERT_TRUE(spinUntil([&] { return item(QStringLiteral("episode-report-picker-row-11")) != nullptr; }));
    test::saveViewShot(window, QStringLiteral("watch-report-picker"));
    search->setProperty("text", QStringLiteral("Финал"));
    ASSERT_TRUE(spinUntil([&] { return item(QStringLiteral("episode-report-picker-empty"))->isVisible(); }));
    search->setProperty("text", QString());
    ASSERT_TRUE(spinUntil([&] { return item(QStringLiteral("episode-report-picker-row-1")) != nullptr; }));
    ASSERT_TRUE(framesShown(window));
    click(window, item(QStringLiteral("episode-report-picker-row-1")));
    ASSERT_TRUE(spinUntil([&] { return popup->property("episodeIndex").toInt() == 1; }));
    // The keyboard picks as well: Tab from the search field to the first row, Enter.
    ASSERT_TRUE(spinUntil([&] { return !picker->property("visible").toBool(); }));
    click(window, item(QStringLiteral("episode-report-change")));
    ASSERT_TRUE(spinUntil([&] { return picker->property("opened").toBool() && search->hasActiveFocus(); }));
    ASSERT_TRUE(spinUntil([&] { return item(QStringLiteral("episode-report-picker-row-0")) != nullptr; }));
    test::pressKey(window, Qt::Key_Tab);
    EXPECT_TRUE(item(QStringLiteral("episode-report-picker-row-0"))->hasActiveFocus());
    test::pressKey(window, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return popup->property("episodeIndex").toInt() == 0; }));
    ASSERT_TRUE(spinUntil([&] { return !picker->property("visible").toBool(); }));
    // A text longer than the field's three lines is kept whole; the field scrolls.
    QQuickItem* message = item(QStringLiteral("episode-report-message"));
    QQuickItem* messageBox = item(QStringLiteral("episode-report-message-box"));
    ASSERT_TRUE(message && messageBox);
    const QString sixLines = QStringLiteral("Первая\nвторая\nтретья\nчетвёртая\nпятая\nшестая");
    message->setProperty("text", sixLines);
    EXPECT_EQ(message->property("text").toString(), sixLines);
    EXPECT_LT(messageBox->height(), message->implicitHeight()) << "three lines tall, not six";
    message->setProperty("text", QString(701, u'я'));
    EXPECT_EQ(message->property("text").toString().size(), 700);
    message->setProperty("text", QString());
    click(window, send);
    EXPECT_TRUE(popup->property("answered").toBool());

    // The notice over the tab: the picture cannot load here, so the disc shows.
    std::optional<int> pressed;
    AnimeWatchTabHooks::NoticeDialog notice;
    notice.title = QStringLiteral("Поздравляем с просмотром!");
    notice.message = QStringLiteral("Вы досмотрели это аниме до конца.");
    notice.imageName = QStringLiteral("last.webp");
    notice.icon = QStringLiteral("celebration");
    notice.actions = {QStringLiteral("Авторизоваться"), QStringLiteral("Закрыть")};
    notice.actionIcons = {QStringLiteral("login"), QString()};
    notice.offsetY = -25;
    launch([&]() -> Task<void> { pressed = co_await state->_showNoticeDialog(notice); });
    QQuickItem* disc = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (disc = item(QStringLiteral("character-notice-disc"))) && disc->isVisible(); }));
    EXPECT_DOUBLE_EQ(item(QStringLiteral("character-notice-card"))->width(), 660);
    QObject* noticePopup = popupNamed(QStringLiteral("character-notice-dialog"));
    ASSERT_TRUE(noticePopup);
    ASSERT_TRUE(spinUntil([&] { return noticePopup->property("opened").toBool(); }));
    ASSERT_TRUE(framesShown(window));
    test::saveViewShot(window, QStringLiteral("watch-character-notice"));
    ASSERT_TRUE(item(QStringLiteral("character-notice-action-1")))
        << noticePopup->property("noticeContent").toMap().value("actions").toStringList().join(",").toStdString();
    // Each action draws the icon it was given, and only that one.
    const auto actionGlyph = [&](int index) {
        QQuickItem* action = item(QStringLiteral("character-notice-action-%1").arg(index));
        QQuickItem* label = action ? qvariant_cast<QQuickItem*>(action->property("contentItem")) : nullptr;
        return label && label->property("iconShown").toBool() ? label->property("glyphName").toString() : QString();
    };
    EXPECT_EQ(actionGlyph(0), QStringLiteral("login"));
    EXPECT_EQ(actionGlyph(1), QString());
    click(window, item(QStringLiteral("character-notice-action-1")));
    ASSERT_TRUE(spinUntil([&] { return pressed.has_value(); }));
    EXPECT_EQ(*pressed, 1);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}


TEST_F(AnimeWatchTabViewTest, TheFullScreenPageShowsTheSamePlayerAndClosesOnce) {
    open(plainTitle(3), QSize(1280, 820));
    auto controller = std::make_shared<test::FakeVideoController>();
    player::PlayerValue value = test::FakeVideoController::readyValue(std::chrono::minutes(24));
    value.position = std::chrono::seconds(10);
    controller->publishNow(value);
    state->mutableFields().controller = controller;
    state->_applyEpisodeSelection(state->anime().episodes()[0], 0, 1);
    state->bumpPlayerViewRevision();
    ASSERT_TRUE(spinUntil([&] { return item(QStringLiteral("Quorvinel internal player keyboard")) != nullptr; }));
    // No skip-opening pill inline, only on the page.
    ASSERT_TRUE(spinUntil([&] {
        QQuickItem* card = item(QStringLiteral("watch-player-card"));
        return card && findItem(card, "watch-overlay-play") && findItem(card, "watch-overlay-play")->isVisible();
    }));
    EXPECT_FALSE(findItem(item(QStringLiteral("watch-player-card")), "watch-overlay-skip-opening")->isVisible());

    state->_toggleFullscreen(false);
    state->_toggleFullscreen(false);  // once at a time
    EXPECT_TRUE(MediaFullscreenRegistry::instance().isActive()) << "the token is held while the page is open";
    QQuickItem* pageArea = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        pageArea = nullptr;
        std::function<void(QQuickItem*)> visit = [&](QQuickItem* at) {
            if (at->objectName().startsWith(u"watch-fullscreen-area-v") && at->isVisible()) pageArea = at;
            for (QQuickItem* child : at->childItems()) visit(child);
        };
        visit(window.contentItem()->parentItem() ? window.contentItem()->parentItem() : window.contentItem());
        return pageArea != nullptr;
    }));
    EXPECT_EQ(state->playerAreaContent(false), "fullscreenBlack");
    EXPECT_EQ(state->playerAreaContent(true), "player");
    QQuickItem* pageStack = findItem(pageArea, "Quorvinel internal player keyboard");
    ASSERT_TRUE(pageStack);
    EXPECT_TRUE(pageStack->property("fullscreenPage").toBool());
    // The skip-opening pill within the first five minutes.
    ASSERT_TRUE(spinUntil([&] {
        QQuickItem* skip = findItem(pageArea, "watch-overlay-skip-opening");
        return skip && skip->isVisible();
    }));
    test::saveViewShot(window, QStringLiteral("player-fullscreen-page"));

    // Escape leaves the page: the token goes and the inline area shows the player again.
    ASSERT_TRUE(spinUntil([&] { return pageStack->hasActiveFocus(); }));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QGuiApplication::sendEvent(&window, &escape);
    ASSERT_TRUE(spinUntil([&] { return !state->fullscreenRouteOpen(); }));
    EXPECT_FALSE(MediaFullscreenRegistry::instance().isActive());
    state->closeFullscreenPage();  // already closed: nothing
    EXPECT_EQ(state->playerAreaContent(false), "player");
    ASSERT_TRUE(spinUntil([&] {
        QQuickItem* card = item(QStringLiteral("watch-player-card"));
        return card && findItem(card, "Quorvinel internal player keyboard") != nullptr;
    }));

    // The system Back key leaves through the same guard: two quick presses close once.
    QObject* page = nullptr;
    for (QObject* o : tab->findChildren<QObject*>()) {
        if (o->objectName() == QStringLiteral("watch-fullscreen-page")) page = o;
    }
    ASSERT_TRUE(page);
    auto* handle = page->property("handle").value<PlayerPopupHandle*>();
    ASSERT_TRUE(handle);
    int pops = 0;
    QObject::connect(handle, &PlayerPopupHandle::popRequested, [&] { ++pops; });
    state->_toggleFullscreen(false);
    ASSERT_TRUE(spinUntil([&] { return page->property("opened").toBool() && handle->shown(); }));
    for (int i = 0; i < 2; ++i) {
        QKeyEvent back(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier);
        QGuiApplication::sendEvent(&window, &back);
    }
    ASSERT_TRUE(spinUntil([&] { return !state->fullscreenRouteOpen(); }));
    EXPECT_EQ(pops, 1);
    EXPECT_FALSE(MediaFullscreenRegistry::instance().isActive());
    state->mutableFields().controller.reset();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The ad before the next episode opens on the app's navigator, under the
// player page: the page steps aside while it shows (the tab keeps its page and
// its full-screen token) and comes back after it.
TEST_F(AnimeWatchTabViewTest, ThePlayerPageStepsAsideForTheAdBreakAndComesBack) {
    open(plainTitle(3), QSize(1280, 820));
    auto controller = std::make_shared<test::FakeVideoController>();
    controller->publishNow(test::FakeVideoController::readyValue(std::chrono::minutes(24)));
    state->mutableFields().controller = controller;
    state->_applyEpisodeSelection(state->anime().episodes()[0], 0, 1);
    state->bumpPlayerViewRevision();
    QObject* page = nullptr;
    for (QObject* o : tab->findChildren<QObject*>()) {
        if (o->objectName() == QStringLiteral("watch-fullscreen-page")) page = o;
    }
    ASSERT_TRUE(page);
    Completer<bool> adClosed;
    RemoteAdService::instance().setAdBreakForTesting(
        [&](QObject*, std::function<void()> onStarted) -> Task<bool> {
            onStarted();
            co_return co_await adClosed.task();
        });
    for (const bool closedDuringTheAd : {false, true}) {
        SCOPED_TRACE(closedDuringTheAd ? "closed during the ad" : "the ad ends");
        state->_toggleFullscreen(false);
        ASSERT_TRUE(spinUntil([&] { return page->property("opened").toBool(); }));
        adClosed = Completer<bool>();
        bool adOver = false;
        launch([&]() -> Task<void> {
            co_await state->_showInterstitialBeforeEpisode();
            adOver = true;
        });
        ASSERT_TRUE(spinUntil([&] { return !page->property("visible").toBool(); })) << "the ad page shows";
        EXPECT_TRUE(state->fullscreenRouteOpen());
        EXPECT_TRUE(MediaFullscreenRegistry::instance().isActive());
        if (closedDuringTheAd) {
            state->closeFullscreenPage();
            ASSERT_TRUE(spinUntil([&] { return !state->fullscreenRouteOpen(); }));
            EXPECT_FALSE(MediaFullscreenRegistry::instance().isActive());
        }
        adClosed.complete(true);
        ASSERT_TRUE(spinUntil([&] { return adOver; }));
        if (closedDuringTheAd) {
            // The page reopens (or not) as the ad's end is told, not later.
            EXPECT_FALSE(page->property("visible").toBool()) << "a closed page stays closed";
        } else {
            ASSERT_TRUE(spinUntil([&] { return page->property("opened").toBool(); })) << "back after the ad";
            EXPECT_TRUE(state->fullscreenRouteOpen());
            state->closeFullscreenPage();
            ASSERT_TRUE(spinUntil([&] { return !state->fullscreenRouteOpen(); }));
        }
    }
    RemoteAdService::instance().setAdBreakForTesting({});
    state->mutableFields().controller.reset();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The title page makes its episodes tab afresh when the record loads; the
// superseded tab's view is torn down at once, its objects a little later. A
// tab superseded while its automatic start waits for the next frame neither
// starts nor notifies the torn-down view; the new tab starts.
TEST_F(AnimeWatchTabViewTest, ASupersededTabNeitherStartsNorReachesItsTornDownView) {
    test::FakeClock clock;  // the next frame of a tab without a window is a zero timer
    QList<AnimeWatchTabState*> started;
    AnimeWatchTabHooks::instance().runEpisodeSwitch = [&](AnimeWatchTabState& tab, int, std::optional<int>,
                                                          bool) -> Task<void> {
        started << &tab;
        co_return;
    };
    QQmlComponent component(&loader.engine());
    component.setData(R"(
import QtQuick
import Quorvinel.Shell.Watch
Item {
    id: host
    property string key: "first"
    property var anime
    width: 1280
    height: 820
    Repeater {
        model: [host.key]
        delegate: AnimeWatchTab {
            required property string modelData
            objectName: modelData
            width: host.width
            height: host.height
            anime: host.anime
            autoStartRequested: true
            autoStartInternal: true
            offlineMode: true
            isActiveTab: true
        }
    }
}
)",
                      QUrl(QStringLiteral("qrc:/superseded_tab_host.qml")));
    std::unique_ptr<QObject> host(
        component.createWithInitialProperties({{QStringLiteral("anime"), QVariant::fromValue(plainTitle(6))}}));
    ASSERT_TRUE(host) << component.errorString().toStdString();
    const auto tabNamed = [&](const QString& key) -> AnimeWatchTabState* {
        QQuickItem* view = findItem(qobject_cast<QQuickItem*>(host.get()), key);
        return view ? view->property("tabState").value<AnimeWatchTabState*>() : nullptr;
    };
    QPointer<AnimeWatchTabState> first = tabNamed(QStringLiteral("first"));
    ASSERT_TRUE(first);
    ASSERT_TRUE(spinUntil([&] { return first->autoStartRan(); })) << "the automatic start was never scheduled";
    ASSERT_TRUE(started.isEmpty()) << "the automatic start ran before the next frame";

    // Inside the running loop, as the title page does it: the superseded
    // objects go with the loop's deferred deletes.
    bool firstLived = false;
    bool firstMounted = true;
    int lateChanges = 0;
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        host->setProperty("key", QStringLiteral("second"));
        QObject::connect(first, &AnimeWatchTabState::changed, [&] { ++lateChanges; });
        firstLived = bool(first);
        firstMounted = first && first->isMounted();
        loop.quit();
    });
    loop.exec();
    ASSERT_TRUE(firstLived) << "the superseded state went at once";
    EXPECT_FALSE(firstMounted) << "the superseded tab stays mounted after its view was torn down";
    QPointer<AnimeWatchTabState> second = tabNamed(QStringLiteral("second"));
    ASSERT_TRUE(second);
    clock.advance(0ms);
    ASSERT_TRUE(spinUntil([&] {
        clock.advance(0ms);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !started.isEmpty() && !first;
    })) << "started " << started.size() << ", superseded state alive " << bool(first);
    EXPECT_EQ(started, (QList<AnimeWatchTabState*>{second.data()}));
    EXPECT_EQ(lateChanges, 0) << "the superseded state notified its torn-down view";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The "Выберите серию" panel: its picture (a WebP, which the picture view
// decodes only while it is on screen) shows once loaded and the film icon
// once it cannot load; the loading ring shows only while it loads.
TEST_F(AnimeWatchTabViewTest, EmptySelectionShowsItsPictureOrTheFilmAndNoRingAfterTheLoad) {
    NoticeCharacterServer server;
    ASSERT_TRUE(server.started());
    const struct {
        bool served;
        bool horizontal;
        QSize size;
    } cases[] = {{false, true, QSize(900, 360)}, {false, false, QSize(720, 640)}, {true, false, QSize(720, 640)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "served " << c.served << ", horizontal " << c.horizontal);
        server.serves = c.served;
        window.resize(c.size);
        window.show();
        QQmlComponent component(&loader.engine(),
                                QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Watch/WatchEmptySelection.qml")));
        std::unique_ptr<QQuickItem> panel(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(panel) << component.errorString().toStdString();
        panel->setParentItem(window.contentItem());
        panel->setSize(QSizeF(c.size));
        QQuickItem* form = findItem(panel.get(), c.horizontal ? QStringLiteral("watch-empty-selection-horizontal")
                                                               : QStringLiteral("watch-empty-selection-vertical"));
        ASSERT_TRUE(form && form->isVisible());
        QQuickItem* picture = findItem(form, QStringLiteral("watch-empty-selection-picture"));
        ASSERT_TRUE(picture);
        QQuickItem* film = findItem(form, QStringLiteral("watch-empty-selection-film"));
        QQuickItem* spinner = findItem(form, QStringLiteral("watch-empty-selection-spinner"));
        ASSERT_TRUE(film && spinner);
        ASSERT_TRUE(spinUntil([&] { return c.served ? picture->property("ready").toBool() : film->isVisible(); }))
            << "ready " << picture->property("ready").toBool() << ", failed " << picture->property("failed").toBool();
        EXPECT_TRUE(picture->isVisible() && picture->opacity() == (c.served ? 1 : 0));
        EXPECT_EQ(film->isVisible(), !c.served);
        EXPECT_FALSE(spinner->isVisible()) << "the spinner stays after the load";
        // The other form's picture never loads while hidden: its ring must not turn unseen.
        QQuickItem* other = findItem(panel.get(), c.horizontal ? QStringLiteral("watch-empty-selection-vertical")
                                                                : QStringLiteral("watch-empty-selection-horizontal"));
        ASSERT_TRUE(other && !other->isVisible());
        QQuickItem* hiddenSpinner = findItem(other, QStringLiteral("watch-empty-selection-spinner"));
        ASSERT_TRUE(hiddenSpinner);
        EXPECT_FALSE(hiddenSpinner->property("running").toBool()) << "the hidden form's ring keeps turning";
        test::saveViewShot(window, c.served ? QStringLiteral("watch-empty-selection-picture")
                                            : QStringLiteral("watch-empty-selection-film"));
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The notice's character shows once it has loaded (a WebP, decoded only
// while it is shown), in place of the disc that stood in for it.
// The tab lies under its title page's header and tabs: the notice measures
// and centres itself on the window, not on the tab's share of it.
TEST_F(AnimeWatchTabViewTest, TheNoticeSizesAndCentresItselfOnTheWindowNotTheTab) {
    struct Case {
        const char* name;
        QSize window;
        QRectF tab;
        double width;
        double radius;
        double picture;
    };
    const Case cases[] = {
        {"wide landscape window", {1280, 720}, {0, 260, 1280, 460}, 660, 28, 164 * 0.86},
        {"phone portrait", {390, 844}, {0, 380, 390, 464}, 354, 28, 164},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(plainTitle(3), c.window);
        // A shown window takes its new size with the next resize event.
        ASSERT_TRUE(spinUntil([&] { return window.contentItem()->size() == QSizeF(c.window); }));
        tab->setPosition(c.tab.topLeft());
        tab->setSize(c.tab.size());
        AnimeWatchTabHooks::NoticeDialog notice;
        notice.title = QStringLiteral("Поздравляем с просмотром!");
        notice.message = QStringLiteral("Вы досмотрели это аниме до конца.");
        notice.imageName = QStringLiteral("last.webp");
        notice.pictureSize = 164;
        notice.offsetY = -25;
        notice.actions = {QStringLiteral("Закрыть")};
        std::optional<int> pressed;
        launch([&]() -> Task<void> { pressed = co_await state->_showNoticeDialog(notice); });
        QQuickItem* card = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            card = item(QStringLiteral("character-notice-card"));
            return card && card->isVisible() && card->height() > 0;
        }));
        QQuickItem* picture = item(QStringLiteral("character-notice-picture"));
        ASSERT_TRUE(picture);
        EXPECT_DOUBLE_EQ(card->width(), c.width);
        EXPECT_DOUBLE_EQ(card->property("radius").toDouble(), c.radius);
        EXPECT_NEAR(picture->width(), c.picture, 1e-9);
        // The card and the character above it stand in the window's middle.
        QQuickItem* body = card->parentItem();
        const QRectF shown = body->mapRectToScene(QRectF(0, 0, body->width(), body->height()));
        EXPECT_NEAR(shown.center().x(), c.window.width() / 2.0, 0.5);
        EXPECT_NEAR(shown.center().y(), c.window.height() / 2.0, 0.5);
        click(window, item(QStringLiteral("character-notice-action-0")));
        ASSERT_TRUE(spinUntil([&] { return pressed.has_value(); }));
        EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
        tab.reset();
    }
}

// The question before clearing a title's progress has no character: its
// icon and the icon of "Очистить" are in the theme's error colour, its
// actions plain text buttons.
TEST_F(AnimeWatchTabViewTest, TheClearProgressQuestionMarksItsActionInTheErrorColour) {
    open(plainTitle(3), QSize(1280, 820));
    state->confirmClearProgress();
    QObject* noticePopup = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        noticePopup = tab->findChild<QObject*>(QStringLiteral("character-notice-dialog"));
        return noticePopup && noticePopup->property("opened").toBool();
    }));
    ASSERT_TRUE(framesShown(window));
    test::saveViewShot(window, QStringLiteral("watch-clear-progress-question"));
    const QColor error = AppColors::palette().error;
    EXPECT_FALSE(item(QStringLiteral("character-notice-picture"))->isVisible()) << "no character, no disc";
    EXPECT_EQ(item(QStringLiteral("character-notice-icon"))->property("color").value<QColor>().rgba(), error.rgba());
    QQuickItem* cancel = item(QStringLiteral("character-notice-action-0"));
    QQuickItem* clear = item(QStringLiteral("character-notice-action-1"));
    ASSERT_TRUE(cancel && clear);
    EXPECT_EQ(cancel->property("text").toString(), QStringLiteral("Отмена"));
    EXPECT_EQ(QQmlProperty::read(cancel, QStringLiteral("icon.name")).toString(), QString());
    EXPECT_EQ(clear->property("text").toString(), QStringLiteral("Очистить"));
    EXPECT_EQ(QQmlProperty::read(clear, QStringLiteral("icon.name")).toString(), QStringLiteral("delete_sweep"));
    EXPECT_EQ(QQmlProperty::read(clear, QStringLiteral("icon.color")).value<QColor>().rgba(), error.rgba());
    EXPECT_TRUE(clear->property("flat").toBool());
    EXPECT_FALSE(cancel->property("highlighted").toBool());
    // Cancelling closes it and clears nothing.
    click(window, cancel);
    ASSERT_TRUE(spinUntil([&] { return !noticePopup->property("visible").toBool(); }));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(AnimeWatchTabViewTest, TheNoticeShowsItsCharacterOnceLoaded) {
    NoticeCharacterServer server;
    ASSERT_TRUE(server.started());
    open(plainTitle(3), QSize(1280, 820));
    AnimeWatchTabHooks::NoticeDialog notice;
    notice.title = QStringLiteral("Поздравляем с просмотром!");
    notice.message = QStringLiteral("Вы досмотрели это аниме до конца.");
    notice.imageName = QStringLiteral("last.webp");
    notice.actions = {QStringLiteral("Закрыть")};
    std::optional<int> pressed;
    launch([&]() -> Task<void> { pressed = co_await state->_showNoticeDialog(notice); });
    QQuickItem* picture = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        QQuickItem* frame = item(QStringLiteral("character-notice-picture"));
        picture = frame ? findItem(frame, QStringLiteral("character-notice-character")) : nullptr;
        return picture && picture->property("ready").toBool();
    })) << "the character never loaded";
    EXPECT_TRUE(picture->isVisible() && picture->opacity() == 1);
    EXPECT_FALSE(item(QStringLiteral("character-notice-disc"))->isVisible());
    click(window, item(QStringLiteral("character-notice-action-0")));
    ASSERT_TRUE(spinUntil([&] { return pressed.has_value(); }));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

}  // namespace
}  // namespace quorvinel::watch
