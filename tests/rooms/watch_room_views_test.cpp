// The room's smaller views: each loads without a QML warning and shows what
// its state gives it; the members sheet is shot for the record.

#include "core/errors.h"
#include "core/prefs/preferences_store.h"
#include "core/session/in_memory_secure_store.h"
#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
#include "core/ui/app_colors.h"
#include "core/users/user_account.h"
#include "rooms/lobby/watch_rooms_lobby_rules.h"
#include "rooms/watch_room.h"
#include "rooms/screen/watch_room_invite_dialog_state.h"
#include "rooms/screen/watch_room_screen_state.h"
#include "support/fresh_services.h"
#include "support/qml_test_loader.h"
#include "support/mouse_clicks.h"
#include "support/run_task.h"
#include "support/view_shot.h"

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QJSValue>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTest/quicktest.h>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace quorvinel {
namespace {

using test::findItem;
using test::runTask;
using test::spinUntil;

class WatchRoomViewsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        ASSERT_TRUE(runTask(UserSession::instance().save(
            UserAccount::fromJson(Json{{"user_id", 2}, {"name", "newnick"}, {"hash", "h2"}}))));
        window.resize(720, 640);
        window.show();
    }
    void TearDown() override {
        items.clear();
        resetServicesForTesting();
    }
    // Sized to the window unless the view's own size is what is looked at.
    QQuickItem* load(const char* file, const QVariantMap& properties = {}, bool fill = true) {
        QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Rooms/%1.qml").arg(file)));
        auto* item = qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties));
        EXPECT_TRUE(item) << component.errorString().toStdString();
        if (!item) return nullptr;
        item->setParentItem(window.contentItem());
        if (fill) item->setSize(window.size());
        items.emplace_back(item);
        return item;
    }

    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    test::QmlTestLoader loader;
    QQuickWindow window;
    std::vector<std::unique_ptr<QQuickItem>> items;
};

TEST_F(WatchRoomViewsTest, TheMembersSheetShowsRolesAndMenusAsTheViewerMay) {
    WatchRoomScreenState state;
    state.applyRoomState({WatchRoom::fromJson(Json::parse(R"({"room_id":"r1","creator_id":2,"members":[
        {"user_id":2,"name":"newnick"},
        {"user_id":1,"name":"demo","is_moderator":1},
        {"user_id":3,"name":"<b>demo2</b>","chat_muted":1,"can_write_chat":0},
        {"user_id":0,"name":""}]})")),
                          {},
                          std::nullopt},
                         true);
    QQuickItem* sheet = load("WatchRoomParticipantsSheet", {{"roomState", QVariant::fromValue(&state)}});
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(spinUntil([&] { return findItem(sheet, "watch-room-member-3") != nullptr; }));
    QQuickItem* self = findItem(sheet, "watch-room-member-2");
    ASSERT_TRUE(self);
    EXPECT_TRUE(findItem(self, "watch-room-member-self")->isVisible());
    EXPECT_FALSE(findItem(self, "watch-room-member-menu-button")->isVisible()) << "no menu on one's own row";
    EXPECT_TRUE(findItem(findItem(sheet, "watch-room-member-3"), "watch-room-member-menu-button")->isVisible());
    EXPECT_FALSE(findItem(findItem(sheet, "watch-room-member-0"), "watch-room-member-menu-button")->isVisible())
        << "a row without an account has nobody to act on, not even for the owner";
    EXPECT_TRUE(state.memberMenu(0).isEmpty());
    EXPECT_EQ(findItem(findItem(sheet, "watch-room-member-3"), "watch-room-member-role")->property("text").toString(),
              "Чат закрыт");
    EXPECT_EQ(state.memberMenu(3).size(), 8) << "the owner's full menu";
    // The badges of the title line are the app's icons: the leader's star,
    // a moderator's shield, a closed chat's bubble.
    struct Badge {
        const char* member;
        const char* badge;
        const char* glyph;
        bool shown;
    };
    for (const Badge& b : {Badge{"watch-room-member-2", "watch-room-member-star", "star", true},
                           Badge{"watch-room-member-1", "watch-room-member-shield", "shield", true},
                           Badge{"watch-room-member-1", "watch-room-member-star", "star", false},
                           Badge{"watch-room-member-3", "watch-room-member-muted", "chat_bubble_outline", true}}) {
        QQuickItem* icon = findItem(findItem(sheet, b.member), b.badge);
        ASSERT_TRUE(icon) << b.member << b.badge;
        EXPECT_EQ(icon->isVisible(), b.shown) << b.member << b.badge;
        EXPECT_EQ(icon->property("text").toString(), b.glyph);
    }
    // Each menu entry leads with its icon; the font's filled glyph stands in
    // for an outlined one.
    QQuickItem* menuButton = findItem(findItem(sheet, "watch-room-member-3"), "watch-room-member-menu-button");
    QMetaObject::invokeMethod(sheet, "openMenu", Q_ARG(QVariant, 3), Q_ARG(QVariant, QVariant::fromValue(menuButton)));
    ASSERT_TRUE(spinUntil([&] { return findItem(window.contentItem(), "watch-room-member-menu-icon") != nullptr; }));
    QList<QQuickItem*> icons;
    std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
        if (item->objectName() == u"watch-room-member-menu-icon" && item->isVisible()) icons << item;
        for (QQuickItem* child : item->childItems()) collect(child);
    };
    collect(window.contentItem());
    std::sort(icons.begin(), icons.end(), [](QQuickItem* a, QQuickItem* b) {
        return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y();
    });
    QStringList glyphs;
    for (QQuickItem* icon : icons) glyphs << icon->property("text").toString();
    EXPECT_EQ(glyphs, QStringList({"person_search", "mail_outline", "person_add_alt_1", "speaker_notes", "person_remove_alt_1",
                                   "shield", "admin_panel_settings"}));
    // The menu is as wide as its longest label ("Назначить модератором"):
    // none of them ends in an ellipsis.
    std::function<void(QQuickItem*)> whole = [&](QQuickItem* item) {
        if (item->objectName() == u"watch-room-member-menu-label" && item->isVisible())
            EXPECT_FALSE(item->property("truncated").toBool()) << item->property("text").toString().toStdString();
        for (QQuickItem* child : item->childItems()) whole(child);
    };
    whole(window.contentItem());
    spinUntil([] { return false; }, std::chrono::milliseconds(100));
    test::saveViewShot(window, QStringLiteral("watch-room-members"));
    EXPECT_EQ(loader.warnings().join(u'\n'), QString());
}

