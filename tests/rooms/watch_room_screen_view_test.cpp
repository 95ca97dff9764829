// The room screen's view: its opening states and the wide and the tall
// layout, with one Kodik view kept across them.

#include "core/session/in_memory_secure_store.h"
#include "core/settings/app_theme_controller.h"
#include "core/ui/app_text_scale.h"
#include "core/users/user_account.h"
#include "rooms/screen/watch_room_screen_state.h"
#include "support/fresh_services.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/fake_video_controller.h"
#include "support/mouse_clicks.h"
#include "support/view_shot.h"

#include <QColor>
#include <QFont>
#include <QQmlComponent>
#include <QFont>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace quorvinel {
namespace {

using test::findItem;
using test::runTask;

bool shown(QQuickItem* item) { return item && item->isVisible(); }

// The room screen shown in a window, the hooks that would reach past the
// room silenced.
struct ShownRoomScreen {
    explicit ShownRoomScreen(const char* roomId, const QVariantMap& extra = {}) {
        test::useSoftwareRendering();
        window.resize(1280, 720);
        window.show();
        QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Rooms/WatchRoomScreen.qml")));
        QVariantMap properties{{"roomId", roomId}, {"joinOnStart", false}, {"displaySize", QSizeF(2560, 1440)}};
        properties.insert(extra);
        screen.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties)));
        if (!screen) {
            ADD_FAILURE() << component.errorString().toStdString();
            return;
        }
        screen->setParentItem(window.contentItem());
        screen->setSize({1280, 720});
        state = screen->findChild<WatchRoomScreenState*>(QStringLiteral("watch-room-screen-state"));
        if (!state) return;
        state->hooks().bringPlayerToRoom = [](const WatchRoom&) {};
        state->hooks().loadTitleRecord = [](const WatchRoom&) {};
        state->hooks().prefetchVoiceOptions = [](const WatchRoom&) {};
        state->hooks().refreshDecorations = [] { return Task<void>::ready(); };
    }

    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> screen;
    WatchRoomScreenState* state = nullptr;
};

