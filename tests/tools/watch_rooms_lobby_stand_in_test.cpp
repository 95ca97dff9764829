// The rooms lobby's views against the stand-in: the title's rooms with the
// card and the scope bar, the public list paged to its end with the repeat
// dropped, the sign-in prompt, the creation sheet with 450 friends, and the
// room page that hands the listed room and the title to the room screen,
// the same page for a room known by its id alone going off the navigator,
// and the rooms settings sheet on the window's bottom edge.

#include "core/settings/app_theme_controller.h"
#include "core/ui/app_layout_scope.h"
#include "core/ui/app_text_scale.h"
#include "messages/shared/chat_pages.h"
#include "shell/rootview/root_view_rules.h"
#include "core/users/user_account.h"
#include "rooms/lobby/watch_room_create_sheet_state.h"
#include "rooms/lobby/watch_room_lobby_navigation.h"
#include "rooms/lobby/watch_rooms_tab_state.h"
#include "rooms/screen/watch_room_screen_state.h"
#include "stand_in_client_test.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/view_shot.h"

#include <QKeyEvent>
#include <QCoreApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include <functional>

namespace quorvinel {
namespace {

using test::findItem;
using test::runTask;
using test::shownTexts;
using test::spinUntil;

AnimeDetails demoTitle() {
    return AnimeDetails::fromJson(Json{
        {"id", 9001},
        {"title", "Демо для комнат"},
        {"poster", "/uploads/fotos/poster-2.png"},
        {"current_episode_label", "1 серия"},
        {"kodik_url", "https://player.kodik-standin.localhost/serial/9001/demo/720p"},
        {"episodes", Json::array({Json{{"title", "1 серия"}, {"link", "https://video.stand-in.invalid/9001/e1.mp4"}},
                                  Json{{"title", "2 серия"}, {"link", "https://video.stand-in.invalid/9001/e2.mp4"}}})}});
}

class WatchRoomsLobbyStandInTest : public test::StandInClientTest {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        test::StandInClientTest::SetUp();
        UserAccount account;
        account.id = 2;
        account.name = QStringLiteral("newnick");
        account.userHash = QStringLiteral("stand-in-session-2");
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
        window.resize(1100, 900);
        window.show();
    }
    void TearDown() override {
        items.clear();
        setAppLayoutScopeLookup({});
        test::StandInClientTest::TearDown();
    }
    QObject* load(const char* file, const QVariantMap& properties) {
        QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Rooms/Lobby/%1.qml").arg(file)));
        QObject* made = component.createWithInitialProperties(properties);
        EXPECT_TRUE(made) << component.errorString().toStdString();
        if (auto* item = qobject_cast<QQuickItem*>(made)) {
            item->setParentItem(window.contentItem());
            item->setSize(window.size());
            items.emplace_back(item);
        } else if (made) {
            made->setProperty("parent", QVariant::fromValue(window.contentItem()));
            objects.emplace_back(made);
        }
        return made;
    }
    static QStringList roomIds(const WatchRoomsTabState& state) {
        QStringList ids;
        for (const WatchRoom& room : state.rooms()) ids << room.id;
        return ids;
    }
    static void settle() { spinUntil([] { return false; }, std::chrono::milliseconds(150)); }