// The room's sheets stand on the window's bottom edge: their top corners are
// round, their bottom ones square.
TEST_F(WatchRoomViewsTest, TheSheetsRoundOnlyTheirTopCorners) {
    window.setColor(Qt::white);
    for (const auto& [file, properties] : std::vector<std::pair<const char*, QVariantMap>>{
             {"WatchRoomParticipantsSheet", {}}, {"WatchRoomInviteDialog", {{"autoLoad", false}}}}) {
        QQuickItem* sheet = load(file, properties);
        ASSERT_TRUE(sheet) << file;
        spinUntil([] { return false; }, std::chrono::milliseconds(50));
        const QImage shot = window.grabWindow();
        ASSERT_FALSE(shot.isNull()) << file;
        const QColor ground = WatchRoomDarkTheme::background();
        const int right = shot.width() - 1;
        const int bottom = shot.height() - 1;
        EXPECT_EQ(shot.pixelColor(0, 0), QColor(Qt::white)) << file << ": the top left corner is round";
        EXPECT_EQ(shot.pixelColor(right, 0), QColor(Qt::white)) << file << ": the top right corner is round";
        EXPECT_EQ(shot.pixelColor(0, bottom), ground) << file << ": the bottom left corner is square";
        EXPECT_EQ(shot.pixelColor(right, bottom), ground) << file << ": the bottom right corner is square";
        items.pop_back();
    }
    EXPECT_EQ(loader.warnings().join(u'\n'), QString());
}

// A friend's row or tile flips on a press anywhere, its check box too, one
// ask a press; the box shows the choice as it was taken: one the picker
// refuses stays clear, and a choice emptied by "Сбросить" clears it.
TEST_F(WatchRoomViewsTest, AFriendsCheckBoxShowsTheChoiceAsTaken) {
    struct Case {
        const char* url;
        const char* signal;
        const char* box;
    };
    for (const Case& c : {Case{"qrc:/Quorvinel/Rooms/Lobby/FriendPickerRow.qml", "toggled", "friend-picker-row-check"},
                          Case{"qrc:/Quorvinel/Rooms/FriendPickTile.qml", "changedTo", "friend-pick-check"}}) {
        QQmlComponent component(&loader.engine(), QUrl(QString::fromUtf8(c.url)));
        auto* row = qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{"userId", 7}, {"name", "друг"}, {"initial", "Д"}}));
        ASSERT_TRUE(row) << c.url << component.errorString().toStdString();
        row->setParentItem(window.contentItem());
        row->setSize(QSizeF(400, 60));
        items.emplace_back(row);
        const QByteArray signature = QByteArray("2") + c.signal + "(bool)";
        QSignalSpy spy(row, signature.constData());
        ASSERT_TRUE(spy.isValid()) << c.url;
        const auto asked = [&] {
            QList<bool> out;
            for (const QList<QVariant>& call : spy) out << call.at(0).toBool();
            spy.clear();
            return out;
        };
        QQuickItem* box = findItem(row, c.box);
        ASSERT_TRUE(box) << c.url;
        const auto press = [&](QPointF at) {
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent event(type, at, window.mapToGlobal(at), Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(&window, &event);
            }
            QCoreApplication::processEvents();
        };
        press(box->mapToScene(QPointF(box->width() / 2, box->height() / 2)));
        EXPECT_EQ(asked(), QList<bool>{true}) << c.url << ": the box asks once";
        EXPECT_FALSE(box->property("checked").toBool()) << c.url << ": nobody took the choice";
        press(row->mapToScene(QPointF(row->width() / 2, row->height() / 2)));
        EXPECT_EQ(asked(), QList<bool>{true}) << c.url << ": the ground asks once";
        row->setProperty("chosen", true);
        EXPECT_TRUE(box->property("checked").toBool()) << c.url << ": the box follows the choice";
        press(box->mapToScene(QPointF(box->width() / 2, box->height() / 2)));
        EXPECT_EQ(asked(), QList<bool>{false}) << c.url << ": a chosen friend's box asks to clear";
        row->setProperty("chosen", true);
        press(box->mapToScene(QPointF(box->width() / 2, box->height() / 2)));
        row->setProperty("chosen", false);
        EXPECT_FALSE(box->property("checked").toBool()) << c.url << ": the emptied choice clears a clicked box";
        items.pop_back();
    }
    EXPECT_EQ(loader.warnings().join(u'\n'), QString());
}

