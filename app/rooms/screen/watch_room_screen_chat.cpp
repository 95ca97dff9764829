// The room chat: sending, dictating into the composer, the rows the chat
// and the floating bubbles show; and what a user does to other members:
// a friend request, a personal message, the profile, moderation and
// invitations.

#include "core/api/api_failure_texts.h"
#include "core/async/clock.h"
#include "core/decorations/decor_asset_resolvers.h"
#include "core/messages/message_links.h"
#include "core/posts/external_link_opener.h"
#include "core/texts/translate.h"
#include "rooms/screen/watch_room_screen_state.h"

#include "rooms/screen/watch_room_chat_panel.h"
#include "rooms/screen/watch_room_control_bar.h"
#include "core/messages/voice_dictation.h"
#include "rooms/watch_room_participants.h"
#include "shell/home/catalog_card_rules.h"
#include "shell/home/speech_recognizer.h"

#include <QLoggingCategory>

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

Q_LOGGING_CATEGORY(lcRoomChat, "quorvinel.rooms.chat")

using namespace std::chrono_literals;
using home::SpeechRecognizer;

constexpr int kDictationPauseSeconds = 3;
constexpr int kFloatingShown = 4;
constexpr auto kFloatingFor = 4s;
constexpr auto kSheetCloseWait = 140ms;

const QColor kLeaderColour(0xff, 0xd1, 0x66);
const QColor kModeratorColour(0x40, 0xc4, 0xff);

}  // namespace

// ---- the composer and sending ----

void WatchRoomScreenState::setComposerText(const QString& text) {
    // The server refuses longer messages: typed or dictated, the text stops there.
    const QString capped = capRoomChatText(text);
    if (capped == composerText_) {
        // The view still shows the longer text: it takes the capped one back.
        if (capped != text) emit composerTextChanged();
        return;
    }
    composerText_ = capped;
    emit composerTextChanged();
}

void WatchRoomScreenState::setComposerFocused(bool focused) {
    if (focused == composerFocused_) return;
    composerFocused_ = focused;
    const bool near = chatPinnedToBottom || chatWithin(kComposerNearDistance);
    if (focused) {
        cancelControlsAutoHide();
        setControlsVisible(false);
        // The typist sees the end of the chat; a far reader is taken there at once.
        requestChatScroll(true, !near);
    } else {
        if (near) requestChatScroll(true, false);
        scheduleControlsAutoHide(true);
        emit composerBlurRequested();
    }
    emit changed();
}

void WatchRoomScreenState::sendComposer() {
    launch([self = QPointer<WatchRoomScreenState>(this)]() -> Task<void> {
        if (self) co_await self->sendMessage();
    });
}

Task<void> WatchRoomScreenState::sendMessage() {
    const QString text = composerText_.trimmed();
    const bool refocus = composerFocused_ && chatVisible_;
    const qint64 user = userId();
    if (user <= 0 || text.isEmpty() || sending_ || !canWriteRoomChat() || !room_ || disposed_) co_return;
    if (dictating_ && !dictationFinishing_) {
        stopRecognizer();
        dictating_ = false;
    }
    sending_ = true;
    rebuild();
    QPointer<WatchRoomScreenState> self(this);
    const QString roomId = room_->id;
    try {
        const WatchRoomMessage sent = hooks_.sendWatchRoomMessage
                                          ? co_await hooks_.sendWatchRoomMessage(roomId, text, user)
                                          : co_await WatchRoomsApi::sendWatchRoomMessage(roomId, text, user);
        if (!self || disposed_) co_return;
        setComposerText(QString());
        revealControls(false);
        messages_ = mergeMessages(messages_, {sent});
        sending_ = false;
        rebuild();
        requestChatScroll(true, false);
    } catch (...) {
        if (!self || disposed_) co_return;
        sending_ = false;
        rebuild();
        toast(translateText(cleanErrorText(std::current_exception())));
    }
    if (refocus && self && !disposed_) keepComposerKeyboard();
}

// ---- dictation ----

void WatchRoomScreenState::revealControlsDroppingFocus() {
    setComposerFocused(false);
    setControlsVisible(true);
    revealControls(true);
}

void WatchRoomScreenState::stopRecognizer() {
    if (!recognizerListening_) return;
    recognizerListening_ = false;
    try {
        SpeechRecognizer::instance().stop();
    } catch (const std::exception& e) {
        qCDebug(lcRoomChat) << "Stopping the recognizer:" << e.what();
    }
}