    test::QmlTestLoader loader;
    QQuickWindow window;
    std::vector<std::unique_ptr<QQuickItem>> items;
    std::vector<std::unique_ptr<QObject>> objects;
};

TEST_F(WatchRoomsLobbyStandInTest, TheTabListsTheTitlesRoomsAndPagesThePublicOnes) {
    auto* tab = qobject_cast<QQuickItem*>(load("WatchRoomsTab", {{"anime", QVariant::fromValue(demoTitle())}}));
    ASSERT_TRUE(tab);
    auto* state = tab->property("tabState").value<WatchRoomsTabState*>();
    ASSERT_TRUE(state);
    ASSERT_TRUE(spinUntil([&] { return state->body() == "rooms"; }, test::patience(std::chrono::seconds(10))));
    EXPECT_EQ(roomIds(*state), QStringList({"707", "706", "705"}));
    {
        // Behind another of the title's tabs a timer refresh leaves the card's
        // spinner off: nothing the window would draw a frame for changes.
        QQuickItem* card = findItem(tab, "watch-together-card");
        ASSERT_TRUE(card);
        tab->setVisible(false);
        (void)state->loadRooms(false);
        EXPECT_TRUE(state->refreshing());
        EXPECT_FALSE(card->property("refreshing").toBool());
        tab->setVisible(true);
        EXPECT_TRUE(card->property("refreshing").toBool()) << "shown again, the refresh shows";
        ASSERT_TRUE(spinUntil([&] { return !state->refreshing(); }, test::patience(std::chrono::seconds(10))));
    }
    ASSERT_TRUE(findItem(tab, "watch-room-tile-705"));
    {
        // A room's poster stands in a clip of its box's rounded corners.
        QQuickItem* clip = findItem(findItem(tab, "watch-room-tile-705"), "watch-room-tile-poster-clip");
        ASSERT_TRUE(clip);
        EXPECT_DOUBLE_EQ(clip->property("radius").toDouble(), 14);
        EXPECT_NE(findItem(clip, "watch-room-tile-poster"), nullptr);
    }
    const QStringList texts = shownTexts(tab);
    for (const char* text : {"Совместный просмотр", "3 активных комнат", "Этот тайтл", "ЭФИР", "Войти", "2/20",
                             "По приглашению", "Студия Стенд", "Смотрим с озвучкой", "1080p"}) {
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    }
    EXPECT_TRUE(findItem(tab, "watch-together-create")->isEnabled());
    // The card, the scope bar and the tiles stand on the blurred backdrop.
    for (const char* frosted : {"watch-together-card", "watch-rooms-scope-bar", "watch-room-tile-705"}) {
        QQuickItem* frost = findItem(findItem(tab, frosted), "watch-rooms-frost");
        ASSERT_TRUE(frost) << frosted;
        EXPECT_TRUE(frost->isVisible()) << frosted;
        // Its place is measured up to an ancestor inside the tab: a walk past
        // the tab read pages still being built (and crashed Qt Quick).
        auto* origin = frost->property("origin").value<QQuickItem*>();
        ASSERT_TRUE(origin) << frosted;
        EXPECT_TRUE(origin == tab || tab->isAncestorOf(origin)) << frosted;
        EXPECT_TRUE(origin->isAncestorOf(frost)) << frosted;
    }
    // Each glow fades out at its disc's rim: the square it is drawn in stays clear.
    int glows = 0;
    for (QQuickItem* glow : findItem(tab, "watch-rooms-backdrop")->childItems()) {
        if (glow->objectName() != u"watch-rooms-glow") continue;
        ++glows;
        EXPECT_GT(glow->width(), 0);
        EXPECT_DOUBLE_EQ(glow->property("horizontalRadius").toDouble() * 2, glow->width());
        EXPECT_DOUBLE_EQ(glow->property("verticalRadius").toDouble() * 2, glow->height());
    }
    EXPECT_EQ(glows, 2);
    // A larger text size enlarges nothing of the tab: neither the card's
    // texts nor a tile's.
    WindowTextScaler* scaler = WindowTextScaler::of(&window);
    scaler->setScale(1.4);
    EXPECT_DOUBLE_EQ(scaler->scaleFor(findItem(tab, "watch-together-title")), 1.0);
    EXPECT_DOUBLE_EQ(scaler->scaleFor(findItem(findItem(tab, "watch-room-tile-705"), "watch-room-tile-title")), 1.0);
    scaler->setScale(1);
    settle();
    test::saveViewShot(window, QStringLiteral("watch-rooms-lobby"));

    // Public: five, then the rest, the page that starts early losing its repeat.
    state->selectScope(int(WatchRoomsScope::Public));
    ASSERT_TRUE(spinUntil([&] { return state->body() == "rooms" && !state->loading(); }));
    EXPECT_EQ(state->roomCount(), 5);
    ASSERT_TRUE(spinUntil([&] { return findItem(tab, "watch-rooms-load-more") && findItem(tab, "watch-rooms-load-more")->isVisible(); }));
    runTask(state->loadMorePublic());
    runTask(state->loadMorePublic());
    EXPECT_EQ(roomIds(*state), QStringList({"715", "714", "713", "712", "711", "710", "709", "708", "706", "705", "702", "701"}));
    EXPECT_FALSE(state->hasMore());
    EXPECT_FALSE(findItem(tab, "watch-rooms-footer")->isVisible());
    const QList<Json> asked = service.bodiesOf("getWatchRooms");
    ASSERT_GE(asked.size(), 4);
    EXPECT_EQ(asked.last().value("start", ""), "10");

    // Signed out: the prompt, and no scope bar.
    UserSession::instance().clearCurrent();
    ASSERT_TRUE(spinUntil([&] { return findItem(tab, "watch-rooms-sign-in")->isVisible(); }));
    EXPECT_FALSE(findItem(tab, "watch-rooms-scope-bar")->isVisible());
    EXPECT_TRUE(shownTexts(tab).contains("Войдите, чтобы смотреть вместе"));
    EXPECT_EQ(loader.warnings().join(u'\n'), QString());
}

// The list ends 4 below the view's bottom safe area, and a pull of 40
// reloads it while a shorter one does not.
TEST_F(WatchRoomsLobbyStandInTest, TheListEndsAboveTheSafeAreaAndAPullOf40Reloads) {
    UserSession::instance().clearCurrent();
    setAppLayoutScopeLookup([](const QQuickItem*) {
        AppLayoutScopeData data = makeAppLayoutScopeData(1, 1, QSizeF(1100, 900));
        data.insets.padding.setBottom(30);
        return std::optional<AppLayoutScopeData>(data);
    });
    auto* tab = qobject_cast<QQuickItem*>(load("WatchRoomsTab", {{"anime", QVariant::fromValue(demoTitle())}}));
    ASSERT_TRUE(tab);
    auto* state = tab->property("tabState").value<WatchRoomsTabState*>();
    ASSERT_TRUE(state);
    ASSERT_TRUE(spinUntil([&] { return state->body() == "signIn"; }));
    settle();
    QQuickItem* scroller = findItem(tab, "watch-rooms-scroller");
    QQuickItem* panel = findItem(tab, "watch-rooms-sign-in");
    ASSERT_TRUE(scroller && panel);
    const QQuickItem* column = panel->parentItem();
    ASSERT_GT(column->height(), panel->height());
    EXPECT_DOUBLE_EQ(scroller->property("contentHeight").toDouble(), column->y() + column->height() + 30 + 4);
    setAppLayoutScopeLookup({});
    emit AppLayoutScopeSignals::instance().changed();
    EXPECT_DOUBLE_EQ(scroller->property("contentHeight").toDouble(), column->y() + column->height() + 4);

    struct Pull {
        double contentY;
        bool reloads;
    };
    for (const Pull& pull : {Pull{-39, false}, Pull{-40, true}, Pull{-63, true}}) {
        const quint64 before = state->generation();
        scroller->setProperty("contentY", pull.contentY);
        QQuickItem* indicator = findItem(scroller, "watch-rooms-pull-indicator");
        ASSERT_TRUE(indicator);
        EXPECT_TRUE(indicator->isVisible()) << pull.contentY;
        EXPECT_DOUBLE_EQ(indicator->property("strokeWidth").toDouble(), 2.5);
        QMetaObject::invokeMethod(scroller, "dragEnded");
        EXPECT_EQ(state->generation() > before, pull.reloads) << pull.contentY;
        scroller->setProperty("contentY", 0);
    }
    EXPECT_EQ(loader.warnings().join(u'\n'), QString());
}

TEST_F(WatchRoomsLobbyStandInTest, TheCreateSheetReadsAllFriendsAndMakesTheRoom) {
    QObject* sheet = load("WatchRoomCreateSheet", {{"anime", QVariant::fromValue(demoTitle())}, {"userId", 2}});
    ASSERT_TRUE(sheet);
    QMetaObject::invokeMethod(sheet, "open");
    auto* state = sheet->property("sheetState").value<WatchRoomCreateSheetState*>();
    ASSERT_TRUE(state);
    ASSERT_TRUE(spinUntil([&] { return state->friendCount() == 450; }, test::patience(std::chrono::seconds(10))));
    QStringList starts;
    for (const Json& body : service.bodiesOf("getFriendsList")) {
        EXPECT_EQ(body.value("limit", ""), "200");
        starts << QString::fromStdString(body.value("start", ""));
    }
    EXPECT_EQ(starts, QStringList({"0", "200", "400"}));
    // The strip's add button opens the friend picker over the sheet.
    const std::function<QQuickItem*(QQuickItem*)> pickerRow = [&](QQuickItem* item) -> QQuickItem* {
        if (item->isVisible() && item->objectName().startsWith(u"friend-picker-row-") &&
            item->objectName().back().isDigit())
            return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = pickerRow(child)) return found;
        return nullptr;
    };
    QMetaObject::invokeMethod(state, "requestFriendPicker");
    ASSERT_TRUE(spinUntil([&] { return pickerRow(window.contentItem()) != nullptr; })) << "the picker opens";
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &escape);
    ASSERT_TRUE(spinUntil([&] { return pickerRow(window.contentItem()) == nullptr; })) << "and closes";
    ASSERT_TRUE(sheet->property("visible").toBool()) << "the sheet stays";
    state->setVisibilityIndex(int(WatchRoomVisibility::Private));
    state->takePickedFriends({1, 3, 5001, 5002, 5003});
    settle();
    auto* popupItem = sheet->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(popupItem);
    const QStringList texts = shownTexts(popupItem);
    for (const char* text : {"Новая комната", "Плеер", "Внутренний", "Озвучка", "Доступ", "По приглашению", "Серия",
                             "Автопереход следующей серии", "Создать и войти"}) {
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    }
    test::saveViewShot(window, QStringLiteral("watch-room-create"));
    // The sheet opens over the title page, not in the room: in the light
    // app theme it and its episode picker are light, away from their texts.
    const bool wasDark = AppThemeController::instance().isDark();
    AppThemeController::instance().setDark(false);
    settle();
    QQuickItem* episode = findItem(popupItem, "watch-room-create-episode");
    ASSERT_TRUE(episode);
    ASSERT_TRUE(episode->isVisible());
    const QImage light = window.grabWindow();
    const qreal ratio = light.devicePixelRatio();
    const auto lightnessAt = [&](QQuickItem* item, QPointF at) {
        return QColor(light.pixel((item->mapToScene(at) * ratio).toPoint())).lightnessF();
    };
    EXPECT_GT(lightnessAt(popupItem, QPointF(popupItem->width() - 12, popupItem->height() - 12)), 0.8) << "the sheet";
    for (const QPointF& at : {QPointF(episode->width() - 48, episode->height() / 2), QPointF(episode->width() * 0.6, 6)}) {
        EXPECT_GT(lightnessAt(episode, at), 0.7) << "the episode picker at " << at.x() << "," << at.y();
    }
    test::saveViewShot(window, QStringLiteral("watch-room-create-light"));
    AppThemeController::instance().setDark(wasDark);
    QVariant answer;
    bool done = false;
    QObject::connect(state, &WatchRoomCreateSheetState::finished, state, [&](const QVariant& result) {
        answer = result;
        done = true;
    });
    state->requestCreate();
    ASSERT_TRUE(spinUntil([&] { return done; }, test::patience(std::chrono::seconds(10))));
    const WatchRoomCreateResult created = answer.value<WatchRoomCreateResult>();
    EXPECT_FALSE(created.room.id.isEmpty());
    EXPECT_EQ(created.room.postId, 9001);
    const Json sent = service.bodiesOf("createWatchRoom").last();
    EXPECT_EQ(sent.value("invite_user_ids", ""), "[1,3,5001,5002,5003]");
    EXPECT_EQ(sent.value("visibility", ""), "private");
    EXPECT_EQ(sent.value("source_url", ""), "https://video.stand-in.invalid/9001/e1.mp4");
    EXPECT_EQ(loader.warnings().join(u'\n'), QString());
}

