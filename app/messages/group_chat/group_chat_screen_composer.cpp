// The composer: its text and selection edits, the reply and edit banner,
// the hints and enable rules, sending a text through the outgoing queue,
// saving an edit, the client nonce, the emoji panel and the scroll to the
// newest message after a send.
#include "messages/group_chat/group_chat_bubble_rules.h"
#include "messages/group_chat/group_chat_screen_state.h"
#include "messages/shared/positioned_list_adapter.h"

#include "core/async/async.h"
#include "core/composer/format_menu_state.h"
#include "core/decorations/decor_asset_resolvers.h"
#include "core/errors.h"
#include "core/messages/message_body.h"
#include "core/messages/message_plain_text.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/ui/tap_outside_unfocus.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

constexpr auto kSecondScrollExtra = 220ms;

const GroupChatMessage* findById(const QList<GroupChatMessage>& list, qint64 id) {
    for (const GroupChatMessage& m : list) {
        if (m.id == id) return &m;
    }
    return nullptr;
}

QString excerptOfTarget(const GroupChatMessage& m, int maxChars) {
    return messageExcerpt(messagePreviewText(m.text, QStringLiteral("Сообщение")), maxChars);
}

}  // namespace

QString normalizeComposedText(const QString& text) {
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(u'\r', u'\n');
    qsizetype from = 0;
    while (from < out.size() && out[from] == u'\n') ++from;
    qsizetype to = out.size();
    while (to > from && out[to - 1] == u'\n') --to;
    return out.mid(from, to - from);
}

QString groupChatClientNonce(qint64 chatId, qint64 micros, qint64 counter) {
    return QStringLiteral("chat-%1-%2-%3").arg(chatId).arg(QString::number(micros, 36)).arg(counter);
}

ComposerSplice spliceComposerText(const QString& text, int start, int end, const QString& insert) {
    const int length = int(text.size());
    int a = start < 0 ? length : std::min(start, length);
    int b = end < 0 ? length : std::min(end, length);
    if (a > b) std::swap(a, b);
    return ComposerSplice{text.left(a) + insert + text.mid(b), a + int(insert.size())};
}

QStringList GroupChatScreenState::emojiSet() {
    static const QStringList set = {
        QStringLiteral("😀"), QStringLiteral("😁"), QStringLiteral("😂"), QStringLiteral("🤣"), QStringLiteral("😊"),
        QStringLiteral("😍"), QStringLiteral("😘"), QStringLiteral("😎"), QStringLiteral("🤩"), QStringLiteral("🤔"),
        QStringLiteral("😴"), QStringLiteral("😭"), QStringLiteral("😡"), QStringLiteral("👍"), QStringLiteral("👎"),
        QStringLiteral("🙏"), QStringLiteral("🔥"), QStringLiteral("💯"), QStringLiteral("🎉"), QStringLiteral("\u2764\uFE0F"),
        QStringLiteral("💔"), QStringLiteral("✨"), QStringLiteral("⚡"), QStringLiteral("🌙"), QStringLiteral("🤝"),
        QStringLiteral("👏"), QStringLiteral("🤍"), QStringLiteral("💙"), QStringLiteral("💛"), QStringLiteral("💚"),
        QStringLiteral("🖤"), QStringLiteral("😅"), QStringLiteral("😇"), QStringLiteral("😮"), QStringLiteral("😱"),
        QStringLiteral("😤"), QStringLiteral("🙃"), QStringLiteral("😉"), QStringLiteral("😋"), QStringLiteral("😜"),
        QStringLiteral("🤗"), QStringLiteral("🥹"), QStringLiteral("😐"), QStringLiteral("😬"), QStringLiteral("😑"),
        QStringLiteral("😵"), QStringLiteral("🤯"), QStringLiteral("🥲"), QStringLiteral("😈"), QStringLiteral("👀"),
        QStringLiteral("🎬"), QStringLiteral("🍿"), QStringLiteral("🎧"), QStringLiteral("🎮"), QStringLiteral("🍜"),
        QStringLiteral("🍣"), QStringLiteral("☕"), QStringLiteral("🧋"), QStringLiteral("🌸"), QStringLiteral("🫶")};
    return set;
}

void GroupChatScreenState::composerRebuild() {
    if (!mounted()) return;
    emit composerChanged();
}

void GroupChatScreenState::setComposerText(const QString& text) {
    if (text == composerText_) return;
    composerText_ = text;
    composerCursor_ = int(text.size());
    emit composerTextChanged();
}

void GroupChatScreenState::setComposerTextAndCursor(const QString& text, int cursor) {
    composerText_ = text;
    composerCursor_ = std::clamp(cursor, 0, int(text.size()));
    if (mounted()) emit composerTextChanged();
}