void WatchRoomScreenState::toggleDictation() {
    launch([self = QPointer<WatchRoomScreenState>(this)]() -> Task<void> {
        if (self) co_await self->toggleDictationNow();
    });
}

Task<void> WatchRoomScreenState::toggleDictationNow() {
    if (disposed_) co_return;
    if (dictating_) {
        stopRecognizer();
        if (!dictatedText_.isEmpty()) {
            co_await finishDictation(dictatedText_);
            co_return;
        }
        dictating_ = false;
        revealControlsDroppingFocus();
        rebuild();
        co_return;
    }
    if (!canWriteRoomChat() || sending_) co_return;
    QPointer<WatchRoomScreenState> self(this);
    const bool granted = co_await ensureMicrophone();
    if (!self || disposed_ || !granted) co_return;
    dictationPrefix_ = composerText_.trimmed();
    dictatedText_.clear();
    dictationFinishing_ = false;
    dictating_ = true;
    revealControlsDroppingFocus();
    rebuild();
    const quint64 generation = ++dictationGeneration_;
    recognizerListening_ = true;
    SpeechRecognizer::instance().listen(speechLocale_.value_or(QString()), kDictationPauseSeconds,
                                        [self, generation](const QString& words, bool final) {
                                            if (self && generation == self->dictationGeneration_)
                                                self->onDictationResult(words, final);
                                        });
}

void WatchRoomScreenState::onDictationResult(const QString& words, bool final) {
    const QString heard = words.trimmed();
    if (heard.isEmpty()) return;
    dictatedText_ = heard;
    setComposerText(VoiceDictationMixin::mergeDictatedText(dictationPrefix_, heard));
    if (final) {
        launch([self = QPointer<WatchRoomScreenState>(this), heard]() -> Task<void> {
            if (self) co_await self->finishDictation(heard);
        });
    }
}

void WatchRoomScreenState::onDictationStatus(const QString& status) {
    const QString lowered = status.toLower();
    if (lowered != u"done" && lowered != u"notlistening") return;
    recognizerListening_ = false;
    if (dictating_ && !dictatedText_.isEmpty() && !dictationFinishing_) {
        launch([self = QPointer<WatchRoomScreenState>(this), text = dictatedText_]() -> Task<void> {
            if (self) co_await self->finishDictation(text);
        });
        return;
    }
    if (dictationFinishing_) return;
    dictating_ = false;
    revealControlsDroppingFocus();
    rebuild();
}

void WatchRoomScreenState::onDictationError(const QString& message) {
    recognizerListening_ = false;
    dictating_ = false;
    dictationFinishing_ = false;
    revealControlsDroppingFocus();
    rebuild();
    toast(translateTextWith(QStringLiteral("Голосовой ввод недоступен: {message}"), {{QStringLiteral("message"), message}}));
}

Task<void> WatchRoomScreenState::finishDictation(QString text) {
    const QString composed = VoiceDictationMixin::mergeDictatedText(dictationPrefix_, text).trimmed();
    if (composed.isEmpty() || dictationFinishing_) co_return;
    dictationFinishing_ = true;
    setComposerText(composed);
    stopRecognizer();
    dictating_ = false;
    rebuild();
    QPointer<WatchRoomScreenState> self(this);
    co_await sendMessage();
    if (!self || disposed_) co_return;
    dictationFinishing_ = false;
    revealControlsDroppingFocus();
    rebuild();
}

void WatchRoomScreenState::answerMicrophone(bool proceed) {
    if (!microphoneAnswer_) return;
    const Completer<bool> answer = *microphoneAnswer_;
    microphoneAnswer_.reset();
    emit changed();
    answer.complete(proceed);
}

Task<bool> WatchRoomScreenState::ensureMicrophone() {
    QPointer<WatchRoomScreenState> self(this);
    SpeechRecognizer& recognizer = SpeechRecognizer::instance();
    if (!recognizer.hasPermission()) {
        if (microphoneAnswer_) co_return false;
        microphoneAnswer_.emplace();
        const Task<bool> asked = microphoneAnswer_->task();
        emit changed();
        const bool proceed = co_await asked;
        if (!self || disposed_ || !proceed) co_return false;
    }
    const quint64 generation = dictationGeneration_;
    const bool ready = SpeechRecognizer::instance().initialize(
        [self, generation](const QString& message) {
            if (self && generation <= self->dictationGeneration_ && !self->disposed_) self->onDictationError(message);
        },
        [self](const QString& status) {
            if (self && !self->disposed_) self->onDictationStatus(status);
        });
    if (!ready) {
        toast(translateText(
            QStringLiteral("Не удалось получить доступ к микрофону. Разрешите его в настройках устройства.")));
        co_return false;
    }
    speechLocale_ = pickSpeechLocale();
    co_return true;
}