TEST(WatchRoomScreenViewTest, LoadingThenTheRoomWideAndTall) {
    auto keyring = std::make_shared<InMemorySecureStore>();
    test::resetServicesWithKeyring(keyring);
    ASSERT_TRUE(runTask(UserSession::instance().save(
        UserAccount::fromJson(Json{{"user_id", 1}, {"name", "demo"}, {"hash", "h1"}}))));
    ShownRoomScreen view("702", {{"systemTextScale", 1.6}});
    ASSERT_TRUE(view.screen);
    std::unique_ptr<QQuickItem>& screen = view.screen;
    QQuickWindow& window = view.window;
    EXPECT_DOUBLE_EQ(screen->property("textScale").toDouble(), 1.0);
    {
        // The window's text scale is capped for the whole room as well.
        auto* cap = qobject_cast<AppTextScale*>(qmlAttachedPropertiesObject<AppTextScale>(screen.get(), false));
        ASSERT_NE(cap, nullptr);
        EXPECT_DOUBLE_EQ(cap->maximum(), 1.0);
    }
    WatchRoomScreenState* state = view.state;
    ASSERT_TRUE(state);

    Completer<WatchRoomStateReply> join;
    state->hooks().joinWatchRoom = [&](QString, qint64) { return join.task(); };
    Completer<WatchRoomStateReply> poll;
    state->hooks().getWatchRoomState = [&](qint64, QString, qint64) { return poll.task(); };
    state->hooks().leaveWatchRoom = [](QString, qint64) { return Task<void>::ready(); };
    state->setInitialRoom(WatchRoom::fromJson(Json::parse(R"({"room_id":"702","title":"Ранняя запись"})")));
    state->start();
    EXPECT_TRUE(shown(findItem(screen.get(), "watch-room-loading"))) << "the caller's record waits for the join";
    EXPECT_FALSE(shown(findItem(screen.get(), "watch-room-layout")));

    WatchRoomStateReply reply;
    reply.room = WatchRoom::fromJson(Json::parse(R"({"room_id":"702","title":"Песня с озвучкой","anime_title":"Песня ледяного моста","creator_id":2,
        "player_type":"voice","members":[{"user_id":2,"name":"newnick"},{"user_id":1,"name":"demo"}]})"));
    WatchRoomMessage status;
    status.id = 4;
    status.isSystem = true;
    status.text = QStringLiteral("demo присоединился к комнате");
    reply.messages = {status};
    join.complete(reply);
    ASSERT_TRUE(test::spinUntil([&] { return !state->loading(); }));
    QQuickItem* layout = findItem(screen.get(), "watch-room-layout");
    ASSERT_TRUE(shown(layout));
    EXPECT_TRUE(layout->property("wide").toBool());
    QQuickItem* kodik = findItem(screen.get(), "watch-room-kodik-view");
    ASSERT_TRUE(shown(kodik));
    QQuickItem* chat = findItem(screen.get(), "watch-room-chat-column");
    ASSERT_TRUE(shown(chat));
    EXPECT_NEAR(chat->width(), 358.4, 1e-9);
    EXPECT_EQ(findItem(screen.get(), "watch-room-status-line")->property("text").toString(), status.text);
    test::spinUntil([] { return false; }, std::chrono::milliseconds(100));
    test::saveViewShot(window, QStringLiteral("watch_room_screen_wide"));

    // The room's confirmations keep their white words on the dark panel in
    // the light app theme too.
    const bool wasDark = AppThemeController::instance().isDark();
    AppThemeController::instance().setDark(false);
    for (const char* name : {"watch-room-leave-dialog", "watch-room-close-dialog", "watch-room-microphone-dialog"}) {
        auto* dialog = screen->findChild<QObject*>(QString::fromLatin1(name));
        ASSERT_TRUE(dialog) << name;
        auto* title = dialog->property("header").value<QQuickItem*>();
        ASSERT_TRUE(title) << name;
        EXPECT_EQ(title->property("color").value<QColor>(), WatchRoomDarkTheme::text()) << name;
        auto* content = dialog->property("contentItem").value<QQuickItem*>();
        ASSERT_TRUE(content) << name;
        int words = 0;
        for (QQuickItem* item : content->childItems()) {
            if (!item->property("wrapMode").isValid()) continue;
            ++words;
            EXPECT_EQ(item->property("color").value<QColor>(), WatchRoomDarkTheme::text()) << name;
        }
        EXPECT_EQ(words, 1) << name;
        // "Отмена" is the plain text button, the answer that acts the filled
        // one: the two never look alike.
        auto* footer = dialog->property("footer").value<QQuickItem*>();
        ASSERT_TRUE(footer) << name;
        QList<QQuickItem*> buttons;
        for (QQuickItem* item : footer->findChildren<QQuickItem*>()) {
            if (item->property("flat").isValid() && item->property("text").isValid()) buttons << item;
        }
        ASSERT_EQ(buttons.size(), 2) << name;
        std::sort(buttons.begin(), buttons.end(), [](QQuickItem* a, QQuickItem* b) { return a->x() < b->x(); });
        EXPECT_EQ(buttons[0]->property("text").toString(), "Отмена") << name;
        EXPECT_TRUE(buttons[0]->property("flat").toBool()) << name;
        EXPECT_FALSE(buttons[1]->property("flat").toBool()) << name;
        const auto ground = [](QQuickItem* button) {
            auto* background = button->property("background").value<QQuickItem*>();
            return background ? background->property("color").value<QColor>() : QColor();
        };
        EXPECT_EQ(ground(buttons[0]).alpha(), 0) << name << ": no ground under the text button";
        EXPECT_EQ(ground(buttons[1]), WatchRoomDarkTheme::accent()) << name << ": the room's accent, not the app's";
    }
    AppThemeController::instance().setDark(wasDark);

    window.resize(480, 900);
    screen->setSize({480, 900});
    EXPECT_FALSE(layout->property("wide").toBool());
    EXPECT_EQ(findItem(screen.get(), "watch-room-kodik-view"), kodik) << "the page is kept, never made again";
    EXPECT_DOUBLE_EQ(kodik->height(), 900 * 0.48);
    EXPECT_DOUBLE_EQ(chat->y(), 900 * 0.48);
    state->setKeyboardOpen(true);
    EXPECT_DOUBLE_EQ(kodik->height(), 210);
    state->setKeyboardOpen(false);
    test::spinUntil([] { return false; }, std::chrono::milliseconds(100));
    test::saveViewShot(window, QStringLiteral("watch_room_screen_tall"));

    // A closed room shows the reason and a retry instead of the room.
    WatchRoomStateReply closed = reply;
    closed.room.version = 2;
    closed.room.closedAt = QDateTime::currentDateTime();
    state->applyRoomState(closed);
    EXPECT_FALSE(shown(layout));
    QQuickItem* error = findItem(screen.get(), "watch-room-error");
    ASSERT_TRUE(shown(error));
    QQuickItem* message = findItem(error, "centered-retry-message");
    ASSERT_TRUE(message) << "the shared retry panel";
    EXPECT_EQ(message->property("text").toString(), "Комната закрыта");
    EXPECT_DOUBLE_EQ(findItem(error, "centered-retry-icon")->property("size").toDouble(), 48);
    EXPECT_TRUE(shown(findItem(error, "centered-retry-button")));
    EXPECT_TRUE(shown(findItem(error, "centered-retry-button-icon")));
    // The room's own error view: the error glyph, and the retry's refresh glyph.
    for (const auto& [name, glyph] : {std::pair{"centered-retry-icon", "error_outline"},
                                      std::pair{"centered-retry-button-icon", "refresh"}}) {
        QQuickItem* icon = findItem(error, name);
        ASSERT_TRUE(shown(icon)) << name;
        EXPECT_EQ(icon->property("name").toString(), glyph) << name;
    }
    // Without the room's bar the page still offers its way back.
    QQuickItem* back = findItem(screen.get(), "watch-room-error-back");
    ASSERT_TRUE(shown(back));
    test::spinUntil([] { return false; }, std::chrono::milliseconds(100));
    test::saveViewShot(window, QStringLiteral("watch_room_screen_closed"));
    int closedCount = 0;
    QObject::connect(state, &WatchRoomScreenState::closeRequested, [&] { ++closedCount; });
    ASSERT_TRUE(test::click(window, back));
    EXPECT_TRUE(test::spinUntil([&] { return closedCount == 1; })) << "the back arrow leaves the room";
    EXPECT_EQ(view.loader.warnings().join(u'\n'), QString());
    screen.reset();
    resetServicesForTesting();
}