TEST_F(WatchRoomViewsTest, TheInviteDialogAndThePickers) {
    QQuickItem* dialog = load("WatchRoomInviteDialog", {{"autoLoad", false}});
    ASSERT_TRUE(dialog);
    auto* invite = dialog->findChild<WatchRoomInviteDialogState*>(QStringLiteral("watch-room-invite-state"));
    ASSERT_TRUE(invite);
    bool empty = true;
    invite->setFriendsReadForTesting([&](int, qint64, int) {
        PagedResult<FriendEntry> page;
        if (!empty)
            for (int i = 1; i <= 5; ++i)
                page.items << FriendEntry::fromJson(Json{{"user", {{"user_id", 100 + i}, {"name", "друг " + std::to_string(i)}}}});
        return Task<PagedResult<FriendEntry>>::fromValue(page);
    });
    invite->start();
    ASSERT_TRUE(spinUntil([&] { return findItem(dialog, "watch-room-invite-empty")->isVisible(); }));
    empty = false;
    runTask(invite->loadFriends());
    ASSERT_TRUE(spinUntil([&] { return findItem(dialog, "friend-pick-tile-105") != nullptr; }));
    QQuickItem* send = findItem(dialog, "watch-room-invite-send");
    EXPECT_FALSE(send->property("enabled").toBool());
    invite->setChosen(103, true);
    EXPECT_TRUE(send->property("enabled").toBool());
    EXPECT_TRUE(findItem(dialog, "friend-pick-tile-103")->property("chosen").toBool());
    EXPECT_EQ(findItem(dialog, "friend-pick-grid")->property("columns").toList().size(), 2) << "720 px: 3 columns need 760";

    QQuickItem* strip = load("SelectedFriendsStrip");
    ASSERT_TRUE(strip);
    EXPECT_TRUE(findItem(strip, "selected-friends-hint")->isVisible());
    // The settings sheet, a popup, loads in its own case.
    for (const char* file : {"CenteredRetryPanel", "InlineRetryRow", "WatchRoomFloatingMessages",
                             "WatchRoomChatMessageRow", "SelectedFriendChip"})
        EXPECT_TRUE(load(file)) << file;
    // A friend's picture is the app's round picture; without one, or when it
    // cannot be had, the initial stands in its place.
    struct Avatar {
        const char* file;
        QVariantMap properties;
        const char* initial;
    };
    for (const Avatar& a : {Avatar{"FriendPickTile", {{"name", "друг"}, {"initial", "Д"}, {"avatar", ""}}, "Д"},
                            Avatar{"SelectedFriendChip", {{"name", ""}, {"avatar", "qrc:/no/such/avatar.png"}}, "?"}}) {
        QQuickItem* view = load(a.file, a.properties);
        ASSERT_TRUE(view) << a.file;
        QQuickItem* avatar = findItem(view, "friend-avatar");
        ASSERT_TRUE(avatar) << a.file;
        bool round = false;
        for (const QMetaObject* type = avatar->metaObject(); type && !round; type = type->superClass())
            round = QString::fromUtf8(type->className()).startsWith(u"RoundAppImage");
        EXPECT_TRUE(round) << a.file;
        QQuickItem* initial = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            initial = findItem(avatar, "friend-avatar-initial");
            return initial && initial->isVisible();
        })) << a.file;
        EXPECT_EQ(initial->property("text").toString(), a.initial) << a.file;
    }
    // The retry views and the chip's cross draw the app's icons.
    struct Glyph {
        const char* file;
        const char* item;
        const char* glyph;
    };
    for (const Glyph& g : {Glyph{"CenteredRetryPanel", "centered-retry-icon", "error_outline"},
                           Glyph{"CenteredRetryPanel", "centered-retry-button-icon", "refresh"},
                           Glyph{"InlineRetryRow", "inline-retry-icon", "error_outline"},
                           Glyph{"SelectedFriendChip", "selected-friend-remove", "close"}}) {
        QQuickItem* icon = findItem(load(g.file), g.item);
        ASSERT_TRUE(icon) << g.file << " " << g.item;
        EXPECT_EQ(icon->property("text").toString(), g.glyph) << g.item;
        EXPECT_EQ(icon->property("font").value<QFont>().family(), "Material Icons") << g.item;
    }
    EXPECT_EQ(loader.warnings().join(u'\n'), QString());
}