QString GroupChatScreenState::bannerTitle() const {
    if (editTarget) return translateText(QStringLiteral("Редактирование"));
    if (replyTarget) return translateText(QStringLiteral("Ответ"));
    return {};
}

QString GroupChatScreenState::bannerLine() const {
    const std::optional<GroupChatMessage>& target = editTarget ? editTarget : replyTarget;
    if (!target) return {};
    return target->userName + QStringLiteral(": ") + excerptOfTarget(*target, 80);
}

QString GroupChatScreenState::composerHint() const {
    if (isBlockedInChat()) return translateText(QStringLiteral("Вы заблокированы"));
    if (!canWrite() && chat_ && chat_->isClosed) return translateText(QStringLiteral("Беседа закрыта"));
    if (dictating) return translateText(QStringLiteral("Говорите — отправлю после паузы"));
    return translateText(QStringLiteral("Сообщение…"));
}

QString GroupChatScreenState::nextClientNonce() {
    ++clientNonceCounter;
    return groupChatClientNonce(chatId_, clock::nowMicros(), clientNonceCounter);
}

void GroupChatScreenState::startReply(double messageId) {
    const GroupChatMessage* m = findById(list_.messages(), qint64(messageId));
    // A local message (id below 1) cannot be answered: its echo would never
    // match the reply.
    if (!m || m->deletedAt >= 1 || m->isSystem || m->id < 1) return;
    replyTarget = *m;
    editTarget.reset();
    rebuild();
    composerRebuild();
    requestSoftKeyboard();
}

void GroupChatScreenState::startEdit(double messageId) {
    const GroupChatMessage* m = findById(list_.messages(), qint64(messageId));
    const qint64 userId = signedInUserId();
    if (!m || m->deletedAt >= 1 || m->isSystem || m->id < 1 || userId < 1 || m->userId != userId) return;
    editTarget = *m;
    replyTarget.reset();
    pendingAttachments.clear();
    const QString text = htmlToPlainText(MessageBody::parse(m->text).text);
    setComposerTextAndCursor(text, int(text.size()));
    rebuild();
    composerRebuild();
    requestSoftKeyboard();
}

void GroupChatScreenState::clearComposerTargets() {
    replyTarget.reset();
    editTarget.reset();
    rebuild();
    composerRebuild();
}

void GroupChatScreenState::jumpToBannerTarget() {
    const std::optional<GroupChatMessage>& target = editTarget ? editTarget : replyTarget;
    if (target) jumpToMessage(double(target->id));
}

void GroupChatScreenState::sendFromComposer() {
    if (sendBlocked()) return;
    requestSoftKeyboard();
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->sendComposed();
    });
    requestSoftKeyboard();
}

Task<void> GroupChatScreenState::sendComposed() {
    const std::optional<UserAccount> account = UserSession::instance().current();
    if (!account || account->id < 1 || !mounted()) co_return;
    if (dictating && !dictationSending) cancelDictationRun();
    if (!canWrite()) {
        const QString text = blockedNoticeText().value_or(
            translateText(QStringLiteral("Беседа закрыта. Писать могут только создатель и модераторы.")));
        emit toastRequested(text);
        co_return;
    }
    const QString text = normalizeComposedText(composerText_);
    const QList<PendingPhotoAttachment> attachments = pendingAttachments;
    if (text.trimmed().isEmpty() && attachments.isEmpty()) co_return;

    if (!editTarget) {
        std::optional<MessageReplyPreview> reply;
        if (replyTarget) {
            reply = MessageReplyPreview{replyTarget->id, replyTarget->userName,
                                        excerptOfTarget(*replyTarget, kReplyExcerptLength)};
        }
        // Photos go in one request of their own, outside the queue.
        if (!attachments.isEmpty()) {
            co_await sendWithPhotos(attachments, account->id, replyTarget ? replyTarget->id : 0, text);
            co_return;
        }
        enqueueMessage(profileFrameKeyOf(*account).value_or(QString()).trimmed(),
                       account->avatarUrl.value_or(QString()), account->groupId.value_or(0), account->id,
                       account->name, reply, replyTarget ? replyTarget->id : 0, text);
        co_return;
    }
    if (!attachments.isEmpty()) {
        emit toastRequested(translateText(QStringLiteral("Нельзя прикреплять фото при редактировании сообщения")));
        co_return;
    }
    if (savingEdit) co_return;
    co_await saveEdit(*editTarget, text, account->id);
}