// Whatever makes the room leave the composer (a tap on the video, the end of a
// dictation) takes the field's keyboard focus too, not only the room's record of it.
TEST(WatchRoomScreenViewTest, LeavingTheComposerTakesItsFocus) {
    auto keyring = std::make_shared<InMemorySecureStore>();
    test::resetServicesWithKeyring(keyring);
    ASSERT_TRUE(runTask(UserSession::instance().save(
        UserAccount::fromJson(Json{{"user_id", 1}, {"name", "demo"}, {"hash", "h1"}}))));
    ShownRoomScreen view("703");
    ASSERT_TRUE(view.screen);
    WatchRoomScreenState* state = view.state;
    ASSERT_TRUE(state);
    state->hooks().joinWatchRoom = [](QString, qint64) {
        WatchRoomStateReply reply;
        reply.room = WatchRoom::fromJson(Json::parse(R"({"room_id":"703","title":"Комната","creator_id":2,
            "player_type":"internal","members":[{"user_id":2,"name":"newnick"},{"user_id":1,"name":"demo"}]})"));
        return Task<WatchRoomStateReply>::fromValue(reply);
    };
    state->hooks().getWatchRoomState = [](qint64, QString, qint64) { return Completer<WatchRoomStateReply>().task(); };
    state->hooks().leaveWatchRoom = [](QString, qint64) { return Task<void>::ready(); };
    state->start();
    ASSERT_TRUE(test::spinUntil([&] { return !state->loading() && state->hasRoom(); }));
    view.window.requestActivate();
    QQuickItem* field = findItem(view.screen.get(), "watch-room-composer");
    ASSERT_TRUE(shown(field));

    struct Leave {
        const char* name;
        std::function<void()> act;
    };
    const Leave leaves[] = {
        {"a tap on the video", [&] { state->onPlayerSurfaceTap(); }},
        {"the room's controls revealed with the keyboard closed", [&] { state->revealControls(true); }},
    };
    for (const Leave& leave : leaves) {
        field->forceActiveFocus();
        ASSERT_TRUE(test::spinUntil([&] { return field->hasActiveFocus(); })) << leave.name;
        ASSERT_TRUE(state->composerFocused()) << leave.name;
        leave.act();
        EXPECT_FALSE(state->composerFocused()) << leave.name;
        EXPECT_FALSE(field->hasActiveFocus()) << leave.name << ": the field keeps the caret and the keys";
        // Back into the field: the room takes the composer as focused again.
        field->forceActiveFocus();
        EXPECT_TRUE(state->composerFocused()) << leave.name;
    }
    EXPECT_EQ(view.loader.warnings().join(u'\n'), QString());
    view.screen.reset();
    resetServicesForTesting();
}