// What stands on the creation sheet's accent (the chosen segment, the add
// button's gradient, the picker's "Готово") takes the sheet's ink for it: the
// app's on-primary white in the light theme, the room's near-black in the
// dark one, and reads at 3:1 or more on every colour of that ground.
TEST_F(WatchRoomViewsTest, WhatStandsOnTheCreationSheetsAccentReadsInBothThemes) {
    const auto firstText = [](QQuickItem* item) -> QQuickItem* {
        std::function<QQuickItem*(QQuickItem*)> find = [&](QQuickItem* under) -> QQuickItem* {
            for (QQuickItem* child : under->childItems()) {
                if (child->property("text").isValid() && child->property("color").isValid()) return child;
                if (QQuickItem* found = find(child)) return found;
            }
            return nullptr;
        };
        return item ? find(item) : nullptr;
    };
    const auto stopsOf = [](QQuickItem* fill) {
        QList<QColor> colors;
        // A Rectangle's gradient is a script value holding the Gradient.
        const QQmlListReference stops(fill->property("gradient").value<QJSValue>().toQObject(), "stops");
        for (qsizetype i = 0; i < stops.count(); ++i) colors << stops.at(i)->property("color").value<QColor>();
        return colors;
    };
    const bool wasDark = AppThemeController::instance().isDark();
    for (const bool dark : {false, true}) {
        AppThemeController::instance().setDark(dark);
        const AppColors colors;
        struct Ink {
            const char* what;
            QQuickItem* ink;
            QList<QColor> grounds;
        };
        QList<Ink> inks;
        QQuickItem* choice = load("Lobby/SegmentedChoice", {{"labels", QStringList{"Внутренний", "Озвучка"}}, {"current", 0}});
        ASSERT_TRUE(choice);
        choice->setSize({320, 48});
        QQuickItem* segment = findItem(choice, "segment-0");
        ASSERT_TRUE(segment);
        inks << Ink{"the chosen segment's label", firstText(segment), {segment->property("color").value<QColor>()}};
        QQuickItem* strip = load("SelectedFriendsStrip");
        ASSERT_TRUE(strip);
        QQuickItem* add = findItem(strip, "selected-friends-add");
        ASSERT_TRUE(add);
        inks << Ink{"the add button's plus", firstText(add), stopsOf(add)};
        QQmlComponent pickerFile(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Rooms/Lobby/WatchRoomFriendPicker.qml")));
        std::unique_ptr<QObject> picker(pickerFile.createWithInitialProperties({{"parent", QVariant::fromValue(window.contentItem())}}));
        ASSERT_TRUE(picker) << pickerFile.errorString().toStdString();
        QMetaObject::invokeMethod(picker.get(), "open");
        auto* popupItem = picker->property("contentItem").value<QQuickItem*>();
        ASSERT_TRUE(popupItem);
        QQuickItem* done = findItem(popupItem->parentItem(), "watch-room-friend-picker-done");
        ASSERT_TRUE(done);
        auto* doneGround = done->property("background").value<QQuickItem*>();
        auto* doneContent = done->property("contentItem").value<QQuickItem*>();
        ASSERT_TRUE(doneGround && doneContent);
        const QColor doneFill = doneGround->property("color").value<QColor>();
        inks << Ink{"\"Готово\"", firstText(doneContent), {doneFill}};
        for (QQuickItem* icon : doneContent->childItems().value(0)->childItems())
            if (icon->property("name").toString() == u"check") inks << Ink{"the check of \"Готово\"", icon, {doneFill}};
        ASSERT_EQ(inks.size(), 4);
        for (const Ink& i : inks) {
            const std::string where = std::string(dark ? "dark: " : "light: ") + i.what;
            ASSERT_TRUE(i.ink) << where;
            ASSERT_FALSE(i.grounds.isEmpty()) << where;
            const QColor ink = i.ink->property("color").value<QColor>();
            EXPECT_EQ(ink.rgba(), dark ? WatchRoomDarkTheme::background().rgba() : colors.primaryForeground().rgba()) << where;
            for (const QColor& ground : i.grounds)
                EXPECT_GE(luminanceContrast(ink, ground), 3.0) << where << " on " << ground.name().toStdString();
        }
        picker.reset();
        items.clear();
    }
    AppThemeController::instance().setDark(wasDark);
    EXPECT_EQ(loader.warnings().join(u'\n'), QString());
}

// A member with a frame or a decoration shows them on the 40 px avatar;
// anybody else a 34 px ring in the role colour.
TEST_F(WatchRoomViewsTest, TheChatAvatarTakesItsFormFromTheMembersDecor) {
    struct Case {
        const char* frame;
        const char* decoration;
        bool leader;
        bool moderator;
        bool decorated;
        double ringWidth;
        QColor ringColor;
    };
    const Case cases[] = {
        {"", "", true, false, false, 1.4, QColor::fromRgbF(1, 0xD1 / 255.0, 0x66 / 255.0, 0.95)},
        {"", "", false, true, false, 1.4, QColor::fromRgbF(0x40 / 255.0, 0xC4 / 255.0, 1, 0.9)},
        {" ", "", false, false, false, 1.0, QColor::fromRgbF(1, 1, 1, 0.16)},
        {"qrc:/no/frame.png", "", false, false, true, 0, {}},
        {"", "qrc:/no/decor.png", true, false, true, 0, {}},
    };
    for (const Case& c : cases) {
        QQuickItem* avatar = load("WatchRoomChatAvatar", {{"name", "Лев"},
                                                          {"framePath", c.frame},
                                                          {"decorationPath", c.decoration},
                                                          {"fromLeader", c.leader},
                                                          {"fromModerator", c.moderator}},
                                  false);
        ASSERT_TRUE(avatar);
        const std::string label = std::string(c.frame) + "|" + c.decoration;
        EXPECT_EQ(avatar->width(), c.decorated ? 40 : 34) << label;
        EXPECT_EQ(findItem(avatar, "watch-room-chat-avatar-decorated")->isVisible(), c.decorated) << label;
        QQuickItem* ring = findItem(avatar, "watch-room-chat-avatar-ring");
        EXPECT_EQ(ring->isVisible(), !c.decorated) << label;
        if (c.decorated) continue;
        QObject* border = ring->property("border").value<QObject*>();
        ASSERT_TRUE(border);
        EXPECT_DOUBLE_EQ(border->property("width").toDouble(), c.ringWidth) << label;
        const QColor color = border->property("color").value<QColor>();
        EXPECT_NEAR(color.redF(), c.ringColor.redF(), 0.01) << label;
        EXPECT_NEAR(color.greenF(), c.ringColor.greenF(), 0.01) << label;
        EXPECT_NEAR(color.blueF(), c.ringColor.blueF(), 0.01) << label;
        EXPECT_NEAR(color.alphaF(), c.ringColor.alphaF(), 0.01) << label;
        // Without a photo the ring holds the initial, white, 12 and heavy.
        QQuickItem* initial = findItem(ring, "watch-room-member-initial");
        ASSERT_TRUE(initial) << label;
        EXPECT_TRUE(initial->isVisible()) << label;
        EXPECT_EQ(initial->property("text").toString(), "Л") << label;
        const QFont font = initial->property("font").value<QFont>();
        EXPECT_EQ(font.pixelSize(), 12) << label;
        EXPECT_EQ(font.weight(), QFont::Black) << label;
    }
    // The name line's badge: the crown for the leader, the shield icon for a
    // moderator; one's own plain message has no name line.
    struct Row {
        bool leader;
        bool moderator;
        bool nameShown;
    };
    for (const Row& r : {Row{true, false, true}, Row{false, true, true}, Row{false, false, false}}) {
        QQuickItem* row = load("WatchRoomChatMessageRow",
                               {{"message", QVariantMap{{"id", 1},
                                                        {"isMine", true},
                                                        {"name", "Лев"},
                                                        {"initial", "Л"},
                                                        {"html", "привет"},
                                                        {"fromLeader", r.leader},
                                                        {"fromModerator", r.moderator},
                                                        {"roleColor", "#FFD166"}}}});
        ASSERT_TRUE(row);
        EXPECT_EQ(findItem(row, "watch-room-chat-name")->isVisible(), r.nameShown) << r.leader << r.moderator;
        QQuickItem* crown = findItem(row, "watch-room-chat-crown");
        EXPECT_EQ(crown->isVisible(), r.leader);
        EXPECT_EQ(crown->property("text").toString(), "👑");
        QQuickItem* shield = findItem(row, "watch-room-chat-shield");
        EXPECT_EQ(shield->isVisible(), r.moderator);
        EXPECT_EQ(shield->property("text").toString(), "shield");
    }
    EXPECT_EQ(loader.warnings().join(u'\n'), QString());
}

// A chat row stands 2 off its neighbours and its bubble 4 more, so the
// bubble's bottom sits 4 above the avatar's; the time stands 4 below the
// text and the name line 3 above it. Floating bubbles keep 6 above each.
TEST_F(WatchRoomViewsTest, ChatRowsAndFloatingBubblesKeepTheirSpacing) {
    struct Case {
        const char* what;
        bool mine;
        bool leader;
        const char* text;
    };
    const Case cases[] = {
        {"another's short message", false, false, "привет"},
        {"the leader's own message", true, true, "привет"},
        {"one's own plain long message", true, false,
         "очень длинное сообщение очень длинное сообщение очень длинное сообщение очень длинное сообщение"},
    };
    for (const Case& c : cases) {
        QQuickItem* row = load("WatchRoomChatMessageRow",
                               {{"screenWidth", 600},
                                {"width", 600},
                                {"message", QVariantMap{{"id", 1},
                                                        {"isMine", c.mine},
                                                        {"name", "Лев"},
                                                        {"initial", "Л"},
                                                        {"html", c.text},
                                                        {"text", c.text},
                                                        {"time", "12:05"},
                                                        {"fromLeader", c.leader},
                                                        {"fromModerator", false},
                                                        {"roleColor", "#FFD166"}}}},
                               false);
        ASSERT_TRUE(row) << c.what;
        ASSERT_TRUE(QQuickTest::qWaitForPolish(&window)) << c.what;
        QQuickItem* bubble = findItem(row, "watch-room-chat-bubble");
        QQuickItem* avatar = findItem(row, "watch-room-chat-avatar-ring");
        QQuickItem* body = findItem(row, "watch-room-chat-text");
        QQuickItem* time = findItem(row, "watch-room-chat-time");
        QQuickItem* name = findItem(row, "watch-room-chat-name-line");
        ASSERT_TRUE(bubble && avatar && body && time && name) << c.what;
        const auto bottomIn = [&](QQuickItem* item) { return item->mapToItem(row, {0, item->height()}).y(); };
        const auto topIn = [&](QQuickItem* item) { return item->mapToItem(row, {0, 0}).y(); };
        EXPECT_DOUBLE_EQ(row->height() - bottomIn(bubble), 6) << c.what;
        EXPECT_DOUBLE_EQ(row->height() - bottomIn(avatar), 2) << c.what;
        EXPECT_DOUBLE_EQ(row->height(), std::max(bubble->height() + 8, avatar->height()) + 4) << c.what;
        EXPECT_DOUBLE_EQ(topIn(time) - bottomIn(body), 4) << c.what;
        EXPECT_DOUBLE_EQ(row->height() - bottomIn(time), 6 + 9) << c.what;
        if (name->isVisible()) EXPECT_DOUBLE_EQ(topIn(body) - bottomIn(name), 3) << c.what;
        else EXPECT_DOUBLE_EQ(topIn(body) - topIn(bubble), 9) << c.what;
    }

    QQuickItem* floating = load("WatchRoomFloatingMessages",
                                {{"screenWidth", 600},
                                 {"messages", QVariantList{QVariantMap{{"name", "Лев"}, {"text", "раз"}},
                                                           QVariantMap{{"name", "Ира"}, {"text", "два"}}}}},
                                false);
    ASSERT_TRUE(floating);
    ASSERT_TRUE(QQuickTest::qWaitForPolish(&window));
    QList<QQuickItem*> bubbles;
    for (QQuickItem* child : floating->childItems())
        if (child->objectName() == u"watch-room-floating-bubble") bubbles << child;
    ASSERT_EQ(bubbles.size(), 2);
    EXPECT_DOUBLE_EQ(bubbles[0]->y(), 6);
    EXPECT_DOUBLE_EQ(bubbles[1]->y(), bubbles[0]->y() + bubbles[0]->height() + 6);
    EXPECT_EQ(loader.warnings().join(u'\n'), QString());
}

// The strip's add button carries the app's plus icon, and a tile's outline
// moves to the accent as gently as its fill does.
TEST_F(WatchRoomViewsTest, TheAddButtonAndTheTilesOutlineUseTheRoomLook) {
    QQuickItem* strip = load("SelectedFriendsStrip");
    ASSERT_TRUE(strip);
    QQuickItem* add = findItem(strip, "selected-friends-add");
    ASSERT_TRUE(add);
    QQuickItem* plus = findItem(add, "selected-friends-add-icon");
    ASSERT_TRUE(plus) << "the add button draws an icon";
    EXPECT_EQ(plus->property("name").toString(), "add");
    for (QQuickItem* child : add->childItems())
        EXPECT_NE(child->property("text").toString(), "+") << "no font glyph stands in for the icon";

    QQuickItem* tile = load("FriendPickTile", {{"userId", 7}, {"name", "Лев"}}, false);
    ASSERT_TRUE(tile);
    tile->setSize({300, 58});
    auto* border = tile->property("border").value<QObject*>();
    ASSERT_TRUE(border);
    const QColor before = border->property("color").value<QColor>();
    const QColor accent = WatchRoomDarkTheme::accent();
    ASSERT_NE(before.rgba(), accent.rgba());
    tile->setProperty("chosen", true);
    // The change starts from the old outline and runs to the accent.
    EXPECT_EQ(border->property("color").value<QColor>().rgba(), before.rgba());
    EXPECT_TRUE(spinUntil([&] { return border->property("color").value<QColor>().rgba() == accent.rgba(); }));
    EXPECT_EQ(loader.warnings().join(u'\n'), QString());
}

// A sheet's grip keeps its height within its bounds and a drag that ends
// well below the lower one dismisses it.
TEST_F(WatchRoomViewsTest, ASheetsGripDragsWithinItsBoundsAndDismissesBelowThem) {
    QQuickItem* grip = load("RoomSheetDrag", {{"initial", 0.70}, {"minimum", 0.45}, {"maximum", 0.92}, {"hostHeight", 1000}},
                            false);
    ASSERT_TRUE(grip);
    QSignalSpy dismissed(grip, SIGNAL(dismissed()));
    struct Case {
        double dy;
        double fraction;
        bool dismisses;
    };
    for (const Case& c : {Case{-400, 0.92, false}, Case{100, 0.60, false}, Case{300, 0.45, false},
                          Case{350, 0.45, true}, Case{0, 0.70, false}}) {
        QMetaObject::invokeMethod(grip, "reset");
        dismissed.clear();
        QMetaObject::invokeMethod(grip, "follow", Q_ARG(QVariant, 0.70), Q_ARG(QVariant, c.dy));
        EXPECT_NEAR(grip->property("fraction").toDouble(), c.fraction, 1e-9) << c.dy;
        QMetaObject::invokeMethod(grip, "release", Q_ARG(QVariant, 0.70), Q_ARG(QVariant, c.dy));
        EXPECT_EQ(dismissed.size(), c.dismisses ? 1 : 0) << c.dy;
    }
    EXPECT_EQ(loader.warnings().join(u'\n'), QString());
}

TEST_F(WatchRoomViewsTest, TheSettingsSheetWritesEachRealChangeOnce) {
    ASSERT_NO_THROW(runTask(AppSettings::instance().load()));
    QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Rooms/WatchRoomsSettingsSheet.qml")));
    std::unique_ptr<QObject> popup(component.createWithInitialProperties(
        {{"parent", QVariant::fromValue(window.contentItem())}}));
    ASSERT_TRUE(popup) << component.errorString().toStdString();
    QMetaObject::invokeMethod(popup.get(), "open");
    auto* sheet = popup->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(sheet);
    QQuickItem* tile = findItem(sheet, "watch-rooms-animations-tile");
    ASSERT_TRUE(tile);
    EXPECT_FALSE(tile->property("value").toBool()) << "a fresh installation: both off";
    // The tiles' and the close button's icons are glyphs of the app's icon font.
    for (const auto& [tileName, glyph] : {std::pair{"watch-rooms-landscape-tile", "group"},
                                          std::pair{"watch-rooms-animations-tile", "image_not_supported"}}) {
        QQuickItem* icon = findItem(findItem(sheet, tileName), "room-setting-icon");
        ASSERT_TRUE(icon) << tileName;
        EXPECT_EQ(icon->property("text").toString(), glyph);
        EXPECT_EQ(icon->property("font").value<QFont>().family(), "Material Icons") << tileName;
    }
    QQuickItem* close = findItem(sheet, "watch-rooms-settings-close");
    ASSERT_TRUE(close);
    auto* closeIcon = close->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(closeIcon);
    EXPECT_EQ(closeIcon->property("text").toString(), "close");
    // It opens over the lobby on the sheets' ground: the theme's inks.
    EXPECT_EQ(closeIcon->property("color").value<QColor>().rgba(), AppColors::palette().onSurface.rgba());
    int notified = 0;
    // The settings outlive the case: the count's connection must not.
    QObject counting;
    QObject::connect(&AppSettings::instance(), &AppSettings::watchRoomsAnimationsDisabledChanged, &counting,
                     [&] { ++notified; });
    QMetaObject::invokeMethod(tile, "toggled", Q_ARG(bool, true));
    EXPECT_TRUE(AppSettings::instance().watchRoomsAnimationsDisabled());
    EXPECT_TRUE(tile->property("value").toBool()) << "the switch follows at once";
    QMetaObject::invokeMethod(tile, "toggled", Q_ARG(bool, true));
    EXPECT_EQ(notified, 1) << "the value it already has changes nothing";
    QMetaObject::invokeMethod(tile, "toggled", Q_ARG(bool, false));
    EXPECT_EQ(notified, 2);
    runTask(AppSettings::instance().whenStored());
    const auto store = runTask(PreferencesStore::instance());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getBool("watch_rooms_animations_disabled_v1"), false);
    EXPECT_EQ(loader.warnings().join(u'\n'), QString());
}

