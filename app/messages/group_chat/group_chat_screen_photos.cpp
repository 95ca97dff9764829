// Photos of the composer: the pick with its checks (all or nothing), the
// strip above the composer bar and the send of the photos with the text in
// one request, outside the outgoing queue.
#include "messages/group_chat/group_chat_screen_state.h"

#include "core/async/async.h"
#include "core/errors.h"
#include "core/texts/translate.h"
#include "messages/pm/pm_dialog_screen_state.h"

#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace quorvinel {
namespace {

// The desktop dialog gives paths; their sizes come from the file system so
// an oversized file is refused before it is read.
Task<std::optional<QList<PickedPhotoFile>>> groupDesktopPhotoPick(QStringList extensions) {
    const std::optional<QList<PickedFile>> files = co_await pickFilesWithDesktopDialog(std::move(extensions), true);
    if (!files) co_return std::nullopt;
    QList<PickedPhotoFile> out;
    for (const PickedFile& f : *files) {
        const qint64 size = f.bytes.isEmpty() ? QFileInfo(f.path).size() : f.bytes.size();
        out << PickedPhotoFile{f.name, f.path, size, f.bytes};
    }
    co_return out;
}

QString groupPendingPhotoDataUrl(const PendingPhotoAttachment& photo) {
    return QStringLiteral("data:") + photo.mimeType + QStringLiteral(";base64,") + QString::fromLatin1(photo.bytes.toBase64());
}

}  // namespace

void GroupChatScreenState::pickPhotosFromComposer() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->pickPhotos();
    });
}

Task<void> GroupChatScreenState::pickPhotos() {
    if (sendingPhotos || savingEdit || !mounted()) co_return;
    if (editTarget) {
        emit toastRequested(translateText(QStringLiteral("Нельзя прикреплять фото при редактировании сообщения")));
        co_return;
    }
    if (!canWrite()) {
        emit toastRequested(blockedNoticeText().value_or(
            translateText(QStringLiteral("Беседа закрыта. Писать могут только создатель и модераторы."))));
        co_return;
    }
    QPointer<GroupChatScreenState> self(this);
    const QStringList extensions{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("webp")};
    const auto& hook = GroupChatScreenHooks::instance().pickPhotoFiles;
    Task<std::optional<QList<PickedPhotoFile>>> asking = hook ? hook(extensions) : groupDesktopPhotoPick(extensions);
    const std::optional<QList<PickedPhotoFile>> files = co_await asking;
    if (!self || !self->mounted() || !files || files->isEmpty()) co_return;
    const bool evening = self->isEveningScreen();
    // Reading and the decode check run on a worker: a photo may be 15 MiB.
    const QList<PickedPhotoFile> picked = *files;
    QFuture<PhotoPickOutcome> checking =
        QtConcurrent::run([picked, evening]() { return checkPickedPhotos(picked, evening); });
    const PhotoPickOutcome outcome = co_await checking;
    if (!self || !self->mounted()) co_return;
    if (outcome.failure) {
        emit self->toastRequested(translateText(*outcome.failure));
        co_return;
    }
    self->setPendingAttachments(outcome.photos);
    if (outcome.tooMany) emit self->toastRequested(translateText(QStringLiteral("Можно выбрать до 3 фото за раз")));
}

void GroupChatScreenState::setPendingAttachments(const QList<PendingPhotoAttachment>& photos) {
    pendingAttachments = photos.mid(0, kMaxPhotosPerMessage);
    composerRebuild();
}

void GroupChatScreenState::clearPendingPhotos() {
    if (sendingPhotos) return;
    setPendingAttachments({});
}

QVariantList GroupChatScreenState::pendingPhotoRows() const {
    QVariantList rows;
    for (const PendingPhotoAttachment& photo : pendingAttachments) {
        rows << QVariantMap{{QStringLiteral("fileName"), photo.fileName},
                            {QStringLiteral("mime"), photo.mimeType},
                            {QStringLiteral("source"), groupPendingPhotoDataUrl(photo)}};
    }
    return rows;
}

QString GroupChatScreenState::photoStripTitle() const {
    if (pendingAttachments.isEmpty()) return {};
    if (pendingAttachments.size() == 1) return pendingAttachments.first().fileName;
    return translateTextWith(QStringLiteral("Галерея · {count} фото"),
                             {{QStringLiteral("count"), QString::number(pendingAttachments.size())}});
}

QString GroupChatScreenState::photoStripLine() const {
    if (pendingAttachments.isEmpty()) return {};
    return pendingAttachments.size() == 1 ? translateText(QStringLiteral("Фото будет отправлено в беседу"))
                                          : translateText(QStringLiteral("Галерея будет отправлена как современный просмотр"));
}

Task<void> GroupChatScreenState::sendWithPhotos(QList<PendingPhotoAttachment> photos, qint64 userId, qint64 replyTo,
                                                QString text) {
    if (sendingPhotos || photos.isEmpty() || !mounted()) co_return;
    QPointer<GroupChatScreenState> self(this);
    sendingPhotos = true;
    composerRebuild();
    MessagesApi::GroupChatSend message;
    message.text = text;
    message.clientNonce = nextClientNonce();
    message.replyTo = replyTo > 0 ? replyTo : 0;
    message.attachmentItemsJson = photoAttachmentItemsJson(photos);
    const auto send = api_.send;
    const qint64 chatId = chatId_;
    std::exception_ptr failure;
    try {
        co_await send(chatId, std::move(message), userId);
    } catch (...) {
        failure = std::current_exception();
    }
    // The screen may have gone while the photos were uploading: nothing of
    // it is touched then.
    if (!self) co_return;
    if (!self->mounted()) {
        self->sendingPhotos = false;
        co_return;
    }
    if (!failure) {
        self->setComposerTextAndCursor(QString(), 0);
        self->pendingAttachments.clear();
        self->replyTarget.reset();
        self->rebuild();
        self->composerRebuild();
        try {
            co_await self->loadChat(false);
        } catch (...) {
        }
        if (!self) co_return;
    } else {
        emit self->toastRequested(translateText(stripExceptionPrefix(failure)));
    }
    self->sendingPhotos = false;
    if (!self->mounted()) co_return;
    self->rebuild();
    self->composerRebuild();
    self->requestSoftKeyboard();
}

}  // namespace quorvinel
