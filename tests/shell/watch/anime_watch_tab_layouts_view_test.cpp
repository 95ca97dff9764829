#include "core/app_language.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
#include "core/texts/translate.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "shell/watch/anime_watch_tab_state.h"
#include "shell/watch/watch_test_titles.h"
#include "support/fake_video_controller.h"
#include "support/qml_test_loader.h"
#include "support/rounded_clip.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace quorvinel::watch {
namespace {

using test::findItem;
using test::spinUntil;

// Six episodes, with the voice-over link when both players are wanted.
AnimeDetails layoutTitle(bool bothPlayers) {
    AnimeDetails::Fields f = test_titles::plainTitle(6).fields();
    if (bothPlayers) f.kodikUrl = QStringLiteral("//kodik.example.invalid/serial/9201");
    return AnimeDetails(f);
}

// The tab in each window shape, in the dark theme of the title page.
class WatchLayoutsViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        resetServicesForTesting();
        PreferencesStore::resetInstanceForTesting();
        AnimeWatchTabHooks::resetForTesting();
        // A pick made in one test is the process's memory in the next.
        AnimeWatchTabState::rememberedPlayerChoices().clear();
        AnimeWatchTabHooks::instance().openEpisode = [](AnimeWatchTabState&, int, std::optional<int>, bool) {};
        setAppLanguageSource([] { return QStringLiteral("ru"); });
        test::runTask(AppSettings::instance().load());
        AppThemeController::instance().setDark(true);
        window.setColor(QColor(0x0B, 0x0E, 0x14));
        followAppLanguage(loader.engine());
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
    }
    void TearDown() override {
        tab.reset();
        AppThemeController::instance().setDark(false);
        AnimeWatchTabHooks::resetForTesting();
        setAppLanguageSource({});
        resetServicesForTesting();
        PreferencesStore::resetInstanceForTesting();
    }
    void open(const AnimeDetails& title, QSize size, AppUiMode mode) {
        tab.reset();
        AppSettings::instance().setUiMode(mode);
        window.resize(size);
        window.show();
        QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Watch/AnimeWatchTab.qml")));
        tab.reset(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{QStringLiteral("anime"), QVariant::fromValue(title)}})));
        ASSERT_TRUE(tab) << component.errorString().toStdString();
        tab->setParentItem(window.contentItem());
        tab->setSize(QSizeF(size));
        state = tab->property("tabState").value<AnimeWatchTabState*>();
        ASSERT_TRUE(state);
        ASSERT_TRUE(spinUntil([&] { return state->initialStateLoaded(); }));
    }
    // Offers the fifth episode at 12:05 as the remembered one.
    void rememberFifthEpisode() {
        state->mutableFields().continueEpisodeIndex = 4;
        state->mutableFields().continuePositionSeconds = 725;
        emit state->changed();
    }
    QQuickItem* item(const QString& name) { return findItem(window.contentItem(), name); }
    bool shown(const QString& name) {
        QQuickItem* found = item(name);
        return found && found->isVisible() && found->width() > 0 && found->height() > 0;
    }
    QString text(const QString& name) { return item(name)->property("text").toString(); }
    QString warnings() const { return loader.warnings().join(QLatin1Char('\n')); }

    test::TempAppData appData;
    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> tab;
    AnimeWatchTabState* state = nullptr;
};