// One press, one action: a control inside a tappable tile acts once, and a
// press on the tile beside it acts once too.
TEST_F(WatchRoomViewsTest, APressOnATileOrItsControlActsOnce) {
    const QVariantMap room = watchRoomTileValues(WatchRoom::fromJson(
        Json::parse(R"({"room_id":"r1","title":"Комната","members_count":2,"creator_name":"newnick"})")));
    struct Case {
        const char* file;
        QVariantMap properties;
        const char* signal;
        const char* control;  // empty: the tile itself, off its controls
    };
    const Case cases[] = {
        {"Lobby/WatchRoomTile", {{"room", room}}, SIGNAL(opened()), "watch-room-tile-enter"},
        {"Lobby/WatchRoomTile", {{"room", room}}, SIGNAL(opened()), ""},
        {"RoomSettingToggleTile", {{"title", "Отключить анимацию"}}, SIGNAL(toggled(bool)), "room-setting-switch"},
        {"RoomSettingToggleTile", {{"title", "Отключить анимацию"}}, SIGNAL(toggled(bool)), ""},
        {"FriendPickTile", {{"userId", 7}, {"name", "Лев"}}, SIGNAL(changedTo(bool)), "friend-pick-check"},
        {"FriendPickTile", {{"userId", 7}, {"name", "Лев"}}, SIGNAL(changedTo(bool)), ""},
    };
    for (const Case& c : cases) {
        QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Rooms/%1.qml").arg(c.file)));
        auto* tile = qobject_cast<QQuickItem*>(component.createWithInitialProperties(c.properties));
        ASSERT_TRUE(tile) << c.file << component.errorString().toStdString();
        items.emplace_back(tile);
        tile->setParentItem(window.contentItem());
        tile->setWidth(460);
        if (tile->height() <= 0) tile->setHeight(tile->implicitHeight());
        QSignalSpy acted(tile, c.signal);
        const std::string label = std::string(c.file) + " " + (c.control[0] ? c.control : "(tile)");
        if (c.control[0]) {
            QQuickItem* control = findItem(tile, c.control);
            ASSERT_TRUE(control) << label;
            ASSERT_TRUE(test::click(window, control)) << label;
        } else {
            // In the tile's top padding: no control there.
            ASSERT_TRUE(test::click(window, tile, QPointF(tile->width() / 2, 5))) << label;
        }
        test::spinUntil([] { return false; }, std::chrono::milliseconds(50));
        EXPECT_EQ(acted.size(), 1) << label;
        items.pop_back();
    }
    EXPECT_EQ(loader.warnings().join(u'\n'), QString());
}