TEST(WatchRoomScreenViewTest, TheControlBarOfAFollowerAndOfTheLeader) {
    auto keyring = std::make_shared<InMemorySecureStore>();
    test::resetServicesWithKeyring(keyring);
    const auto signIn = [](qint64 id) {
        return runTask(UserSession::instance().save(UserAccount::fromJson(
            Json{{"user_id", id}, {"name", "demo"}, {"hash", "h" + std::to_string(id)}})));
    };
    ASSERT_TRUE(signIn(1));
    ShownRoomScreen view("703");
    ASSERT_TRUE(view.screen);
    std::unique_ptr<QQuickItem>& screen = view.screen;
    QQuickWindow& window = view.window;
    WatchRoomScreenState* state = view.state;
    ASSERT_TRUE(state);

    // A live voice room (no duration) that user 2 leads, seen by user 1.
    WatchRoomStateReply reply;
    reply.room = WatchRoom::fromJson(Json::parse(R"({"room_id":"703","title":"Вечер","creator_id":2,
        "player_type":"voice","is_playing":false,"position":3725.4,"speed":1.5,"version":1,
        "members":[{"user_id":2,"name":"newnick"},{"user_id":1,"name":"demo"}]})"));
    state->hooks().joinWatchRoom = [&](QString, qint64) { return Task<WatchRoomStateReply>::fromValue(reply); };
    Completer<WatchRoomStateReply> poll;
    state->hooks().getWatchRoomState = [&](qint64, QString, qint64) { return poll.task(); };
    state->hooks().leaveWatchRoom = [](QString, qint64) { return Task<void>::ready(); };
    state->kodikSpeed = 1.5;  // the page's player runs at the leader's speed
    state->start();
    ASSERT_TRUE(test::spinUntil([&] { return !state->loading() && state->hasRoom(); }));
    QQuickItem* bar = findItem(screen.get(), "watch-room-control-bar");
    ASSERT_TRUE(shown(bar));
    const auto text = [&](const char* name) { return findItem(bar, name)->property("text").toString(); };
    const auto enabled = [&](const char* name) { return findItem(bar, name)->isEnabled(); };
    EXPECT_EQ(text("watch-room-position"), "1:02:05");
    EXPECT_EQ(text("watch-room-duration"), "ЭФИР");
    EXPECT_EQ(text("watch-room-speed-pill"), "1.50×");
    EXPECT_FALSE(enabled("watch-room-play-button"));
    EXPECT_FALSE(enabled("watch-room-seek"));
    EXPECT_FALSE(enabled("watch-room-speed-pill"));
    EXPECT_TRUE(enabled("watch-room-chat-toggle"));
    EXPECT_TRUE(shown(findItem(bar, "watch-room-volume")));
    // The bar's buttons are the app's icons: play while paused, the volume,
    // the fill switch, and the follower's leave.
    for (const auto& [icon, glyph] : {std::pair{"watch-room-play-button-icon", "play_arrow"},
                                      std::pair{"watch-room-mute-icon", "volume_up"},
                                      std::pair{"watch-room-fill-icon", "aspect_ratio"},
                                      std::pair{"watch-room-bar-room-action-icon", "logout"}}) {
        QQuickItem* item = findItem(bar, icon);
        ASSERT_TRUE(item) << icon;
        EXPECT_EQ(item->property("text").toString(), glyph) << icon;
        EXPECT_EQ(item->property("font").value<QFont>().family(), "Material Icons") << icon;
    }
    test::spinUntil([] { return false; }, std::chrono::milliseconds(100));
    test::saveViewShot(window, QStringLiteral("watch_room_bar_follower_wide"));

    ASSERT_TRUE(signIn(2));
    WatchRoomStateReply led = reply;
    led.room.version = 2;
    led.room.duration = 1440;
    state->applyRoomState(led);
    EXPECT_EQ(text("watch-room-duration"), "24:00");
    EXPECT_TRUE(enabled("watch-room-play-button"));
    EXPECT_TRUE(enabled("watch-room-seek"));
    EXPECT_TRUE(enabled("watch-room-speed-pill"));
    EXPECT_EQ(findItem(bar, "watch-room-bar-room-action-icon")->property("text").toString(), "more_horiz");
    test::spinUntil([] { return false; }, std::chrono::milliseconds(100));
    test::saveViewShot(window, QStringLiteral("watch_room_bar_leader_wide"));
    EXPECT_EQ(view.loader.warnings().join(u'\n'), QString());
    screen.reset();
    resetServicesForTesting();
}

