// What a user does to one message of the open chat: the pinned bar and the
// pins list, the message menu with its actions, restricting the author or
// making the author a moderator, and forwarding a copy elsewhere.
#include "messages/group_chat/group_chat_screen_state.h"

#include "core/async/async.h"
#include "core/errors.h"
#include "core/messages/message_body_blocks.h"
#include "core/messages/message_plain_text.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "messages/group_chat/group_chat_bubble_rules.h"
#include "messages/group_chat/group_chat_load_rules.h"
#include "messages/shared/chat_links.h"

#include <QPointer>

namespace quorvinel {
namespace {

QString failureText(std::exception_ptr failure) { return translateText(stripExceptionPrefix(failure)); }

QString pinText(const Json& pin, const char* key) {
    const auto it = pin.is_object() ? pin.find(key) : pin.end();
    return it != pin.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

}  // namespace

const GroupChatMessage* GroupChatScreenState::shownMessage(qint64 id) const {
    for (const GroupChatMessage& m : list_.messages()) {
        if (m.id == id) return &m;
    }
    return nullptr;
}

// The pinned bar and the pins list.

QVariantList GroupChatScreenState::qmlPinRows() const {
    QVariantList out;
    const bool moderator = hasModeratorRole();
    for (const Json& pin : pins_) {
        const QString author = pinText(pin, "user_name").trimmed();
        out << QVariantMap{{QStringLiteral("id"), double(pinMessageIdOf(pin))},
                           {QStringLiteral("title"), author.isEmpty() ? translateText(QStringLiteral("Сообщение")) : author},
                           {QStringLiteral("excerpt"), messageExcerpt(pinText(pin, "text"), 120)},
                           {QStringLiteral("verified"), isEveningRecord()},
                           {QStringLiteral("canUnpin"), moderator}};
    }
    return out;
}

void GroupChatScreenState::tapPinnedBar() {
    const PinnedBarContent bar = pinnedBar();
    if (!bar.shown) return;
    if (bar.jumpId > 0) jumpToMessage(double(bar.jumpId));
    else if (!pins_.isEmpty()) emit pinsListRequested();
}

void GroupChatScreenState::choosePinRow(double messageId) {
    if (qint64(messageId) > 0) jumpToMessage(messageId);
}

void GroupChatScreenState::unpinFromListOf(double messageId) {
    const qint64 id = qint64(messageId);
    if (id < 1) return;
    launch([self = QPointer(this), id]() -> Task<void> {
        if (self) co_await self->unpinFromList(id);
    });
}

Task<bool> GroupChatScreenState::requestOrToast(Task<void> request) {
    QPointer<GroupChatScreenState> self(this);
    std::exception_ptr failure;
    try {
        co_await std::move(request);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !mounted()) co_return false;
    if (failure) {
        emit toastRequested(failureText(failure));
        co_return false;
    }
    co_return true;
}

Task<void> GroupChatScreenState::unpinFromList(qint64 messageId) {
    const qint64 userId = signedInUserId();
    if (userId < 1) co_return;
    QPointer<GroupChatScreenState> self(this);
    if (!co_await requestOrToast(api_.unpin(chatId_, messageId, userId))) co_return;
    setPinLocally(messageId, false);
    launch([self]() -> Task<void> {
        if (self) co_await self->refreshPins();
    });
    launch([self]() -> Task<void> {
        if (self) co_await self->pollNewMessages();
    });
}

void GroupChatScreenState::setPinLocally(qint64 messageId, bool pinned, const QString& text, const QString& userName) {
    ++pinsGeneration;
    const QList<Json> next = pinsWithLocalChange(pins_, messageId, pinned, text, userName);
    pinsLoaded_ = true;
    setPins(next);
    rebuild();
}

// The message menu.

MessageMenuContext GroupChatScreenState::menuContext() const {
    MessageMenuContext c;
    c.me = signedInUserId();
    const auto& account = UserSession::instance().current();
    c.myGroup = account && account->groupId ? *account->groupId : 0;
    c.moderator = hasModeratorRole();
    c.evening = isEveningRecord();
    c.pinnedMessageId = chat_ ? chat_->pinnedMessageId : 0;
    c.pins = pins_;
    c.pinsLoaded = pinsLoaded_;
    c.now = clock::localNow();
    return c;
}

QList<MessageMenuEntry> GroupChatScreenState::menuEntriesFor(const GroupChatMessage& m) const {
    return groupMessageMenuEntries(m, menuContext());
}

QVariantList GroupChatScreenState::messageMenuEntriesOf(double messageId) const {
    QVariantList out;
    const GroupChatMessage* m = shownMessage(qint64(messageId));
    if (!m) return out;
    for (const MessageMenuEntry& entry : menuEntriesFor(*m)) out << entry.toMap();
    return out;
}

QString GroupChatScreenState::myReactionOf(double messageId) const {
    const GroupChatMessage* m = shownMessage(qint64(messageId));
    return m ? m->myReaction : QString();
}

void GroupChatScreenState::openMessageMenu(double messageId, bool popup, const QRectF& anchor) {
    const GroupChatMessage* m = shownMessage(qint64(messageId));
    if (!m || m->isSystem || !mounted()) return;
    emit messageMenuRequested(messageId, messageMenuEntriesOf(messageId), m->myReaction, popup, anchor);
}

void GroupChatScreenState::chooseMessageAction(double messageId, const QString& choice) {
    const GroupChatMessage* m = shownMessage(qint64(messageId));
    if (!m || !mounted()) return;
    onMessageMenuAction(*m, choice);
}

void GroupChatScreenState::onMessageMenuAction(const GroupChatMessage& m, const QString& choice) {
    if (m.isSystem) return;
    const auto run = [this](auto action) {
        launch([self = QPointer(this), action]() -> Task<void> {
            if (self) co_await action(self.data());
        });
    };
    if (choice.startsWith(QStringLiteral("react:"))) {
        toggleReactionOf(double(m.id), choice.mid(6));
    } else if (choice == u"reply") {
        startReply(double(m.id));
    } else if (choice == u"copy") {
        // The screen shows the toast: the menu that asked is gone by now.
        if (putTextOnClipboard(groupMessageCopyText(m))) emit toastRequested(translateText(QStringLiteral("Скопировано")));
    } else if (choice == u"forward") {
        run([m](GroupChatScreenState* s) { return s->forwardMessage(m); });
    } else if (choice == u"edit") {
        startEdit(double(m.id));
        emit composerFocusRequested();
    } else if (choice == u"delete") {
        run([m](GroupChatScreenState* s) { return s->deleteMessage(m); });
    } else if (choice == u"pin") {
        run([m](GroupChatScreenState* s) { return s->pinMessage(m); });
    } else if (choice == u"unpin") {
        run([id = m.id](GroupChatScreenState* s) { return s->unpinFromList(id); });
    } else if (choice == u"block_user") {
        run([m](GroupChatScreenState* s) { return s->restrictMessageAuthor(m); });
    } else if (choice == u"make_mod") {
        run([m](GroupChatScreenState* s) { return s->makeAuthorModerator(m); });
    }
}

Task<void> GroupChatScreenState::deleteMessage(GroupChatMessage m) {
    const qint64 userId = signedInUserId();
    if (userId < 1) co_return;
    if (isMessagePinnedIn(m, menuContext())) {
        emit toastRequested(translateText(QStringLiteral("Сначала открепите сообщение")));
        co_return;
    }
    if (!co_await requestOrToast(api_.deleteMessage(chatId_, m.id, userId))) co_return;
    applyDeletedIds({m.id});
    rebuild();
}

Task<void> GroupChatScreenState::pinMessage(GroupChatMessage m) {
    const qint64 userId = signedInUserId();
    if (userId < 1) co_return;
    QPointer<GroupChatScreenState> self(this);
    if (!co_await requestOrToast(api_.pin(chatId_, m.id, userId))) co_return;
    setPinLocally(m.id, true, m.text, m.userName);
    launch([self]() -> Task<void> {
        if (self) co_await self->refreshPins();
    });
    launch([self]() -> Task<void> {
        if (self) co_await self->pollNewMessages();
    });
}

// Moderation from a message.

QVariantList GroupChatScreenState::restrictOptionRows() {
    QVariantList out;
    for (const RestrictOption& o : restrictOptions()) {
        out << QVariantMap{{QStringLiteral("label"), translateText(o.label)},
                           {QStringLiteral("icon"), o.icon},
                           {QStringLiteral("seconds"), double(o.seconds)},
                           {QStringLiteral("permanent"), o.seconds == 0}};
    }
    return out;
}

void GroupChatScreenState::answerRestrict(const QVariantMap& answer) {
    if (!restrictAnswer_) return;
    const Completer<std::optional<RestrictChoice>> done = *restrictAnswer_;
    restrictAnswer_.reset();
    done.complete(restrictChoiceOf(answer));
}

Task<void> GroupChatScreenState::restrictMessageAuthor(GroupChatMessage m) {
    const qint64 userId = signedInUserId();
    if (userId < 1 || m.userId <= 0) co_return;
    if (m.userGroup == 1) {
        emit toastRequested(translateText(QStringLiteral("Администратора нельзя добавлять в бан-лист")));
        co_return;
    }
    QPointer<GroupChatScreenState> self(this);
    std::optional<RestrictChoice> choice;
    try {
        if (const auto& ask = GroupChatScreenHooks::instance().askRestrict) {
            choice = co_await ask(this, m.userName);
        } else {
            restrictAnswer_.emplace();
            const Task<std::optional<RestrictChoice>> answer = restrictAnswer_->task();
            emit restrictSheetRequested(m.userName);
            choice = co_await answer;
        }
    } catch (...) {
    }
    if (!self || !mounted() || !choice) co_return;
    if (!co_await requestOrToast(
            api_.blockMember(chatId_, m.userId, choice->permanent, choice->deleteMessages, choice->seconds, userId)))
        co_return;
    co_await loadChat(false);
    if (!self || !mounted() || toastReloadFailure()) co_return;
    emit toastRequested(restrictDoneText(m.userName, choice->permanent));
}

Task<void> GroupChatScreenState::makeAuthorModerator(GroupChatMessage m) {
    const qint64 userId = signedInUserId();
    if (userId < 1 || m.userId <= 0) co_return;
    if (!co_await requestOrToast(api_.setModerator(chatId_, m.userId, true, userId))) co_return;
    emit toastRequested(translateText(m.userName + QStringLiteral(" теперь модератор")));
    QPointer<GroupChatScreenState> self(this);
    co_await loadChat(false);
    if (self && mounted()) toastReloadFailure();
}

bool GroupChatScreenState::toastReloadFailure() {
    // The chat's load keeps its failure on the screen instead of throwing;
    // after a moderation step it is told like the step's own failure.
    if (!loadError_) return false;
    emit toastRequested(translateText(*loadError_));
    return true;
}

// Forwarding.

void GroupChatScreenState::answerForwardTarget(const QVariantMap& target) {
    if (!forwardTargetAnswer_) return;
    const Completer<std::optional<ForwardTarget>> done = *forwardTargetAnswer_;
    forwardTargetAnswer_.reset();
    const qint64 id = target.value(QStringLiteral("id")).toLongLong();
    if (target.isEmpty() || id < 1) {
        done.complete(std::optional<ForwardTarget>());
        return;
    }
    done.complete(std::optional(ForwardTarget{target.value(QStringLiteral("group")).toBool(), id,
                                              target.value(QStringLiteral("title")).toString()}));
}

void GroupChatScreenState::answerForwardComment(const QVariant& comment) {
    if (!forwardCommentAnswer_) return;
    const Completer<std::optional<QString>> done = *forwardCommentAnswer_;
    forwardCommentAnswer_.reset();
    if (comment.isNull() || !comment.isValid()) done.complete(std::optional<QString>());
    else done.complete(std::optional(comment.toString().trimmed()));
}

Task<void> GroupChatScreenState::forwardMessage(GroupChatMessage m) {
    const qint64 userId = signedInUserId();
    if (userId < 1) co_return;
    QPointer<GroupChatScreenState> self(this);
    const GroupChatScreenHooks& hooks = GroupChatScreenHooks::instance();
    std::optional<ForwardTarget> target;
    std::optional<QString> comment;
    try {
        if (hooks.pickForwardTarget) {
            target = co_await hooks.pickForwardTarget(this);
        } else {
            forwardTargetAnswer_.emplace();
            const Task<std::optional<ForwardTarget>> answer = forwardTargetAnswer_->task();
            emit forwardTargetRequested();
            target = co_await answer;
        }
        if (!self || !mounted() || !target) co_return;
        if (hooks.askForwardComment) {
            comment = co_await hooks.askForwardComment(this);
        } else {
            forwardCommentAnswer_.emplace();
            const Task<std::optional<QString>> answer = forwardCommentAnswer_->task();
            emit forwardCommentRequested();
            comment = co_await answer;
        }
    } catch (...) {
        co_return;
    }
    if (!self || !mounted() || !comment) co_return;

    const QString preview = messagePreviewText(m.text, translateText(QStringLiteral("Сообщение")),
                                               translateText(QStringLiteral("Переслано")));
    ForwardMeta source;
    source.chatId = chatId_;
    source.messageId = m.id;
    source.userId = m.userId;
    source.chatTitle = chat_ && !chat_->title.isEmpty() ? chat_->title : title_;
    source.userName = m.userName;
    const QString text = ForwardBlock::write(comment->trimmed(), preview, source);
    const qint64 micros = clock::nowMicros();
    std::exception_ptr failure;
    try {
        if (target->group) {
            MessagesApi::GroupChatSend send;
            send.text = text;
            send.clientNonce = forwardClientNonce(true, target->id, m.id, micros);
            send.forwardFromChatId = chatId_;
            send.forwardFromMsgId = m.id;
            send.forwardFromUserId = m.userId;
            co_await api_.send(target->id, send, userId);
        } else {
            PmSend send;
            send.text = text;
            send.peerId = target->id;
            send.clientNonce = forwardClientNonce(false, target->id, m.id, micros);
            co_await api_.sendPm(send, userId);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !mounted()) co_return;
    if (failure) {
        emit toastRequested(failureText(failure));
        co_return;
    }
    const QString done = target->group ? QStringLiteral("Отправлено в «{title}»")
                                       : QStringLiteral("Отправлено пользователю «{title}»");
    emit toastRequested(translateTextWith(done, {{QStringLiteral("title"), target->title}}));
}

}  // namespace quorvinel