// The strip and the bar show the room's own widgets: the host's chip from
// the leader record, the others in the avatar stack, the menus as pills.
TEST_F(WatchRoomViewsTest, TheStripAndTheBarUseTheRoomWidgets) {
    WatchRoomScreenState state;
    state.setRoomId(QStringLiteral("r9"));
    WatchRoomScreenState::Hooks& hooks = state.hooks();
    hooks.loadTitleRecord = [](const WatchRoom&) {};
    hooks.prefetchVoiceOptions = [](const WatchRoom&) {};
    hooks.bringPlayerToRoom = [](const WatchRoom&) {};
    hooks.followRoomState = [](const WatchRoom&) {};
    hooks.prewarmRoomSource = [](const WatchRoom&) {};
    hooks.refreshDecorations = [] { return Task<void>::ready(); };
    const auto enter = [&](Json room) {
        room["room_id"] = "r9";
        room["player_type"] = "internal";
        room["speed"] = 1.5;
        state.applyRoomState({WatchRoom::fromJson(room), {}, std::nullopt}, true);
    };
    const auto strip = [&](double width) {
        QQuickItem* item = load("WatchRoomMembersStrip", {{"roomState", QVariant::fromValue(&state)}});
        if (item) item->setSize({width, 52});
        return item;
    };
    const auto text = [](QQuickItem* item) { return item ? item->property("text").toString() : QStringLiteral("<none>"); };

    // Five members, the host without a name: "Создатель", three shown and "+1".
    Json members = Json::array({Json{{"user_id", 7}, {"name", " "}}, Json{{"user_id", 2}, {"name", "newnick"}},
                                Json{{"user_id", 3}}, Json{{"user_id", 4}, {"name", "Лев"}},
                                Json{{"user_id", 5}, {"name", "Ира"}}});
    enter(Json{{"creator_id", 7}, {"members", members}});
    struct Case {
        double width;
        int shown;
        double stackWidth;
        const char* extra;
    };
    for (const Case& c : {Case{420, 3, 96, "+1"}, Case{340, 2, 76, "+2"}}) {
        QQuickItem* item = strip(c.width);
        ASSERT_TRUE(item);
        QQuickItem* chip = findItem(item, "watch-room-leader-chip");
        ASSERT_TRUE(chip) << "the host is the leader chip";
        EXPECT_EQ(text(findItem(chip, "watch-room-leader-name")), "Создатель");
        QQuickItem* stack = findItem(item, "watch-room-member-avatars");
        ASSERT_TRUE(stack);
        EXPECT_EQ(stack->property("shown").toInt(), c.shown) << c.width;
        EXPECT_EQ(stack->width(), c.stackWidth) << c.width;
        EXPECT_EQ(text(findItem(stack, "watch-room-stack-extra")), c.extra) << c.width;
        EXPECT_LE(chip->x() + chip->width(), stack->x() + 1) << "the chip keeps to its share at " << c.width;
        if (c.width == 420) {
            window.setColor(QColor("#101722"));  // the room's dark page
            test::saveViewShot(window, QStringLiteral("watch-room-members-strip"));
        }
        int opened = 0;
        QObject::connect(&state, &WatchRoomScreenState::participantsRequested, item, [&] { ++opened; });
        const QPointF at = stack->mapToScene(QPointF(stack->width() / 2, stack->height() / 2));
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, window.mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&window, &event);
        }
        EXPECT_EQ(opened, 1) << "a tap on the stack opens the members sheet";
        items.pop_back();
    }

    // No creator among the members and none flagged: the room's own creator
    // fields make the leader; alone in the room there is no stack.
    enter(Json{{"creator_id", 9}, {"creator_name", "Хозяин"}, {"members", Json::array()}});
    QQuickItem* lone = strip(420);
    ASSERT_TRUE(lone);
    EXPECT_EQ(text(findItem(lone, "watch-room-leader-name")), "Хозяин");
    EXPECT_FALSE(findItem(lone, "watch-room-member-avatars")->isVisible());
    EXPECT_TRUE(findItem(lone, "watch-room-leader-marquee")->isVisible()) << "animations on: the name may slide";
    AppSettings::instance().setWatchRoomsAnimationsDisabled(true);
    enter(Json{{"creator_id", 9}, {"creator_name", "Хозяин"}, {"members", Json::array()}});
    EXPECT_FALSE(findItem(lone, "watch-room-leader-marquee")->isVisible()) << "animations off: no marquee";
    items.pop_back();

    QQuickItem* bar = load("WatchRoomControlBar", {{"roomState", QVariant::fromValue(&state)}});
    ASSERT_TRUE(bar);
    bar->setSize({720, 56});
    QQuickItem* speed = findItem(bar, "watch-room-speed-pill-face");
    ASSERT_TRUE(speed) << "the speed menu wears a pill";
    EXPECT_EQ(speed->property("label").toString(), "1.50×");
    QQuickItem* quality = findItem(bar, "watch-room-quality-face");
    ASSERT_TRUE(quality);
    EXPECT_EQ(quality->property("label").toString(), "Авто");
    EXPECT_DOUBLE_EQ(findItem(bar, "watch-room-quality")->opacity(), 0.62) << "no variants: it cannot open";
    const auto cursorOf = [](QQuickItem* control) {
        for (QObject* child : control->children()) {
            if (QByteArray(child->metaObject()->className()) == "QQuickHoverHandler")
                return Qt::CursorShape(child->property("cursorShape").toInt());
        }
        return Qt::ArrowCursor;
    };
    // A click cursor only on what takes a press.
    for (const auto& [name, cursor] : {std::pair{"watch-room-quality", Qt::ArrowCursor},  // no variants
                                       std::pair{"watch-room-speed-pill", Qt::ArrowCursor},  // a follower's
                                       std::pair{"watch-room-fill", Qt::PointingHandCursor}})
        EXPECT_EQ(cursorOf(findItem(bar, name)), cursor) << name;
    // The pickers and the fill button keep their gaps in either layout.
    {
        struct Gaps {
            double width;
            double pixelRatio;
            bool oneRow;
            double pills;  // quality to speed, speed to fill
        };
        const auto rightOf = [](QQuickItem* item) { return item->mapToScene(QPointF(item->width(), 0)).x(); };
        const auto leftOf = [](QQuickItem* item) { return item->mapToScene(QPointF(0, 0)).x(); };
        for (const Gaps& g : {Gaps{720, 1.0, true, 6}, Gaps{500, 3.0, false, 4}}) {
            bar->setProperty("devicePixelRatio", g.pixelRatio);
            bar->setSize({g.width, g.oneRow ? 56.0 : 96.0});
            ASSERT_TRUE(test::spinUntil([&] { return !QQuickTest::qIsPolishScheduled(&window); })) << g.width;
            ASSERT_EQ(bar->property("values").toMap().value("oneRow").toBool(), g.oneRow) << g.width;
            QQuickItem* qualityPill = findItem(bar, "watch-room-quality");
            QQuickItem* speedPill = findItem(bar, "watch-room-speed-pill");
            QQuickItem* fill = findItem(bar, "watch-room-fill");
            EXPECT_DOUBLE_EQ(leftOf(speedPill) - rightOf(qualityPill), g.pills) << g.width;
            EXPECT_DOUBLE_EQ(leftOf(fill) - rightOf(speedPill), g.pills) << g.width;
            EXPECT_DOUBLE_EQ(leftOf(findItem(bar, "watch-room-chat-toggle")) - rightOf(fill), 0) << g.width;
            EXPECT_DOUBLE_EQ(leftOf(findItem(bar, "watch-room-volume")) - rightOf(findItem(bar, "watch-room-play-button")),
                             8)
                << g.width;
            if (g.oneRow)
                EXPECT_DOUBLE_EQ(leftOf(qualityPill) - rightOf(findItem(bar, "watch-room-duration")), 8) << g.width;
            window.setColor(Qt::black);  // the player area under the bar
            test::saveViewShot(window, g.oneRow ? QStringLiteral("watch-room-control-bar-one-row")
                                                : QStringLiteral("watch-room-control-bar-two-rows"));
        }
        bar->setProperty("devicePixelRatio", 1.0);
        bar->setSize({720, 56});
    }
    // The menus and the buttons' hints keep the room's dark panel whatever
    // the app theme is.
    const bool wasDark = AppThemeController::instance().isDark();
    AppThemeController::instance().setDark(false);
    for (const char* name : {"watch-room-speed-menu", "watch-room-quality-menu"}) {
        auto* menu = bar->findChild<QObject*>(QString::fromLatin1(name));
        ASSERT_TRUE(menu) << name;
        auto* face = menu->property("background").value<QQuickItem*>();
        ASSERT_TRUE(face) << name;
        EXPECT_EQ(face->property("color").value<QColor>(), WatchRoomDarkTheme::panel()) << name;
    }
    // The sliders' tracks and handles too: a light-theme track would vanish on the black bar.
    for (const char* name : {"watch-room-seek", "watch-room-volume-slider"}) {
        QQuickItem* slider = findItem(bar, name);
        ASSERT_TRUE(slider) << name;
        QColor shown[2];
        for (const bool dark : {true, false}) {
            AppThemeController::instance().setDark(dark);
            auto* track = slider->property("background").value<QQuickItem*>();
            ASSERT_TRUE(track) << name;
            shown[dark] = track->property("color").value<QColor>();
        }
        EXPECT_EQ(shown[false], shown[true]) << name << ": the same track whatever the app theme";
        EXPECT_GT(shown[false].lightness(), 200) << name << ": a light track on the black bar";
        auto* handle = slider->property("handle").value<QQuickItem*>();
        ASSERT_TRUE(handle) << name;
        if (slider->isEnabled()) EXPECT_EQ(handle->property("color").value<QColor>(), WatchRoomDarkTheme::accent()) << name;
    }
    const auto isToolTip = [](const QObject* object) {
        for (const QMetaObject* type = object->metaObject(); type; type = type->superClass()) {
            if (qstrcmp(type->className(), "QQuickToolTip") == 0) return true;
        }
        return false;
    };
    for (const char* name : {"watch-room-quality", "watch-room-speed-pill", "watch-room-fill", "watch-room-chat-toggle",
                             "watch-room-bar-room-action"}) {
        QQuickItem* button = findItem(bar, name);
        ASSERT_TRUE(button) << name;
        QObject* tip = nullptr;
        for (QObject* child : button->children()) {
            if (isToolTip(child)) tip = child;
        }
        ASSERT_TRUE(tip) << name << ": its hint is the room's own";
        EXPECT_FALSE(tip->property("text").toString().isEmpty()) << name;
        auto* face = tip->property("background").value<QQuickItem*>();
        auto* words = tip->property("contentItem").value<QQuickItem*>();
        ASSERT_TRUE(face && words) << name;
        EXPECT_EQ(face->property("color").value<QColor>(), WatchRoomDarkTheme::panel()) << name;
        EXPECT_EQ(words->property("color").value<QColor>(), WatchRoomDarkTheme::text()) << name;
    }
    AppThemeController::instance().setDark(wasDark);
    // Every button of the bar shows a glyph of the icon font.
    const struct {
        const char* icon;
        const char* name;
    } glyphs[] = {
        {"watch-room-play-button-icon", "play_arrow"},  {"watch-room-mute-icon", "volume_up"},
        {"watch-room-fill-icon", "aspect_ratio"},       {"watch-room-chat-toggle-icon", "chat_bubble"},
        {"watch-room-bar-room-action-icon", "logout"},
    };
    for (const auto& g : glyphs) {
        QQuickItem* icon = findItem(bar, g.icon);
        ASSERT_TRUE(icon) << g.icon;
        EXPECT_EQ(icon->property("name").toString(), g.name) << g.icon;
        EXPECT_EQ(icon->property("font").value<QFont>().family(), "Material Icons") << g.icon;
    }
    items.clear();  // before the state they show
    EXPECT_EQ(loader.warnings().join(u'\n'), QString());
}

}  // namespace
}  // namespace quorvinel