TEST(WatchRoomScreenViewTest, ThePlayerAreaOfAFollowerAndOfTheLeader) {
    auto keyring = std::make_shared<InMemorySecureStore>();
    test::resetServicesWithKeyring(keyring);
    const auto signIn = [](qint64 id) {
        return runTask(UserSession::instance().save(UserAccount::fromJson(
            Json{{"user_id", id}, {"name", "demo"}, {"hash", "h" + std::to_string(id)}})));
    };
    ASSERT_TRUE(signIn(1));
    ShownRoomScreen view("704");
    ASSERT_TRUE(view.screen);
    std::unique_ptr<QQuickItem>& screen = view.screen;
    QQuickWindow& window = view.window;
    WatchRoomScreenState* state = view.state;
    ASSERT_TRUE(state);
    state->hooks().reportAdHold = [](bool, bool, QString, double, double, double, qint64) {
        return Task<WatchRoomStateReply>::fromError(std::make_exception_ptr(std::runtime_error("offline")));
    };

    // A paused voice room on its third episode, led by user 2.
    WatchRoomStateReply reply;
    reply.room = WatchRoom::fromJson(Json::parse(R"({"room_id":"704","title":"Вечер","creator_id":2,
        "player_type":"voice","is_playing":false,"position":610,"duration":1440,"episode_index":2,
        "auto_next_enabled":false,"voice_translation_title":"Студия Стенд","quality_label":"720p","version":1,
        "members":[{"user_id":2,"name":"newnick"},{"user_id":1,"name":"demo"}]})"));
    state->hooks().joinWatchRoom = [&](QString, qint64) { return Task<WatchRoomStateReply>::fromValue(reply); };
    Completer<WatchRoomStateReply> poll;
    state->hooks().getWatchRoomState = [&](qint64, QString, qint64) { return poll.task(); };
    state->hooks().leaveWatchRoom = [](QString, qint64) { return Task<void>::ready(); };
    state->start();
    ASSERT_TRUE(test::spinUntil([&] { return !state->loading() && state->hasRoom(); }));
    QQuickItem* area = findItem(screen.get(), "watch-room-player-area");
    ASSERT_TRUE(shown(area));
    const auto item = [&](const char* name) { return findItem(area, name); };
    // The overlay chips and buttons show a label, other texts their text.
    const auto text = [&](const char* name) {
        const QVariant label = item(name)->property("label");
        return label.isValid() ? label.toString() : item(name)->property("text").toString();
    };

    // A follower: the chips, no leader's controls, and a re-sync when far off.
    EXPECT_TRUE(shown(item("watch-room-info-chips")));
    // They are the room's overlay chips, each with its icon glyph.
    struct Chip {
        const char* name;
        const char* type;
        const char* iconProperty;
        const char* icon;
    };
    for (const Chip& c : {Chip{"watch-room-episode-chip", "WatchRoomOverlayChip", "icon", "video_collection"},
                          Chip{"watch-room-voice-chip", "WatchRoomOverlayChip", "icon", "record_voice_over"},
                          Chip{"watch-room-kodik-quality-chip", "WatchRoomOverlayChip", "icon", "hd"},
                          Chip{"watch-room-restore-sync", "WatchRoomOverlayButton", "iconName", "sync"},
                          Chip{"watch-room-auto-next", "WatchRoomOverlayButton", "iconName", "last_page"}}) {
        QQuickItem* chip = item(c.name);
        ASSERT_TRUE(chip) << c.name;
        EXPECT_TRUE(QString::fromUtf8(chip->metaObject()->className()).startsWith(QLatin1String(c.type))) << c.name;
        EXPECT_EQ(chip->property(c.iconProperty).toString(), c.icon) << c.name;
    }
    EXPECT_EQ(text("watch-room-episode-chip"), "Серия 3");
    EXPECT_EQ(text("watch-room-voice-chip"), "Студия Стенд");
    EXPECT_EQ(text("watch-room-kodik-quality-chip"), "720p");
    EXPECT_FALSE(shown(item("watch-room-center-play")));
    EXPECT_FALSE(shown(item("watch-room-episode-bar")));
    EXPECT_FALSE(shown(item("watch-room-restore-sync")));
    state->showDrift(12, true);
    EXPECT_TRUE(shown(item("watch-room-restore-sync"))) << "12 s off the room";
    EXPECT_TRUE(shown(item("watch-room-player-surface")));
    test::spinUntil([] { return false; }, std::chrono::milliseconds(100));
    test::saveViewShot(window, QStringLiteral("watch_room_area_follower_wide"));

    // The leader: the centre button and the episode bar, no chips; with the
    // chat hidden the banner, the dictation button and the bubbles.
    ASSERT_TRUE(signIn(2));
    WatchRoomStateReply led = reply;
    led.room.version = 2;
    led.room.canControl = true;
    state->applyRoomState(led);
    EXPECT_FALSE(shown(item("watch-room-info-chips")));
    QQuickItem* center = item("watch-room-center-play");
    ASSERT_TRUE(shown(center));
    EXPECT_DOUBLE_EQ(center->width(), 92);
    EXPECT_TRUE(center->isEnabled());
    {
        // The icon font's play glyph, 48 across, not a text character.
        QQuickItem* icon = findItem(center, "watch-room-center-play-icon");
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->property("name").toString(), center->property("playing").toBool() ? "pause" : "play_arrow");
        EXPECT_DOUBLE_EQ(icon->property("size").toDouble(), 48);
    }
    EXPECT_TRUE(shown(item("watch-room-episode-bar")));
    EXPECT_EQ(text("watch-room-episode-label"), "Серия 3");
    EXPECT_EQ(text("watch-room-auto-next"), "Авто-серия выкл.");
    EXPECT_TRUE(item("watch-room-previous-episode")->isEnabled());
    {
        // The list marks the room's episode, and only it, with the icon
        // font's check glyph.
        QMetaObject::invokeMethod(state, "episodeListRequested");
        QList<QQuickItem*> marks;
        const std::function<void(QQuickItem*)> collect = [&](QQuickItem* at) {
            if (at->objectName() == u"watch-room-episode-current-mark" && at->isVisible()) marks << at;
            for (QQuickItem* child : at->childItems()) collect(child);
        };
        ASSERT_TRUE(test::spinUntil([&] {
            marks.clear();
            collect(window.contentItem());
            return !marks.isEmpty();
        }));
        ASSERT_EQ(marks.size(), 1);
        EXPECT_EQ(marks[0]->property("name").toString(), QStringLiteral("check"));
        EXPECT_EQ(marks[0]->property("font").value<QFont>().family(), QStringLiteral("Material Icons"));
        QObject* popup = screen->findChild<QObject*>(QStringLiteral("watch-room-episode-list"));
        ASSERT_TRUE(popup);
        QMetaObject::invokeMethod(popup, "close");
    }
    EXPECT_FALSE(shown(item("watch-room-ready-banner")));
    state->toggleChat();
    EXPECT_FALSE(state->chatVisible());
    QQuickItem* banner = item("watch-room-ready-banner");
    ASSERT_TRUE(shown(banner));
    EXPECT_EQ(findItem(banner, "watch-room-ready-text")->property("text").toString(),
              "Комната готова к совместному просмотру");
    EXPECT_DOUBLE_EQ(area->height() - (banner->y() + banner->height()), 86) << "above the wide layout's bar";
    {
        // A round microphone button, drawn by the app's microphone icon.
        QQuickItem* mic = item("watch-room-hidden-chat-dictation");
        ASSERT_TRUE(shown(mic));
        EXPECT_TRUE(mic->isEnabled());
        EXPECT_EQ(mic->property("text").toString(), QString()) << "no text marks";
        QQuickItem* icon = findItem(mic, "watch-room-voice-button-icon");
        ASSERT_TRUE(icon);
        EXPECT_TRUE(QByteArray(icon->metaObject()->className()).contains("AnimatedMicIcon"));
        EXPECT_FALSE(icon->property("listening").toBool());
    }
    WatchRoomMessage said;
    said.id = 9;
    said.userId = 1;
    said.userName = QStringLiteral("demo");
    said.text = QStringLiteral("Начинаем!");
    state->showFloatingMessages({said});
    EXPECT_TRUE(shown(item("watch-room-chat-bubbles")));
    test::spinUntil([] { return false; }, std::chrono::milliseconds(100));
    test::saveViewShot(window, QStringLiteral("watch_room_area_leader_wide"));

    // An ad takes the clicks: only the player stays.
    state->startAdHold(QStringLiteral("ad_event"), false, *state->room());
    EXPECT_FALSE(shown(item("watch-room-center-play")));
    EXPECT_FALSE(shown(item("watch-room-episode-bar")));
    EXPECT_FALSE(shown(item("watch-room-ready-banner")));
    EXPECT_FALSE(shown(item("watch-room-chat-bubbles")));
    EXPECT_FALSE(shown(item("watch-room-control-bar")));
    EXPECT_FALSE(shown(item("watch-room-player-surface")));
    EXPECT_TRUE(findItem(area, "watch-room-kodik-view")->property("adClickThrough").toBool());
    EXPECT_EQ(view.loader.warnings().join(u'\n'), QString());
    screen.reset();
    resetServicesForTesting();
}