std::optional<QString> WatchRoomScreenState::pickSpeechLocale() {
    try {
        return home::pickSpeechLocale(SpeechRecognizer::instance().locales());
    } catch (const std::exception& e) {
        qCDebug(lcRoomChat) << "The recognizer's locales:" << e.what();
        return std::nullopt;
    }
}

// ---- member actions ----

const WatchRoomMember* WatchRoomScreenState::memberById(qint64 userId) const {
    if (!room_) return nullptr;
    for (const WatchRoomMember& member : room_->members) {
        if (member.userId == userId) return &member;
    }
    return nullptr;
}

const WatchRoomMember* WatchRoomScreenState::sheetMemberById(qint64 userId) const {
    if (!sheetRoom_) return memberById(userId);
    for (const WatchRoomMember& member : sheetRoom_->members) {
        if (member.userId == userId) return &member;
    }
    return nullptr;
}

WatchRoomParticipantRules WatchRoomScreenState::sheetRules() const {
    if (sheetRoom_) return WatchRoomParticipantRules(*sheetRoom_, userId(), sheetCanModerate_);
    return WatchRoomParticipantRules(room_.value_or(WatchRoom{}), userId(), canModerateRoom());
}

void WatchRoomScreenState::memberAction(qint64 userId, const QString& action) {
    const WatchRoomMember* found = sheetMemberById(userId);
    if (!found) return;
    const WatchRoomMember member = *found;
    if (action == u"profile") {
        openProfile(member);
    } else if (action == u"pm") {
        openPrivateMessage(member);
    } else if (action == u"friend_add") {
        launch([self = QPointer<WatchRoomScreenState>(this), member]() -> Task<void> {
            if (self) co_await self->sendFriendRequest(member);
        });
    } else if (action.startsWith(u"friend_")) {
        return;  // the disabled entries
    } else {
        launch([self = QPointer<WatchRoomScreenState>(this), member, action]() -> Task<void> {
            if (self) co_await self->moderateMember(member, action);
        });
    }
}

Task<void> WatchRoomScreenState::sendFriendRequest(WatchRoomMember member) {
    const qint64 user = userId();
    if (user <= 0) {
        toast(translateText(QStringLiteral("Войдите в профиль, чтобы добавить друга.")));
        co_return;
    }
    if (member.userId <= 0 || member.userId == user) co_return;
    QPointer<WatchRoomScreenState> self(this);
    try {
        if (hooks_.sendFriendRequest)
            co_await hooks_.sendFriendRequest(member.userId, user);
        else
            co_await FriendsApi::sendFriendRequest(member.userId, user);
        if (!self || disposed_) co_return;
        const QString name = member.name.trimmed();
        toast(translateTextWith(QStringLiteral("Заявка в друзья отправлена: {name}"),
                                {{QStringLiteral("name"), name.isEmpty() ? translateText(QStringLiteral("пользователю"))
                                                                         : name}}));
        co_await pollRoomState();
    } catch (...) {
        if (self && !disposed_) toast(cleanErrorText(std::current_exception()));
    }
}

void WatchRoomScreenState::openPrivateMessage(const WatchRoomMember& member) {
    const qint64 user = userId();
    if (user <= 0) {
        toast(translateText(QStringLiteral("Войдите в профиль, чтобы написать пользователю.")));
        return;
    }
    if (member.userId <= 0 || member.userId == user) {
        toast(translateText(QStringLiteral("Это ваш профиль.")));
        return;
    }
    emit closeSheetRequested();
    WatchRoomMember shown = member;
    shown.name = member.name.trimmed().isEmpty() ? translateText(QStringLiteral("Участник")) : member.name.trimmed();
    clock::singleShot(kSheetCloseWait, this, [this, shown] {
        if (disposed_ || !navigation().openPersonalMessage) return;
        navigation().openPersonalMessage(view_, shown, [self = QPointer<WatchRoomScreenState>(this)] {
            if (self) self->revealControls(false);
        });
    });
}