Task<void> GroupChatScreenState::saveEdit(GroupChatMessage target, QString text, qint64 userId) {
    QPointer<GroupChatScreenState> self(this);
    savingEdit = true;
    composerRebuild();
    std::optional<GroupChatMessage> original;
    if (const GroupChatMessage* shown = findById(list_.messages(), target.id)) {
        original = *shown;
        GroupChatMessage edited = *shown;
        edited.text = text;
        edited.editedAt = clock::now().time_since_epoch() / std::chrono::seconds(1);
        replaceMessageLocally(edited);
    }
    editTarget.reset();
    rebuild();
    setComposerTextAndCursor(QString(), 0);
    const auto edit = api_.edit;
    const qint64 chatId = chatId_;
    std::exception_ptr failure;
    try {
        co_await edit(chatId, target.id, text, userId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->mounted()) {
        if (self) self->savingEdit = false;
        co_return;
    }
    if (failure) {
        // The refused text must not stay on screen as if saved: the message
        // goes back to what it was, unless the list has moved on since.
        if (original) {
            const GroupChatMessage* shown = findById(list_.messages(), target.id);
            if (shown && shown->text == text) replaceMessageLocally(*original);
        }
        emit toastRequested(translateText(stripExceptionPrefix(failure)));
    }
    savingEdit = false;
    rebuild();
    composerRebuild();
    requestSoftKeyboard();
}

void GroupChatScreenState::replaceMessageLocally(const GroupChatMessage& message) {
    QList<GroupChatMessage> list = list_.messages();
    for (GroupChatMessage& m : list) {
        if (m.id == message.id) m = message;
    }
    list_.replaceMessages(std::move(list));
}

void GroupChatScreenState::insertNewlineAtSelection(int start, int end) {
    const int length = int(composerText_.size());
    const bool valid = start >= 0 && end >= 0;
    const ComposerSplice splice = spliceComposerText(composerText_, valid ? start : length, valid ? end : length,
                                                     QStringLiteral("\n"));
    setComposerTextAndCursor(splice.text, splice.cursor);
}

void GroupChatScreenState::insertEmoji(const QString& emoji, int start, int end) {
    const ComposerSplice splice = spliceComposerText(composerText_, start, end, emoji);
    setComposerTextAndCursor(splice.text, splice.cursor);
}

void GroupChatScreenState::toggleEmojiPanel() {
    if (emojiPanelOpen) {
        emojiPanelOpen = false;
        composerRebuild();
        emit composerFocusRequested();
        return;
    }
    emit composerFocusReleased();
    keyboardInset = 0;
    ++scrollRequestGeneration;
    emojiPanelOpen = true;
    composerRebuild();
}

void GroupChatScreenState::closeEmojiPanel() {
    if (!emojiPanelOpen) return;
    emojiPanelOpen = false;
    composerRebuild();
}

void GroupChatScreenState::dismissKeyboard() {
    if (!mounted() || isSoftKeyboardSuppressed()) return;
    closeEmojiPanel();
    emit composerFocusReleased();
    // Another field's focus goes too; a control's stays, so the keyboard
    // keeps its place.
    unfocusTextField();
}

void GroupChatScreenState::followKeyboardInset(double inset) {
    if (emojiPanelOpen) {
        keyboardInset = 0;
        return;
    }
    if (std::abs(inset - keyboardInset) < 1) return;
    const double previous = keyboardInset;
    keyboardInset = inset;
    if (inset > 0 && previous <= 0 && followNewest()) scrollToNewest(true);
}

void GroupChatScreenState::scrollToNewest(bool secondPass, std::chrono::milliseconds delay) {
    if (list_.messages().isEmpty()) return;
    const int generation = ++scrollRequestGeneration;
    // Until its last pass ends the list follows the newest: a reply landing
    // while it is on its way must not put it back where it passed.
    newestScrollHeld_ = generation;
    const auto scroll = [this, generation](bool last) {
        if (!mounted() || scrollRequestGeneration != generation || list_.messages().isEmpty() || !listAttached()) {
            if (last) releaseNewestScroll(generation);
            return;
        }
        launch([self = QPointer(this), generation, last]() -> Task<void> {
            if (!self) co_return;
            co_await self->scrollListToNewest(generation);
            if (self && last) self->releaseNewestScroll(generation);
        });
    };
    // The delays count from the next frame, once the new row is laid out.
    clock::singleShot(kFrameDelay + delay, this, [scroll, secondPass] { scroll(!secondPass); });
    if (secondPass) clock::singleShot(kFrameDelay + delay + kSecondScrollExtra, this, [scroll] { scroll(true); });
}

void GroupChatScreenState::releaseNewestScroll(int generation) {
    if (newestScrollHeld_ != generation) return;
    newestScrollHeld_ = 0;
    // Where the list came to rest decides again.
    if (mounted() && adapter_ && adapter_->attached()) onListPositionsChanged(adapter_->visibleItemPositions());
}

void GroupChatScreenState::requestSoftKeyboard() {
    // No on-screen keyboard on the desktop: the input only takes the focus,
    // and not while the format menu holds the keyboard.
    if (!mounted() || emojiPanelOpen || isSoftKeyboardSuppressed()) return;
    emit composerFocusRequested();
}

}  // namespace quorvinel