TEST_F(WatchRoomsLobbyStandInTest, ThePickerAndTheRoomPageLoad) {
    QVariantList friends;
    for (int i = 1; i <= 30; ++i) {
        friends << QVariantMap{{"userId", 5000 + i}, {"name", QStringLiteral("Друг %1").arg(i)},
                               {"initial", "Д"}, {"avatar", ""}};
    }
    QObject* picker = load("WatchRoomFriendPicker", {{"friends", friends}, {"initialChosenIds", QVariantList{5001, 5003}}});
    ASSERT_TRUE(picker);
    QMetaObject::invokeMethod(picker, "open");
    auto* content = picker->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(spinUntil([&] { return findItem(content, "friend-picker-row-5003") != nullptr; }));
    EXPECT_TRUE(shownTexts(content).contains("2/20 выбрано"));
    // The title takes the header's free width: the close button ends at its right.
    QQuickItem* closeButton = findItem(content, "watch-room-friend-picker-close");
    ASSERT_TRUE(closeButton);
    EXPECT_GT(closeButton->mapToItem(content, QPointF(closeButton->width(), 0)).x(), content->width() - 24);
    EXPECT_TRUE(findItem(findItem(content, "friend-picker-row-5003"), "friend-picker-row-invited")->isVisible());
    QMetaObject::invokeMethod(picker, "close");

    WatchRoomOpening opening;
    opening.roomId = QStringLiteral("no-such-room");
    opening.room = WatchRoom::fromJson(Json{{"room_id", "no-such-room"}, {"post_id", 9001}, {"title", "Список"}});
    opening.title = demoTitle();
    auto* page = qobject_cast<QQuickItem*>(load("WatchRoomLobbyRoomPage", {{"roomId", opening.roomId},
                                                                          {"opening", QVariant::fromValue(opening)}}));
    ASSERT_TRUE(page);
    QObject* screen = findItem(page, "watch-room-screen");
    ASSERT_TRUE(screen);
    auto* roomState = screen->property("roomState").value<WatchRoomScreenState*>();
    ASSERT_TRUE(roomState);
    ASSERT_TRUE(roomState->titleRecordOf().has_value()) << "the title went with the room";
    EXPECT_EQ(roomState->titleRecordOf()->id(), 9001);
    ASSERT_TRUE(spinUntil([&] { return !roomState->loading(); }, test::patience(std::chrono::seconds(10))));
    EXPECT_EQ(roomState->errorText(), "Комната не найдена");
    items.clear();
    settle();
    EXPECT_EQ(loader.warnings().join(u'\n'), QString());
}