void WatchRoomScreenState::openProfile(const WatchRoomMember& member) {
    if (member.userId <= 0) return;
    emit closeSheetRequested();
    const qint64 id = member.userId;
    clock::singleShot(kSheetCloseWait, this, [this, id] {
        if (disposed_ || !navigation().openProfile) return;
        navigation().openProfile(view_, id, [self = QPointer<WatchRoomScreenState>(this)] {
            if (self) self->revealControls(false);
        });
    });
}

Task<void> WatchRoomScreenState::moderateMember(WatchRoomMember member, QString action) {
    const qint64 user = userId();
    if (user <= 0 || !room_ || !canModerateRoom() || member.userId <= 0) co_return;
    QPointer<WatchRoomScreenState> self(this);
    const QString roomId = room_->id;
    try {
        const WatchRoomStateReply reply =
            hooks_.moderateWatchRoom ? co_await hooks_.moderateWatchRoom(action, roomId, member.userId, user)
                                     : co_await WatchRoomsApi::moderateWatchRoom(action, roomId, member.userId, user);
        if (!self || disposed_) co_return;
        applyRoomState(reply);
        emit closeSheetRequested();
    } catch (...) {
        if (self && !disposed_) toast(cleanErrorText(std::current_exception()));
    }
}

void WatchRoomScreenState::inviteFriends() {
    if (userId() <= 0 || !room_ || !canModerateRoom()) return;
    emit inviteDialogRequested();
}

void WatchRoomScreenState::sendInvitations(const QVariantList& userIds) {
    QList<qint64> ids;
    for (const QVariant& id : userIds) {
        bool ok = false;
        const qint64 value = id.toLongLong(&ok);
        if (ok && value > 0 && !ids.contains(value)) ids << value;
    }
    launch([self = QPointer<WatchRoomScreenState>(this), ids]() -> Task<void> {
        if (self) co_await self->inviteUsers(ids);
    });
}

Task<void> WatchRoomScreenState::inviteUsers(QList<qint64> userIds) {
    const qint64 user = userId();
    if (userIds.isEmpty() || user <= 0 || !room_ || !canModerateRoom() || disposed_) co_return;
    QPointer<WatchRoomScreenState> self(this);
    const QString roomId = room_->id;
    try {
        const WatchRoomInviteResult result = hooks_.inviteWatchRoom
                                                 ? co_await hooks_.inviteWatchRoom(userIds, roomId, user)
                                                 : co_await WatchRoomsApi::inviteWatchRoom(userIds, roomId, user);
        if (!self || disposed_) co_return;
        toast(translateTextWith(QStringLiteral("Отправлено приглашений: {count}"),
                                {{QStringLiteral("count"), QString::number(result.invitedUserIds.size())}}));
        co_await pollRoomState();
    } catch (...) {
        if (self && !disposed_) toast(cleanErrorText(std::current_exception()));
    }
}

// ---- what the chat and the sheets show ----

QVariantList WatchRoomScreenState::chatRows() const {
    QVariantList rows;
    const qint64 user = userId();
    const qint64 creator = room_ ? room_->creatorId : 0;
    for (const WatchRoomMessage& message : messages_) {
        if (message.isSystem) continue;
        const WatchRoomMember* sender = memberById(message.userId);
        const bool fromLeader = message.isLeader || (message.userId > 0 && message.userId == creator);
        const bool fromModerator = !fromLeader && (message.isModerator || (sender && sender->isModerator));
        const QString name = message.userName.trimmed();
        const QString shownName = name.isEmpty() ? translateText(QStringLiteral("Участник")) : name;
        QString frame = message.shownFrameKey();
        if (frame.isEmpty() && sender) frame = sender->shownFrameKey();
        QString decor = message.shownAvatarKey();
        if (decor.isEmpty() && sender) decor = sender->shownAvatarKey();
        QString avatar = message.avatar;
        if (avatar.isEmpty() && sender) avatar = sender->avatar;
        const QColor role = fromLeader ? kLeaderColour : fromModerator ? kModeratorColour : QColor(255, 255, 255, 179);
        rows << QVariantMap{{QStringLiteral("id"), message.id},
                            {QStringLiteral("isMine"), user > 0 && message.userId == user},
                            {QStringLiteral("name"), shownName},
                            {QStringLiteral("initial"), name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper()},
                            {QStringLiteral("html"), linkifiedMessageHtml(message.text)},
                            {QStringLiteral("text"), message.text},
                            {QStringLiteral("time"), message.createdAt.toLocalTime().toString(QStringLiteral("HH:mm"))},
                            {QStringLiteral("avatar"), avatar},
                            {QStringLiteral("frameKey"), frame.trimmed()},
                            {QStringLiteral("avatarDecorKey"), decor.trimmed()},
                            {QStringLiteral("framePath"), profileFrameAssetPath(frame).value_or(QString())},
                            {QStringLiteral("decorationPath"), profileAvatarAssetPath(decor).value_or(QString())},
                            {QStringLiteral("fromLeader"), fromLeader},
                            {QStringLiteral("fromModerator"), fromModerator},
                            {QStringLiteral("roleColor"), role}};
    }
    return rows;
}