// The leader's play buttons of an internal room show dimmed and take no
// press until its player is initialised, and take it once it is.
TEST(WatchRoomScreenViewTest, TheLeadersPlayWaitsForTheInternalPlayer) {
    auto keyring = std::make_shared<InMemorySecureStore>();
    test::resetServicesWithKeyring(keyring);
    ASSERT_TRUE(runTask(UserSession::instance().save(
        UserAccount::fromJson(Json{{"user_id", 1}, {"name", "demo"}, {"hash", "h1"}}))));
    ShownRoomScreen view("705");
    ASSERT_TRUE(view.screen);
    std::unique_ptr<QQuickItem>& screen = view.screen;
    QQuickWindow& window = view.window;
    WatchRoomScreenState* state = view.state;
    ASSERT_TRUE(state);
    QStringList sent;
    state->hooks().controlWatchRoom = [&](QString action, QString, qint64, WatchRoomControlValues) {
        sent << action;
        return Task<WatchRoomStateReply>::fromError(std::make_exception_ptr(std::runtime_error("offline")));
    };
    WatchRoomStateReply reply;
    reply.room = WatchRoom::fromJson(Json::parse(R"({"room_id":"705","title":"Вечер","creator_id":1,
        "player_type":"internal","is_playing":false,"position":0,"version":1,
        "members":[{"user_id":1,"name":"demo"}]})"));
    state->hooks().joinWatchRoom = [&](QString, qint64) { return Task<WatchRoomStateReply>::fromValue(reply); };
    Completer<WatchRoomStateReply> poll;
    state->hooks().getWatchRoomState = [&](qint64, QString, qint64) { return poll.task(); };
    state->hooks().leaveWatchRoom = [](QString, qint64) { return Task<void>::ready(); };
    state->start();
    ASSERT_TRUE(test::spinUntil([&] { return !state->loading() && state->hasRoom(); }));
    QQuickItem* bar = findItem(screen.get(), "watch-room-control-bar");
    ASSERT_TRUE(shown(bar));
    QQuickItem* play = findItem(bar, "watch-room-play-button");
    QQuickItem* centre = findItem(screen.get(), "watch-room-center-play");
    ASSERT_TRUE(play && centre);
    const auto press = [&](QQuickItem* button) {
        test::click(window, button);
        test::spinUntil([] { return false; }, std::chrono::milliseconds(50));
    };

    // The quality menu's entries lead with a glyph of the icon font, the
    // automatic one its own; the bar's controls show a click cursor only
    // while they take a press.
    {
        QObject* menu = bar->findChild<QObject*>(QStringLiteral("watch-room-quality-menu"));
        ASSERT_TRUE(menu);
        QMetaObject::invokeMethod(menu, "open");
        QQuickItem* entry = nullptr;
        for (int i = 0; !entry && i < menu->property("count").toInt(); ++i) {
            QQuickItem* row = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, i));
            if (row && row->objectName() == u"watch-room-quality-entry-0") entry = row;
        }
        ASSERT_TRUE(entry) << "the menu holds its first entry";
        EXPECT_EQ(entry->property("text").toString(), "Авто");
        QQuickItem* glyph = findItem(entry, "watch-room-menu-item-icon");
        ASSERT_TRUE(glyph);
        EXPECT_TRUE(glyph->isVisible());
        EXPECT_EQ(glyph->property("name").toString(), "auto_awesome");
        QMetaObject::invokeMethod(menu, "close");
        const auto cursorOf = [](QQuickItem* control) {
            for (QObject* child : control->children()) {
                if (QByteArray(child->metaObject()->className()) == "QQuickHoverHandler")
                    return Qt::CursorShape(child->property("cursorShape").toInt());
            }
            return Qt::ArrowCursor;
        };
        EXPECT_EQ(cursorOf(findItem(bar, "watch-room-chat-toggle")), Qt::PointingHandCursor);
        EXPECT_EQ(cursorOf(findItem(bar, "watch-room-fill")), Qt::PointingHandCursor);
        EXPECT_EQ(cursorOf(play), Qt::ArrowCursor) << "no press taken yet";
    }

    // No player yet: both shown, dimmed, and a press sends nothing.
    EXPECT_TRUE(shown(play));
    EXPECT_FALSE(play->isEnabled());
    EXPECT_LT(play->opacity(), 1.0);
    EXPECT_TRUE(shown(centre));
    EXPECT_FALSE(centre->isEnabled());
    press(play);
    press(centre);
    EXPECT_EQ(sent, QStringList());
    test::saveViewShot(window, QStringLiteral("watch_room_bar_player_opening"));

    auto controller = std::make_shared<test::FakeVideoController>();
    controller->publishNow(test::FakeVideoController::readyValue());
    state->setInternalControllerForTesting(controller);
    WatchRoomStateReply opened = reply;
    opened.room.version = 2;
    opened.room.title = QStringLiteral("Вечер у экрана");
    state->applyRoomState(opened);
    EXPECT_TRUE(play->isEnabled());
    EXPECT_DOUBLE_EQ(play->opacity(), 1.0);
    EXPECT_TRUE(centre->isEnabled());
    press(play);
    EXPECT_TRUE(test::spinUntil([&] { return sent.contains(QStringLiteral("play")); }));
    EXPECT_EQ(sent, QStringList{"play"});
    EXPECT_EQ(view.loader.warnings().join(u'\n'), QString());
    screen.reset();
    resetServicesForTesting();
}

}  // namespace
}  // namespace quorvinel