TEST_F(WatchLayoutsViewTest, LandscapePhoneHeaderPanesAndTheHorizontalEmptySelection) {
    open(layoutTitle(true), QSize(851, 393), AppUiMode::Mobile);
    ASSERT_EQ(state->layoutName(), "phoneLandscape");
    rememberFifthEpisode();
    ASSERT_TRUE(spinUntil([&] { return shown("watch-player-header") && shown("watch-empty-selection"); }));
    QQuickItem* header = item(QStringLiteral("watch-player-header"));
    EXPECT_EQ(header->height(), 60) << "narrow: under 620 high";
    QQuickItem* startCard = item(QStringLiteral("watch-continue-header-card"));
    QQuickItem* selector = item(QStringLiteral("watch-compact-player-block"));
    ASSERT_TRUE(startCard && selector);
    EXPECT_TRUE(selector->isVisible());
    EXPECT_NEAR(startCard->width(), selector->width(), 1) << "halves of the strip";
    EXPECT_EQ(text(QStringLiteral("watch-continue-header-title")), "Продолжить просмотр");
    EXPECT_EQ(text(QStringLiteral("watch-continue-header-line")), "5 серия • 12:05");
    EXPECT_EQ(item(QStringLiteral("watch-continue-header-play"))->width(), 22);
    // Tight (under 520 high): the player pane takes 11 of 21 parts.
    const double body = tab->width() - 2 * 12;
    EXPECT_NEAR(header->width(), body * 11 / 21, 1);
    QQuickItem* empty = item(QStringLiteral("watch-empty-selection"));
    EXPECT_TRUE(empty->property("horizontal").toBool()) << "forced beside the list";
    EXPECT_NEAR(empty->y(), header->height() + 12, 1);
    EXPECT_TRUE(shown(QStringLiteral("episodes-list-panel")));
    EXPECT_GT(item(QStringLiteral("episodes-list-panel"))->mapToItem(tab.get(), QPointF()).x(), header->width());
    ASSERT_TRUE(spinUntil([&] { return window.isExposed(); }));
    test::saveViewShot(window, QStringLiteral("watch-landscape-phone"));

    // One player: the start card over the whole strip, no selector.
    open(layoutTitle(false), QSize(851, 393), AppUiMode::Mobile);
    ASSERT_TRUE(spinUntil([&] { return shown("watch-continue-header-card"); }));
    EXPECT_FALSE(shown(QStringLiteral("watch-compact-player-block")));
    EXPECT_EQ(item(QStringLiteral("watch-continue-header-card"))->width(),
              item(QStringLiteral("watch-player-header"))->width());
    EXPECT_EQ(text(QStringLiteral("watch-continue-header-line")), "С 1 серии");
    // The keyboard starts from the first episode as the tap does.
    QQuickItem* loneCard = item(QStringLiteral("watch-continue-header-card"));
    loneCard->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_TRUE(loneCard->hasActiveFocus()) << "the card takes the keyboard";
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QGuiApplication::sendEvent(&window, &enter);
    ASSERT_TRUE(spinUntil([&] { return state->episodeSelected() && state->currentEpisodeIndex() == 0; }));
    // The voice-over player chosen with one player offered: no header at all.
    state->setChosenPlayer(QStringLiteral("voice"));
    ASSERT_TRUE(spinUntil([&] { return !shown("watch-player-header"); }));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(WatchLayoutsViewTest, TwoPanesWithTheVoiceOverPlayerChosen) {
    open(layoutTitle(true), QSize(1280, 800), AppUiMode::Desktop);
    ASSERT_EQ(state->layoutName(), "wide");
    ASSERT_TRUE(spinUntil([&] { return shown("watch-pane-continue-card") && shown("watch-pane-player-block"); }));
    QQuickItem* block = item(QStringLiteral("watch-pane-player-block"));
    QQuickItem* continueCard = item(QStringLiteral("watch-pane-continue-card"));
    EXPECT_EQ(findItem(continueCard, "watch-continue-title")->property("text").toString(), "Начать просмотр");
    EXPECT_EQ(findItem(continueCard, "watch-continue-line")->property("text").toString(), "Начать с 1 серии");
    EXPECT_FALSE(shown(QStringLiteral("watch-continue-area")));
    EXPECT_LT(block->x(), continueCard->x()) << "the selector over the player, the card over the list";

    state->onPlayerPicked(state->playerOptions().last());
    ASSERT_TRUE(spinUntil([&] { return state->isVoicePlayerChosen() && shown("watch-voice-over-panel"); }));
    EXPECT_FALSE(shown(QStringLiteral("watch-pane-continue-card")));
    EXPECT_FALSE(shown(QStringLiteral("episodes-list-panel")));
    EXPECT_TRUE(shown(QStringLiteral("watch-empty-selection"))) << "the player's pane keeps its place";
    QQuickItem* voice = item(QStringLiteral("watch-voice-over-panel"));
    QQuickItem* empty = item(QStringLiteral("watch-empty-selection"));
    const double body = 1280 - 2 * 12;
    EXPECT_NEAR(empty->width(), body * 3 / 5, 1) << "3:2 on a roomy screen";
    EXPECT_GT(voice->x(), empty->width());
    EXPECT_FALSE(voice->property("compact").toBool());
    EXPECT_NEAR(empty->y(), block->height() + 12, 1);
    ASSERT_TRUE(spinUntil([&] { return window.isExposed(); }));
    test::saveViewShot(window, QStringLiteral("watch-two-pane-voice"));

    // An episode opened: the player stands in the left pane, still beside the panel.
    state->onEpisodeTappedInList(1);
    ASSERT_TRUE(spinUntil([&] { return shown("watch-player-card"); }));
    EXPECT_FALSE(shown(QStringLiteral("watch-empty-selection")));
    EXPECT_TRUE(shown(QStringLiteral("watch-voice-over-panel")));
    QQuickItem* card = item(QStringLiteral("watch-player-card"));
    EXPECT_NEAR(card->y(), empty->y(), 1);
    EXPECT_NEAR(card->height(), empty->height(), 1) << "the player fills the rest of its pane";
    // The picture reaches the card's corners: it is cut round with them, under the border.
    QQuickItem* area = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        area = findItem(card, QStringLiteral("watch-player-area-v%1").arg(card->property("shownRevision").toInt()));
        return area != nullptr;
    }));
    EXPECT_EQ(test::roundClipRadius(area, card), card->property("radius").toDouble());

    // The internal player picked, from the voice-over player or again: its
    // place waits for an episode once more, with the continue card, and the
    // player is kept behind it for the next start.
    auto controller = std::make_shared<test::FakeVideoController>();
    controller->publishNow(test::FakeVideoController::readyValue(std::chrono::minutes(24)));
    state->mutableFields().controller = controller;
    for (const char* pick : {"from the voice-over player", "the chosen one again"}) {
        SCOPED_TRACE(pick);
        state->onPlayerPicked(state->playerOptions().first());
        ASSERT_TRUE(spinUntil([&] { return shown("watch-empty-selection"); }));
        EXPECT_FALSE(shown(QStringLiteral("watch-player-card")));
        EXPECT_TRUE(shown(QStringLiteral("watch-pane-continue-card")));
        EXPECT_EQ(state->fields().controller, controller);
        test::saveViewShot(window, QStringLiteral("watch-two-pane-internal-again"));
        state->onEpisodeTappedInList(1);
        ASSERT_TRUE(spinUntil([&] { return shown("watch-player-card"); }));
        EXPECT_FALSE(shown(QStringLiteral("watch-empty-selection")));
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(WatchLayoutsViewTest, CompactBoxStacksTheContinueAreaThePlayerAndTheList) {
    open(layoutTitle(false), QSize(320, 600), AppUiMode::Desktop);
    ASSERT_EQ(state->layoutName(), "compact");
    rememberFifthEpisode();
    ASSERT_TRUE(spinUntil([&] { return shown("watch-continue-card"); }));
    EXPECT_EQ(text(QStringLiteral("watch-continue-line")), "Вы на: 5 серия (12:05)");
    QQuickItem* area = item(QStringLiteral("watch-continue-area"));
    EXPECT_EQ(area->y(), 0);
    QQuickItem* list = item(QStringLiteral("episodes-list-panel"));
    EXPECT_GT(list->mapToItem(tab.get(), QPointF()).y(), area->height());

    state->onEpisodeTappedInList(4);
    ASSERT_TRUE(spinUntil([&] { return shown("watch-player-card"); }));
    QQuickItem* card = item(QStringLiteral("watch-player-card"));
    EXPECT_EQ(card->height(), 220) << "600 × 0.38 = 228, clamped";
    EXPECT_FALSE(shown(QStringLiteral("watch-continue-area"))) << "one player and an episode open";
    EXPECT_EQ(card->y(), 0);
    EXPECT_GE(list->mapToItem(tab.get(), QPointF()).y(), card->mapToItem(tab.get(), QPointF()).y() + 220);
    ASSERT_TRUE(spinUntil([&] { return window.isExposed(); }));
    test::saveViewShot(window, QStringLiteral("watch-compact"));

    // The list's drags reach the tracker only in this arrangement.
    QMetaObject::invokeMethod(list, "scrollNotification", Q_ARG(QString, "update"), Q_ARG(bool, true),
                              Q_ARG(bool, false));
    EXPECT_TRUE(state->listScrollActive());
    QMetaObject::invokeMethod(list, "scrollNotification", Q_ARG(QString, "end"), Q_ARG(bool, false),
                              Q_ARG(bool, false));
    EXPECT_FALSE(state->listScrollActive());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(WatchLayoutsViewTest, PhonePortraitStacksTheCardOverTheSelectorUntilAnEpisodeOpens) {
    open(layoutTitle(true), QSize(390, 844), AppUiMode::Mobile);
    ASSERT_EQ(state->layoutName(), "portrait");
    ASSERT_TRUE(spinUntil([&] { return shown("watch-continue-card") && shown("watch-player-block"); }));
    QQuickItem* continueCard = item(QStringLiteral("watch-continue-card"));
    QQuickItem* block = item(QStringLiteral("watch-player-block"));
    EXPECT_GE(continueCard->height(), 70);
    EXPECT_GE(block->height(), 54);
    EXPECT_EQ(block->y(), continueCard->height() + 6) << "stacked, 6 apart";
    EXPECT_EQ(block->width(), continueCard->width());
    test::saveViewShot(window, QStringLiteral("watch-phone-continue"));

    state->onEpisodeTappedInList(0);
    ASSERT_TRUE(spinUntil([&] { return shown("watch-player-card") && !shown("watch-continue-card"); }));
    EXPECT_TRUE(shown(QStringLiteral("watch-player-block"))) << "the selector alone under the player";
    EXPECT_EQ(item(QStringLiteral("watch-continue-area"))->y(), 220 + 8);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The empty-selection panel alone in a space: its form, and a picture as high
// as the form says even where its share of the width is narrower.
TEST_F(WatchLayoutsViewTest, EmptySelectionPictureIsAsHighAsItsForm) {
    window.resize(QSize(900, 700));
    window.show();
    const struct {
        QSizeF space;
        bool forced;
        bool horizontal;
        double pictureHeight;
    } rows[] = {
        {{600, 300}, false, true, 276},   // 300 − 2 × 12, beside a share of 172.8
        {{433, 297}, true, true, 273},    // the landscape phone's pane, forced
        {{300, 600}, false, false, 230},
        {{800, 200}, false, true, 200},   // the floor
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(row.space.width()).arg(row.space.height()).toStdString());
        QQmlComponent component(&loader.engine(),
                                QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Watch/WatchEmptySelection.qml")));
        std::unique_ptr<QQuickItem> panel(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{QStringLiteral("forceHorizontal"), row.forced}})));
        ASSERT_TRUE(panel) << component.errorString().toStdString();
        panel->setParentItem(window.contentItem());
        panel->setPosition(QPointF(20, 20));
        panel->setSize(row.space);
        ASSERT_EQ(panel->property("horizontal").toBool(), row.horizontal);
        QQuickItem* form = findItem(panel.get(), row.horizontal ? "watch-empty-selection-horizontal"
                                                                : "watch-empty-selection-vertical");
        ASSERT_TRUE(form);
        QQuickItem* picture = findItem(form, "watch-empty-selection-picture");
        ASSERT_TRUE(picture);
        EXPECT_DOUBLE_EQ(picture->height(), row.pictureHeight);
        const double margin = row.space.width() >= 700 ? 16 : 12;
        if (row.horizontal) {
            // Inside its 3 parts of the width, at the bottom.
            const QPointF at = picture->mapToItem(panel.get(), QPointF(0, 0));
            EXPECT_LE(at.x() + picture->width(), margin + (row.space.width() - 3 * margin) * 0.3 + 0.5);
            EXPECT_NEAR(at.y() + picture->height(), row.space.height() - margin, 0.5);
        }
        QQuickItem* shadow = findItem(panel.get(), "watch-empty-selection-shadow");
        ASSERT_TRUE(shadow) << "the card's soft shadow";
        EXPECT_FALSE(panel->clip()) << "a clipping card would cut its own shadow";
        if (row.space == QSizeF(600, 300)) {
            ASSERT_TRUE(spinUntil([&] { return window.isExposed(); }));
            test::saveViewShot(window, QStringLiteral("watch-empty-selection-horizontal"));
        }
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

}  // namespace
}  // namespace quorvinel::watch