void WatchRoomScreenState::showFloatingMessages(const QList<WatchRoomMessage>& messages) {
    for (const WatchRoomMessage& message : messages) {
        if (!message.isSystem) floating_ << message;
    }
    // The newest by id, whatever order the replies came in.
    std::stable_sort(floating_.begin(), floating_.end(),
                     [](const WatchRoomMessage& a, const WatchRoomMessage& b) { return a.id < b.id; });
    if (floating_.size() > kFloatingShown) floating_ = floating_.mid(floating_.size() - kFloatingShown);
    floatingTimer_.start(kFloatingFor, [this] {
        floating_.clear();
        emit changed();
    });
    emit changed();
}

QVariantList WatchRoomScreenState::floatingRows() const {
    QVariantList rows;
    for (const WatchRoomMessage& message : floating_) {
        const QString name = message.userName.trimmed();
        rows << QVariantMap{{QStringLiteral("id"), message.id},
                            {QStringLiteral("name"), name.isEmpty() ? translateText(QStringLiteral("Участник")) : name},
                            {QStringLiteral("text"), message.text}};
    }
    return rows;
}

namespace {

QVariantList participantRowsOf(const WatchRoomParticipantRules& rules) {
    QVariantList rows;
    for (const WatchRoomParticipantRow& row : rules.rows()) {
        rows << QVariantMap{{QStringLiteral("userId"), row.member.userId},
                            {QStringLiteral("name"), row.displayName},
                            {QStringLiteral("initial"), row.initial},
                            {QStringLiteral("avatar"), row.member.avatar},
                            {QStringLiteral("role"), row.roleLabel},
                            {QStringLiteral("isSelf"), row.isSelf},
                            {QStringLiteral("isLeader"), row.rowIsLeader},
                            {QStringLiteral("isModerator"), row.member.isModerator && !row.rowIsLeader},
                            {QStringLiteral("chatMuted"), row.member.chatMuted},
                            {QStringLiteral("showMenu"), row.showMenu}};
    }
    return rows;
}

}  // namespace

QVariantList WatchRoomScreenState::participantRows() const {
    if (!room_) return {};
    return participantRowsOf(WatchRoomParticipantRules(*room_, userId(), canModerateRoom()));
}

QVariantList WatchRoomScreenState::participantsSheetRows() const {
    if (!sheetRoom_ && !room_) return {};
    return participantRowsOf(sheetRules());
}

QVariantList WatchRoomScreenState::memberMenu(qint64 userId) const {
    QVariantList entries;
    const WatchRoomMember* member = sheetMemberById(userId);
    if (!member) return entries;
    const WatchRoomParticipantRules rules = sheetRules();
    for (const WatchRoomMemberMenuEntry& entry : rules.menu(rules.row(*member))) {
        entries << QVariantMap{{QStringLiteral("value"), entry.value},
                               {QStringLiteral("icon"), entry.icon},
                               {QStringLiteral("label"), entry.label},
                               {QStringLiteral("enabled"), entry.enabled},
                               {QStringLiteral("danger"), entry.danger},
                               {QStringLiteral("divider"), entry.isDivider()}};
    }
    return entries;
}

bool WatchRoomScreenState::internalPlaying() const {
    const Controller controller = internalController();
    return controller && controller->value().isPlaying;
}

QString WatchRoomScreenState::speedLabel() const {
    return roomSpeedLabel(room_ ? room_->speed : 1.0);
}

void WatchRoomScreenState::openChatLink(const QString& link) {
    // Links from the chat open only through the warning.
    launch([view = view_, link] { return openExternalLink(view, link); });
}

}  // namespace quorvinel
