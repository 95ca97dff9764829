// The chat panel beside or below the player: the members strip with the
// host and the room button, the composer's face, and the room actions
// sheet with the confirmations it leads to.

#include "core/async/clock.h"
#include "core/decorations/decor_asset_resolvers.h"
#include "core/texts/translate.h"
#include "rooms/screen/watch_room_chat_panel.h"
#include "rooms/screen/watch_room_layout.h"
#include "rooms/screen/watch_room_screen_state.h"
#include "rooms/screen/watch_room_widget_rules.h"

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

}  // namespace

WatchRoomMember WatchRoomScreenState::hostMember() const {
    if (!room_) return {};
    WatchRoomMember host = watchRoomHostMember(*room_);
    if (host.name == u"Создатель") host.name = translateText(host.name);
    return host;
}

double WatchRoomScreenState::sidePanelWidth(double width) const { return watchRoomSidePanelWidth(width); }

QVariantMap WatchRoomScreenState::membersStripValues(bool tall, double width) const {
    if (!room_) return {};
    const WatchRoomMembersStrip strip = watchRoomMembersStrip(*room_, tall, width);
    QVariantList avatars;
    for (const WatchRoomMember& member : strip.shown) avatars << watchRoomMemberPicture(member);
    const WatchRoomMember leader = hostMember();
    QVariantMap host = watchRoomMemberPicture(leader);
    host.insert(QStringLiteral("name"), room_widgets::leaderDisplayName(leader));
    const bool actions = hasRoomActions();
    return QVariantMap{
        {QStringLiteral("host"), host},
        {QStringLiteral("avatars"), avatars},
        {QStringLiteral("restCount"), strip.restCount},
        {QStringLiteral("group"), strip.group},
        {QStringLiteral("hostShare"), strip.hostShare},
        {QStringLiteral("pillShare"), strip.pillShare},
        {QStringLiteral("height"), strip.height},
        {QStringLiteral("padding"), strip.sidePadding},
        {QStringLiteral("statusText"), readyBannerText()},
        {QStringLiteral("roomActions"), actions},
        {QStringLiteral("buttonIcon"), actions ? QStringLiteral("more_vert") : QStringLiteral("logout")},
        {QStringLiteral("buttonTooltip"), translateText(actions ? QStringLiteral("Действия комнаты")
                                                                : QStringLiteral("Выйти из комнаты"))},
    };
}

QVariantMap WatchRoomScreenState::composerFace() const {
    WatchRoomComposerInputs in;
    in.canWrite = canWriteRoomChat();
    in.listening = dictating_;
    in.sendingMessage = sending_;
    in.sendingDictation = dictationFinishing_;
    in.length = int(composerText_.size());
    const WatchRoomComposerFace face = watchRoomComposerFace(in);
    return QVariantMap{{QStringLiteral("hint"), translateText(face.hint)},
                       {QStringLiteral("locked"), face.locked},
                       {QStringLiteral("fieldEnabled"), face.fieldEnabled},
                       {QStringLiteral("micTooltip"), translateText(face.micTooltip)},
                       {QStringLiteral("micEnabled"), face.micEnabled},
                       {QStringLiteral("sendEnabled"), face.sendEnabled},
                       {QStringLiteral("sendBusy"), face.sendBusy}};
}

QString WatchRoomScreenState::composerCounter(int length) const {
    WatchRoomComposerInputs in;
    in.length = length;
    return watchRoomComposerFace(in).counter;
}

int WatchRoomScreenState::chatMessageLimit() const { return kRoomChatMessageLimit; }

QVariantList WatchRoomScreenState::roomActionRows() const {
    QVariantList rows;
    if (!room_) return rows;
    const WatchRoomActionRole role{voiceRoom(), userLeads(), canModerateRoom(), canCloseRoom()};
    for (const WatchRoomActionItem& item : watchRoomActionItems(role)) {
        rows << QVariantMap{{QStringLiteral("value"), item.value},
                            {QStringLiteral("icon"), item.icon},
                            {QStringLiteral("title"), translateText(item.title)},
                            {QStringLiteral("subtitle"), translateText(item.subtitle)}};
    }
    return rows;
}

void WatchRoomScreenState::chooseRoomAction(const QString& value) {
    if (disposed_ || !room_) return;
    // Only what the sheet offers now: a stale sheet cannot start a flow the
    // role has lost meanwhile.
    bool offered = false;
    for (const QVariant& row : roomActionRows()) offered = offered || row.toMap().value("value").toString() == value;
    if (!offered) return;
    if (value == u"kodik") {
        openKodikSettings();
    } else if (value == u"invite") {
        inviteFriends();
    } else if (value == u"members") {
        openParticipants();
    } else if (value == u"close") {
        confirmCloseRoom();
    } else if (value == u"leave") {
        confirmLeave();
    }
}

void WatchRoomScreenState::confirmLeave() {
    if (disposed_) return;
    emit leaveConfirmationRequested();
}

void WatchRoomScreenState::confirmCloseRoom() {
    if (disposed_ || !room_ || !userLeads() || !canCloseRoom()) return;
    emit closeConfirmationRequested();
}

void WatchRoomScreenState::keepComposerKeyboard() {
    if (disposed_ || !chatVisible_ || !canWriteRoomChat()) return;
    emit composerFocusRequested();
    clock::singleShot(0ms, this, [this] {
        if (!disposed_ && chatVisible_ && canWriteRoomChat()) emit composerFocusRequested();
    });
}

}  // namespace quorvinel