// An invitation's room (its id alone) on the app's navigator: a leave, a
// close and the way back each take the page off; back sends the leave first.
TEST_F(WatchRoomsLobbyStandInTest, ARoomOpenedByItsIdGoesOnLeaveCloseAndBack) {
    QQmlComponent navigatorComponent(&loader.engine());
    navigatorComponent.setData("import QtQuick\nimport QtQuick.Controls\nStackView { initialItem: Item {} }",
                               QUrl(QStringLiteral("qrc:/test/Navigator.qml")));
    std::unique_ptr<QQuickItem> navigator(qobject_cast<QQuickItem*>(navigatorComponent.create()));
    ASSERT_TRUE(navigator) << navigatorComponent.errorString().toStdString();
    navigator->setParentItem(window.contentItem());
    navigator->setSize(window.size());
    RootViewRules::instance().setNavigator(navigator.get());
    const auto depth = [&] { return navigator->property("depth").toInt(); };

    const struct {
        const char* roomId;
        const char* way;
    } rows[] = {{"701", "back"}, {"703", "leave"}, {"704", "close"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.way);
        QObject* page = pushWatchRoomPage(QString::fromLatin1(row.roomId));
        ASSERT_TRUE(page);
        ASSERT_EQ(depth(), 2);
        EXPECT_EQ(page->objectName(), "watch-room-lobby-page");
        QObject* screen = findItem(qobject_cast<QQuickItem*>(page), "watch-room-screen");
        ASSERT_TRUE(screen);
        auto* roomState = screen->property("roomState").value<WatchRoomScreenState*>();
        ASSERT_TRUE(roomState);
        ASSERT_TRUE(spinUntil([&] { return roomState->hasRoom() && !roomState->loading(); },
                              test::patience(std::chrono::seconds(10))));
        const qsizetype leavesBefore = service.bodiesOf("leaveWatchRoom").size();
        if (std::string_view(row.way) == "back") {
            QMetaObject::invokeMethod(page, "systemBack");
            EXPECT_EQ(depth(), 2) << "the page waits for the leave";
        } else if (std::string_view(row.way) == "leave") {
            roomState->leaveRoom();
        } else {
            roomState->closeRoom();
        }
        ASSERT_TRUE(spinUntil([&] { return depth() == 1; }, test::patience(std::chrono::seconds(10))));
        if (std::string_view(row.way) != "close") EXPECT_GT(service.bodiesOf("leaveWatchRoom").size(), leavesBefore);
    }
    RootViewRules::instance().setNavigator(nullptr);
    navigator.reset();
    settle();
    EXPECT_EQ(loader.warnings().join(u'\n'), QString());
}

