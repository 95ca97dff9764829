// What can be done with one message of the conversation: its action list,
// reply, copy, edit, the own reaction and deletion.
#include "messages/pm/pm_dialog_screen_state.h"

#include "core/messages/anime_recommendation_lines.h"

#include "messages/pm/pm_attachment_opening.h"
#include "messages/pm/pm_message_bubble.h"
#include "messages/shared/chat_links.h"

#include "core/async/async.h"
#include "core/async/clock.h"
#include "core/errors.h"
#include "core/messages/message_body_blocks.h"
#include "core/messages/message_plain_text.h"
#include "core/messages/message_reactions.h"
#include "core/messages/messages_api.h"
#include "core/texts/translate.h"

#include <QPointer>

namespace quorvinel {
namespace {

constexpr qint64 kEditableForSeconds = 60;

PmMessageActionsApi& actionsApiForTesting() {
    static PmMessageActionsApi api;
    return api;
}

PmDialogScreenState::DeleteChoiceAsker& deleteChoiceAsker() {
    static PmDialogScreenState::DeleteChoiceAsker asker;
    return asker;
}

}  // namespace

void PmDialogScreenState::setActionsApiForTesting(PmMessageActionsApi api) { actionsApiForTesting() = std::move(api); }

void PmDialogScreenState::setDeleteChoiceAsker(DeleteChoiceAsker asker) { deleteChoiceAsker() = std::move(asker); }

void PmDialogScreenState::initActionsApi() {
    const PmMessageActionsApi& fake = actionsApiForTesting();
    actionsApi_.deleteMessage = fake.deleteMessage ? fake.deleteMessage : &MessagesApi::deletePmMessage;
    actionsApi_.setReaction = fake.setReaction ? fake.setReaction : &MessagesApi::setPmMessageReaction;
}

const PmMessage* PmDialogScreenState::shownMessage(qint64 id) const {
    for (const PmMessage& m : list_.messages()) {
        if (m.id == id) return &m;
    }
    return nullptr;
}

void PmDialogScreenState::replaceShownMessage(const PmMessage& copy) {
    QList<PmMessage> messages = list_.messages();
    for (PmMessage& m : messages) {
        if (m.id == copy.id) m = copy;
    }
    list_.setMessages(std::move(messages));
    rebuild();
}

bool PmDialogScreenState::canEditMessage(const PmMessage& message) const {
    if (message.id < 1) return false;
    if (!MessageBody::parse(message.text).attachments.isEmpty()) return false;
    if (isSelfDialog()) return true;
    // Only the author may edit: the server refuses everybody else.
    if (!message.isMine) return false;
    const qint64 age = message.date.secsTo(clock::localNow());
    return age <= kEditableForSeconds;
}

QList<MessageActionItem> PmDialogScreenState::messageActions(const PmMessage& message) const {
    QList<MessageActionItem> items{{QStringLiteral("reply"), QStringLiteral("reply"), QStringLiteral("Ответить"), false},
                                   {QStringLiteral("copy"), QStringLiteral("content_copy"), QStringLiteral("Копировать"),
                                    false}};
    if (canEditMessage(message)) {
        items << MessageActionItem{QStringLiteral("edit"), QStringLiteral("edit"), QStringLiteral("Изменить"), false};
    }
    items << MessageActionItem{QStringLiteral("delete"), QStringLiteral("delete_outline"), QStringLiteral("Удалить"),
                               true};
    return items;
}

QVariantList PmDialogScreenState::messageActionsFor(double messageId) const {
    QVariantList out;
    const PmMessage* message = shownMessage(qint64(messageId));
    if (!message) return out;
    for (const MessageActionItem& item : messageActions(*message)) {
        out << QVariantMap{{QStringLiteral("key"), item.key},
                           {QStringLiteral("icon"), item.icon},
                           {QStringLiteral("label"), translateText(item.label)},
                           {QStringLiteral("destructive"), item.destructive}};
    }
    return out;
}

QVariantList PmDialogScreenState::reactionOptions() {
    QVariantList out;
    for (const ReactionOption& option : ReactionOption::all()) {
        out << QVariantMap{{QStringLiteral("key"), option.key}, {QStringLiteral("emoji"), option.emoji}};
    }
    return out;
}

double PmDialogScreenState::bubbleMaxWidthFor(double screenWidth, double railWidth, bool rail) {
    return bubbleMaxWidth(screenWidth, railWidth, rail);
}

QVariantMap PmDialogScreenState::bubbleContent(double messageId) const {
    const PmMessage* message = shownMessage(qint64(messageId));
    if (!message) return {};
    const PmBubbleContent c = PmBubbleContent::of(*message);
    static const char* const layouts[] = {"none", "single", "strip", "column"};
    QVariantList attachments;
    for (const PmAttachment& a : c.attachments) {
        QStringList titles;
        for (const AnimeRecommendationItem& item : a.items) titles << item.title;
        attachments << QVariantMap{
            {QStringLiteral("kind"), a.kind == PmAttachmentKind::Image                 ? QStringLiteral("image")
                                     : a.kind == PmAttachmentKind::Pdf                 ? QStringLiteral("pdf")
                                     : a.kind == PmAttachmentKind::AnimeRecommendation ? QStringLiteral("recommendation")
                                                                                       : QStringLiteral("unknown")},
            {QStringLiteral("url"), attachmentFileUrl(a)},
            {QStringLiteral("name"), translateText(a.name.isEmpty() ? QStringLiteral("document.pdf") : a.name)},
            {QStringLiteral("aspect"), bubbleImageAspect(a.width, a.height)},
            {QStringLiteral("attachment"), QVariant::fromValue(a)},
            {QStringLiteral("titles"), titles},
            {QStringLiteral("card"), recommendationCardForView(a.items)}};
    }
    QVariantList reactions;
    if (!message->isDeleted) {
        for (const MessageReaction& r : message->reactions) {
            reactions << QVariantMap{{QStringLiteral("key"), r.key},
                                     {QStringLiteral("emoji"), reactionEmojiFor(r.key)},
                                     {QStringLiteral("count"), r.count},
                                     {QStringLiteral("mine"), r.mine}};
        }
    }
    const QString inviteTitle = c.invite && !c.invite->title.isEmpty() ? c.invite->title
                                                                       : QStringLiteral("Совместная комната");
    return QVariantMap{
        {QStringLiteral("shownText"), c.shownText},
        {QStringLiteral("showsText"), c.showsText()},
        {QStringLiteral("deleted"), message->isDeleted},
        {QStringLiteral("edited"), message->isEdited},
        {QStringLiteral("quote"), c.showsQuote() ? *c.quote : QString()},
        {QStringLiteral("showForward"), c.showForward},
        {QStringLiteral("forwardTitle"), c.forward.meta ? c.forward.meta->chatTitle : QString()},
        {QStringLiteral("forwardUser"), c.forward.meta ? translateText(c.forward.meta->userName) : QString()},
        {QStringLiteral("forwardPreview"), c.forwardPreviewText()},
        {QStringLiteral("hasInvite"), c.invite.has_value()},
        {QStringLiteral("inviteTitle"), translateText(inviteTitle)},
        {QStringLiteral("invitePlayer"), c.invite ? translateText(WatchRoomInvite::playerLabel(*c.invite)) : QString()},
        {QStringLiteral("attachmentLayout"), QString::fromLatin1(layouts[int(c.attachmentLayout)])},
        {QStringLiteral("attachments"), attachments},
        {QStringLiteral("reactions"), reactions},
    };
}

QString PmDialogScreenState::messageCopyText(const PmMessage& message) const {
    if (message.isDeleted) return translateText(QStringLiteral("Пользователь удалил сообщение"));
    const QString text = messagePreviewText(WatchRoomInvite::strip(message.text),
                                            translateText(QStringLiteral("Сообщение")),
                                            translateText(QStringLiteral("Переслано")))
                             .trimmed();
    return text.isEmpty() ? translateText(QStringLiteral("Сообщение")) : text;
}

void PmDialogScreenState::startReply(const PmMessage& message) {
    if (message.isDeleted) return;
    replyTarget = message;
    editTarget.reset();
    rebuild();
    emit composerFocusRequested();
}

void PmDialogScreenState::startEdit(const PmMessage& message) {
    editTarget = message;
    replyTarget.reset();
    picked_.clear();
    const QString body = PmReplyQuote::read(WatchRoomInvite::strip(MessageBody::parse(message.text).text)).body;
    setComposer(body, int(body.size()));
    rebuild();
}

Task<void> PmDialogScreenState::handleMessageAction(PmMessage message, QString choice) {
    if (choice.startsWith(u"react:")) {
        co_await toggleReaction(message, choice.mid(6));
    } else if (choice == u"reply") {
        startReply(message);
    } else if (choice == u"copy") {
        if (putTextOnClipboard(messageCopyText(message))) emit toastRequested(translateText(QStringLiteral("Скопировано")));
    } else if (choice == u"edit") {
        startEdit(message);
        emit composerFocusRequested();
    } else if (choice == u"delete") {
        co_await deleteMessage(message);
    }
}

void PmDialogScreenState::chooseMessageAction(double messageId, const QString& choice) {
    const PmMessage* message = shownMessage(qint64(messageId));
    if (!message) return;
    launch([self = QPointer(this), message = *message, choice]() -> Task<void> {
        if (self) co_await self->handleMessageAction(message, choice);
    });
}

Task<void> PmDialogScreenState::toggleReaction(PmMessage message, QString pickedKey) {
    const qint64 userId = signedInUserId();
    if (userId < 1 || message.id < 1 || message.isDeleted) co_return;
    QString newKey = normalizeReactionKey(pickedKey);
    if (newKey.isEmpty()) co_return;
    const QString oldKey = normalizeReactionKey(message.myReaction);
    if (oldKey == newKey) newKey.clear();
    const PmMessage* shown = shownMessage(message.id);
    if (!shown) co_return;
    // Only this message's reactions go back on a failure: what the poll
    // merged meanwhile stays.
    const QList<MessageReaction> before = shown->reactions;
    const QString ownBefore = shown->myReaction;
    PmMessage changed = *shown;
    changed.reactions = applyReactionChange(newKey, oldKey, shown->reactions);
    changed.myReaction = newKey;
    replaceShownMessage(changed);

    QPointer<PmDialogScreenState> self(this);
    const auto setReaction = actionsApi_.setReaction;
    std::exception_ptr failure;
    try {
        co_await setReaction(message.id, peerId_, newKey, userId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (!failure) {
        emit pollRequested();
        co_return;
    }
    if (const PmMessage* now = shownMessage(message.id)) {
        PmMessage restored = *now;
        restored.reactions = before;
        restored.myReaction = ownBefore;
        replaceShownMessage(restored);
    }
    emit toastRequested(translateText(stripExceptionPrefix(failure)));
}

Task<void> PmDialogScreenState::deleteMessage(PmMessage message) {
    const qint64 userId = signedInUserId();
    if (userId < 1 || message.id < 1) co_return;
    const DeleteChoiceAsker ask = deleteChoiceAsker();
    if (!ask) {
        emit deleteChoiceRequested(double(message.id));
        co_return;
    }
    QPointer<PmDialogScreenState> self(this);
    const std::optional<PmDeleteChoice> choice = co_await ask(this);
    if (!self || !choice) co_return;
    co_await deleteMessageWith(message, *choice);
}

void PmDialogScreenState::openAttachment(double messageId, int index) {
    const PmMessage* message = shownMessage(qint64(messageId));
    if (!message) return;
    const QList<PmAttachment> attachments = PmBubbleContent::of(*message).attachments;
    if (index < 0 || index >= attachments.size()) return;
    QPointer<PmDialogScreenState> self(this);
    AttachmentOpeners openers;
    openers.launch = pages_.launchFile;
    openers.openInAppPage = [self](QUrl url) {
        if (self) self->pages_.openInAppPage(url);
    };
    openers.openGallery = [self](QList<PmAttachment> images, int start) {
        if (!self) return;
        emit self->imageGalleryRequested(images, start);
        self->pages_.openGallery(images, start);
    };
    openers.toast = [self](QString text) {
        if (self) emit self->toastRequested(text);
    };
    launch([plan = planAttachmentOpen(attachments[index], attachments, index), openers]() -> Task<void> {
        co_await runAttachmentOpen(plan, openers);
    });
}

void PmDialogScreenState::answerDeleteChoice(double messageId, int choice) {
    const PmMessage* message = shownMessage(qint64(messageId));
    if (!message || (choice != 0 && choice != 1)) return;
    launch([self = QPointer(this), message = *message, choice]() -> Task<void> {
        if (self) co_await self->deleteMessageWith(message, choice == 1 ? PmDeleteChoice::All : PmDeleteChoice::Me);
    });
}

Task<void> PmDialogScreenState::deleteMessageWith(PmMessage message, PmDeleteChoice choice) {
    const qint64 userId = signedInUserId();
    if (userId < 1 || message.id < 1) co_return;
    QPointer<PmDialogScreenState> self(this);
    list_.removeIds({message.id});
    if (replyTarget && replyTarget->id == message.id) replyTarget.reset();
    if (editTarget && editTarget->id == message.id) editTarget.reset();
    rebuild();
    const auto remove = actionsApi_.deleteMessage;
    try {
        co_await remove(message.id, choice == PmDeleteChoice::All, userId);
    } catch (...) {
        if (self) emit self->toastRequested(translateText(stripExceptionPrefix(std::current_exception())));
    }
    if (self) co_await self->reloadLatest(false);
}

}  // namespace quorvinel
