// The playback operations' keys typed into the player card's focused stack
// (QTest key clicks through the window), each reaching its action, on a fake
// controller and the fake clock; the empty-selection panel in its two forms.
#include "core/app_language.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "shell/watch/anime_watch_tab_state.h"
#include "shell/watch/watch_test_titles.h"
#include "support/fake_clock.h"
#include "support/fake_video_controller.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickItem>
#include <QPointer>
#include <QQuickWindow>
#include <QTest>

#include <functional>
#include <memory>

namespace quorvinel::watch {
namespace {

using namespace std::chrono_literals;
using test::FakeVideoController;
using test::findItem;
using test::spinUntil;
using Op = FakeVideoController::Op;

class PlayerKeysViewTest : public ::testing::Test {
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
        AnimeWatchTabHooks::resetForTesting();
        setAppLanguageSource({});
        resetServicesForTesting();
        PreferencesStore::resetInstanceForTesting();
    }

    test::TempAppData appData;
    test::QmlTestLoader loader;
    QQuickWindow window;
};

TEST_F(PlayerKeysViewTest, EachOperationKeyReachesItsAction) {
    test::FakeClock clock;
    window.resize(QSize(960, 540));
    window.show();
    AnimeWatchTabState owner;
    owner.setAnime(test_titles::plainTitle(3));
    auto controller = std::make_shared<FakeVideoController>();
    player::PlayerValue value = FakeVideoController::readyValue(std::chrono::minutes(24));
    value.position = std::chrono::seconds(100);
    value.isPlaying = true;
    controller->publishNow(value);
    owner.mutableFields().controller = controller;
    owner._applyEpisodeSelection(owner.anime().episodes()[1], 1, 2);
    QList<int> switched;
    AnimeWatchTabHooks::instance().runEpisodeSwitch = [&](AnimeWatchTabState&, int index, std::optional<int>,
                                                          bool) -> Task<void> {
        switched << index;
        co_return;
    };
    int pages = 0;
    AnimeWatchTabHooks::instance().openFullscreenPage = [&](AnimeWatchTabState& tab, bool) {
        ++pages;
        tab._onFullscreenPlayerClosed();
    };
    QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Watch/WatchPlayerCard.qml")));
    std::unique_ptr<QQuickItem> card(qobject_cast<QQuickItem*>(
        component.createWithInitialProperties({{QStringLiteral("tabState"), QVariant::fromValue(&owner)}})));
    ASSERT_TRUE(card) << component.errorString().toStdString();
    card->setParentItem(window.contentItem());
    card->setSize(QSizeF(960, 540));
    // The stack is made afresh with the player area on each view revision.
    QPointer<QQuickItem> stack;
    const auto focusStack = [&] {
        return spinUntil([&] {
            stack = findItem(card.get(), "Quorvinel internal player keyboard");
            if (!stack) return false;
            stack->forceActiveFocus();
            return stack->hasActiveFocus();
        });
    };
    ASSERT_TRUE(focusStack());
    ASSERT_TRUE(spinUntil([&] { return window.isExposed(); }));
    const auto settle = [&] {
        for (int i = 0; i < 100; ++i) clock.advance(1ms);
        test::spinFor(2ms);
    };

    struct Row {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::function<bool()> happened;
    };
    const Row rows[] = {
        {"K pauses", Qt::Key_K, {}, [&] { return controller->count(Op::Pause) == 1; }},
        {"M mutes", Qt::Key_M, {}, [&] { return owner.fields().volume == 0.0; }},
        {"M again unmutes", Qt::Key_M, {}, [&] { return owner.fields().volume == 1.0; }},
        {"Down lowers", Qt::Key_Down, {}, [&] { return std::abs(owner.fields().volume - 0.95) < 1e-9; }},
        {"Up raises", Qt::Key_Up, {}, [&] { return owner.fields().volume == 1.0; }},
        {"Shift+. speeds up", Qt::Key_Greater, Qt::ShiftModifier,
         [&] { return std::abs(owner.fields().playbackRate - 1.05) < 1e-9; }},
        {"Shift+, slows down", Qt::Key_Less, Qt::ShiftModifier, [&] { return owner.fields().playbackRate == 1.0; }},
        {"Shift+N next", Qt::Key_N, Qt::ShiftModifier, [&] { return switched == QList<int>{2}; }},
        {"Shift+P previous", Qt::Key_P, Qt::ShiftModifier, [&] { return switched == (QList<int>{2, 0}); }},
        {"Ctrl+Right next", Qt::Key_Right, Qt::ControlModifier, [&] { return switched == (QList<int>{2, 0, 2}); }},
        {"Ctrl+Left previous", Qt::Key_Left, Qt::ControlModifier,
         [&] { return switched == (QList<int>{2, 0, 2, 0}); }},
        {"F full screen", Qt::Key_F, {}, [&] { return pages == 1; }},
        {"Right +10 s", Qt::Key_Right, {},
         [&] { return controller->count(Op::SeekTo) == 1 && controller->commandsOf(Op::SeekTo)[0].argument == 110'000'000LL; }},
        {"5 to half", Qt::Key_5, {},
         [&] { return controller->count(Op::SeekTo) == 2 && controller->commandsOf(Op::SeekTo)[1].argument == 720'000'000LL; }},
        {"Home to the start", Qt::Key_Home, {},
         [&] { return controller->count(Op::SeekTo) == 3 && controller->commandsOf(Op::SeekTo)[2].argument == 0LL; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(focusStack());
        QTest::keyClick(&window, row.key, row.modifiers);
        settle();
        EXPECT_TRUE(spinUntil([&] {
            clock.advance(1ms);
            return row.happened();
        }));
    }
    card.reset();
    owner.mutableFields().controller.reset();
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

TEST_F(PlayerKeysViewTest, TheEmptySelectionPanelStandsInThePlayersPlaceUntilAnEpisodeOpens) {
    window.setColor(QColor(0x0B, 0x0E, 0x14));
    QQmlComponent panelComponent(&loader.engine(),
                                 QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Watch/WatchEmptySelection.qml")));
    ASSERT_TRUE(panelComponent.isReady()) << panelComponent.errorString().toStdString();
    window.resize(QSize(640, 640));
    window.show();
    std::unique_ptr<QQuickItem> panel(qobject_cast<QQuickItem*>(panelComponent.create()));
    ASSERT_TRUE(panel);
    panel->setParentItem(window.contentItem());
    const struct {
        QSizeF size;
        bool horizontal;
        double picture;
    } forms[] = {{{600, 300}, true, 276}, {{300, 600}, false, 230}};
    for (const auto& form : forms) {
        SCOPED_TRACE(form.size.width());
        panel->setSize(form.size);
        const QVariantMap shown = panel->property("form").toMap();
        EXPECT_EQ(shown.value("horizontal").toBool(), form.horizontal);
        EXPECT_EQ(shown.value("pictureHeight").toDouble(), form.picture);
        EXPECT_EQ(findItem(panel.get(), "watch-empty-selection-horizontal")->isVisible(), form.horizontal);
        EXPECT_EQ(findItem(panel.get(), "watch-empty-selection-vertical")->isVisible(), !form.horizontal);
    }
    panel.reset();

    // The wide tab: the panel until a row opens an episode, then the player card.
    window.resize(QSize(1280, 800));
    QQmlComponent tabComponent(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Watch/AnimeWatchTab.qml")));
    std::unique_ptr<QQuickItem> tabView(qobject_cast<QQuickItem*>(tabComponent.createWithInitialProperties(
        {{QStringLiteral("anime"), QVariant::fromValue(test_titles::plainTitle(6))}})));
    ASSERT_TRUE(tabView) << tabComponent.errorString().toStdString();
    tabView->setParentItem(window.contentItem());
    tabView->setSize(QSizeF(1280, 800));
    auto* state = tabView->property("tabState").value<AnimeWatchTabState*>();
    ASSERT_TRUE(state);
    ASSERT_TRUE(spinUntil([&] { return state->initialStateLoaded(); }));
    ASSERT_EQ(state->layoutName(), "wide");
    const auto shown = [&](const char* name) {
        QQuickItem* found = findItem(tabView.get(), QString::fromLatin1(name));
        return found && found->isVisible();
    };
    ASSERT_TRUE(spinUntil([&] { return shown("watch-empty-selection"); }));
    EXPECT_FALSE(shown("watch-player-card"));
    EXPECT_TRUE(shown("watch-empty-selection-vertical")) << "the player's whole column";
    ASSERT_TRUE(spinUntil([&] { return window.isExposed(); }));
    test::saveViewShot(window, QStringLiteral("watch-empty-selection"));
    AnimeWatchTabHooks::instance().openEpisode = [](AnimeWatchTabState&, int, std::optional<int>, bool) {};
    state->onEpisodeTappedInList(1);
    ASSERT_TRUE(spinUntil([&] { return shown("watch-player-card"); }));
    EXPECT_FALSE(shown("watch-empty-selection"));
    tabView.reset();
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel::watch