// The rooms settings sheet opens whole on the window's bottom edge: its
// rows lay out once shown, so it grows as it opens.
TEST_F(WatchRoomsLobbyStandInTest, TheRoomsSettingsSheetOpensWholeOnTheWindowsBottomEdge) {
    auto* tab = qobject_cast<QQuickItem*>(load("WatchRoomsTab", {{"anime", QVariant::fromValue(demoTitle())}}));
    ASSERT_TRUE(tab);
    auto* state = tab->property("tabState").value<WatchRoomsTabState*>();
    ASSERT_TRUE(state);
    ASSERT_TRUE(spinUntil([&] { return state->body() == "rooms"; }, test::patience(std::chrono::seconds(10))));
    emit state->roomsSettingsRequested();
    QObject* sheet = tab->findChild<QObject*>(QStringLiteral("watch-rooms-settings-popup"));
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(spinUntil([&] { return sheet->property("opened").toBool(); }));
    QSignalSpy drawn(&window, &QQuickWindow::frameSwapped);
    window.update();
    ASSERT_TRUE(spinUntil([&] { return drawn.count() > 0; }));
    const qreal height = sheet->property("height").toDouble();
    EXPECT_DOUBLE_EQ(height, sheet->property("implicitHeight").toDouble()) << "squeezed";
    EXPECT_DOUBLE_EQ(sheet->property("y").toDouble() + height, window.height()) << "on the bottom edge";
    QMetaObject::invokeMethod(sheet, "close");
    EXPECT_TRUE(spinUntil([&] { return !sheet->property("visible").toBool(); }));
    EXPECT_EQ(loader.warnings().join(u'\n'), QString());
}

}  // namespace
}  // namespace quorvinel
