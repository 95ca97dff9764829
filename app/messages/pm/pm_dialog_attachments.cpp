// Photos, a PDF and anime recommendations from the composer: the picks
// with their checks, the strip above the composer, the send of a message
// with files, and a recommendation through the outbox.
#include "messages/pm/pm_dialog_screen_state.h"
#include "messages/starts/recommend_anime_picker.h"

#include "messages/pm/pm_composer_attachments.h"

#include "core/async/async.h"
#include "core/errors.h"
#include "core/messages/message_send_support.h"
#include "core/texts/translate.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace quorvinel {
namespace {

constexpr int kMaxPhotos = 3;

FilePicker& filePickerForTesting() {
    static FilePicker picker;
    return picker;
}

PmDialogScreenState::RecommendationPicker& recommendationPicker() {
    static PmDialogScreenState::RecommendationPicker picker;
    return picker;
}

// The file's content, empty when it cannot be read or is too large.
QByteArray readSmallFile(const QString& path) {
    QFile file(path);
    if (QFileInfo(path).size() > kMaxAttachmentBytes || !file.open(QIODevice::ReadOnly)) return {};
    return file.read(kMaxAttachmentBytes + 1);
}

// One file as the send carries it: a list of {base64, filename, mime}.
struct EncodedFile {
    QString base64;
    QString fileName;
    QString mime;
};

// A picture of at most 108 px a side for the strip; empty when the bytes
// are no image.
QString thumbnailUrl(const QByteArray& bytes) {
    QImage image;
    if (!image.loadFromData(bytes)) return {};
    if (image.width() > 108 || image.height() > 108) {
        image = image.scaled(108, 108, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

QList<EncodedFile> encodeFiles(const QList<PickedAttachment>& files) {
    QList<EncodedFile> out;
    for (const PickedAttachment& f : files) out << EncodedFile{QString::fromLatin1(f.bytes.toBase64()), f.fileName, f.mimeType};
    return out;
}

// The desktop's open-file dialog, shown without blocking; only a widgets
// application has one.
Task<std::optional<QList<PickedFile>>> desktopFilePick(QStringList extensions, bool multiple) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) co_return std::nullopt;
    QStringList patterns;
    for (const QString& e : extensions) patterns << QStringLiteral("*.") + e;
    QPointer<QFileDialog> dialog = new QFileDialog(nullptr, QString(), QString(), patterns.join(u' '));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    Completer<std::optional<QList<PickedFile>>> done;
    QObject::connect(dialog, &QFileDialog::filesSelected, dialog, [done](const QStringList& paths) {
        QList<PickedFile> files;
        for (const QString& path : paths) files << PickedFile{QFileInfo(path).fileName(), path, {}};
        done.complete(files);
    });
    QObject::connect(dialog, &QDialog::rejected, dialog, [done]() { done.complete(std::nullopt); });
    QObject::connect(dialog, &QObject::destroyed, [done]() { done.complete(std::nullopt); });
    dialog->open();
    co_return co_await done.task();
}

}  // namespace

Task<std::optional<QList<PickedFile>>> pickFilesWithDesktopDialog(QStringList extensions, bool multiple) {
    return desktopFilePick(std::move(extensions), multiple);
}

void PmDialogScreenState::setFilePickerForTesting(FilePicker picker) { filePickerForTesting() = std::move(picker); }

void PmDialogScreenState::setRecommendationPicker(RecommendationPicker picker) { recommendationPicker() = std::move(picker); }

void PmDialogScreenState::setPickedAttachments(const QList<PickedAttachment>& files) {
    picked_ = files;
    for (PickedAttachment& f : picked_) {
        if (f.previewUrl.isEmpty() && f.mimeType.startsWith(u"image/")) f.previewUrl = thumbnailUrl(f.bytes);
    }
    rebuild();
}

void PmDialogScreenState::clearPickedAttachments() {
    if (sendingAttachments_) return;
    setPickedAttachments({});
}

Task<std::optional<QList<PickedAttachment>>> PmDialogScreenState::readPickedFiles(QStringList extensions, bool multiple,
                                                                                  int keep) {
    QPointer<PmDialogScreenState> self(this);
    std::optional<QList<PickedFile>> answer;
    const FilePicker& picker = filePickerForTesting();
    Task<std::optional<QList<PickedFile>>> asking = picker ? picker(extensions, multiple) : desktopFilePick(extensions, multiple);
    answer = co_await asking;
    if (!self || !answer || answer->isEmpty()) co_return std::nullopt;
    QList<PickedFile> files = answer->mid(0, keep);
    // Reading happens on a worker: a picked file may be large or slow.
    QFuture<QList<PickedAttachment>> reading = QtConcurrent::run([files]() {
        QList<PickedAttachment> out;
        for (const PickedFile& f : files) {
            QByteArray bytes = f.bytes;
            if (bytes.isEmpty() && !f.path.isEmpty()) bytes = readSmallFile(f.path);
            if (bytes.size() > kMaxAttachmentBytes) bytes.clear();
            const QString preview = thumbnailUrl(bytes);
            out << PickedAttachment{bytes, f.name, QString(), false, preview};
        }
        return out;
    });
    co_return co_await reading;
}

Task<void> PmDialogScreenState::pickPhotos() {
    QPointer<PmDialogScreenState> self(this);
    const std::optional<QList<PickedAttachment>> files =
        co_await readPickedFiles({QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("webp")},
                                 true, kMaxPhotos);
    if (!self || !files) co_return;
    QList<PickedAttachment> accepted;
    for (PickedAttachment f : *files) {
        if (f.bytes.isEmpty()) {
            toast(QStringLiteral("Не удалось прочитать изображение"));
            co_return;
        }
        const std::optional<QString> mime = detectAttachmentMime(f.bytes, f.fileName);
        if (!mime || !mime->startsWith(u"image/")) {
            toast(QStringLiteral("Разрешены только PNG, JPG, JPEG и WEBP"));
            co_return;
        }
        f.mimeType = *mime;
        if (f.fileName.isEmpty()) f.fileName = QStringLiteral("image.png");
        accepted << f;
    }
    setPickedAttachments(accepted);
}

Task<void> PmDialogScreenState::pickPdf() {
    if (!peerIsAdministrator()) {
        toast(QStringLiteral("PDF можно отправлять только в диалогах с администрацией"));
        co_return;
    }
    QPointer<PmDialogScreenState> self(this);
    const std::optional<QList<PickedAttachment>> files = co_await readPickedFiles({QStringLiteral("pdf")}, false, 1);
    if (!self || !files) co_return;
    PickedAttachment f = files->first();
    if (f.bytes.isEmpty()) {
        toast(QStringLiteral("Не удалось прочитать PDF"));
        co_return;
    }
    if (detectAttachmentMime(f.bytes, f.fileName) != QStringLiteral("application/pdf")) {
        toast(QStringLiteral("Разрешены только PDF файлы"));
        co_return;
    }
    f.mimeType = QStringLiteral("application/pdf");
    if (f.fileName.isEmpty()) f.fileName = QStringLiteral("document.pdf");
    setPickedAttachments({f});
}

void PmDialogScreenState::pickPhotosFromView() {
    if (actionsDisabled() || editTarget) return;
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->pickPhotos();
    });
}

void PmDialogScreenState::pickPdfFromView() {
    if (actionsDisabled() || editTarget) return;
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->pickPdf();
    });
}

void PmDialogScreenState::recommendAnimeFromView() {
    if (actionsDisabled()) return;
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->recommendAnime();
    });
}

QVariantList PmDialogScreenState::attachmentMenuEntries() const {
    const auto entry = [](const char* answer, const char* label, const char* subtitle, const char* icon) {
        return QVariantMap{{QStringLiteral("answer"), QString::fromUtf8(answer)},
                           {QStringLiteral("label"), translateText(QString::fromUtf8(label))},
                           {QStringLiteral("subtitle"), *subtitle ? translateText(QString::fromUtf8(subtitle)) : QString()},
                           {QStringLiteral("icon"), QString::fromUtf8(icon)}};
    };
    QVariantList entries;
    if (!isSelfDialog()) {
        entries << entry("recommend", "Посоветовать аниме", "Выбрать до 5 тайтлов из своих списков", "recommend");
    }
    entries << entry("photo", "Фото (до 3)", "", "photo_library");
    if (peerIsAdministrator()) entries << entry("pdf", "PDF", "", "picture_as_pdf");
    return entries;
}

void PmDialogScreenState::openAttachmentMenu() {
    if (!started_ || actionsDisabled() || editTarget) return;
    emit attachmentMenuRequested();
}

void PmDialogScreenState::answerAttachmentMenu(const QString& answer) {
    if (answer == u"recommend") recommendAnimeFromView();
    else if (answer == u"photo") choosePhotoSource();
    else if (answer == u"pdf") pickPdfFromView();
}

void PmDialogScreenState::choosePhotoSource() {
    if (!started_ || editTarget) return;
    emit photoSourceRequested();
}

void PmDialogScreenState::answerPhotoSource(const QString& answer) {
    // The clipboard source is offered nowhere and does nothing.
    if (answer == u"gallery") pickPhotosFromView();
}

Task<void> PmDialogScreenState::sendWithAttachments(QString text) {
    const qint64 userId = signedInUserId();
    if (sendingAttachments_ || picked_.isEmpty() || userId < 1) co_return;
    QPointer<PmDialogScreenState> self(this);
    sendingAttachments_ = true;
    rebuild();
    const QList<PickedAttachment> files = picked_;
    const auto send = liveApi_.sendPm;
    // Made before the encoding: the screen may go while it runs, and what
    // the user sent still goes out.
    PmSend message{.clientNonce = makePmClientNonce(), .text = text, .peerId = peerId_};
    try {
        QFuture<QList<EncodedFile>> encoding = QtConcurrent::run(encodeFiles, files);
        const QList<EncodedFile> encoded = co_await encoding;
        if (encoded.size() == 1) {
            message.attachmentBase64 = encoded.first().base64;
            message.attachmentFilename = encoded.first().fileName;
            message.attachmentMime = encoded.first().mime;
        } else {
            Json items = Json::array();
            for (const EncodedFile& f : encoded) {
                Json item = Json::object();
                item["base64"] = f.base64.toStdString();
                item["filename"] = f.fileName.toStdString();
                item["mime"] = f.mime.toStdString();
                items.push_back(std::move(item));
            }
            message.attachmentItemsJson = QString::fromStdString(items.dump());
        }
        co_await send(message, userId);
        if (self) {
            setComposer(QString(), 0);
            replyTarget.reset();
            picked_.clear();
            rebuild();
            syncDialogRow();
            co_await reloadLatest(false);
        }
    } catch (...) {
        if (self) toast(stripExceptionPrefix(std::current_exception()));
    }
    if (!self) co_return;
    sendingAttachments_ = false;
    rebuild();
    refocusComposer();
}

Task<void> PmDialogScreenState::recommendAnime() {
    const qint64 userId = signedInUserId();
    if (userId < 1) co_return;
    if (isSelfDialog()) {
        toast(QStringLiteral("Нельзя отправить рекомендацию самому себе"));
        co_return;
    }
    if (sendingBlocked()) {
        toast(blockedReason().value_or(QStringLiteral("Отправка сообщений недоступна")));
        co_return;
    }
    const RecommendationPicker& picker = recommendationPicker();
    if (!picker) co_return;
    QPointer<PmDialogScreenState> self(this);
    try {
        const std::optional<QList<AnimeRecommendationItem>> chosen = co_await picker(userId);
        if (!self || !chosen || chosen->isEmpty()) co_return;
        const PmAttachment card = recommendationAttachment(*chosen);
        QStringList names;
        QList<qint64> ids;
        for (const AnimeRecommendationItem& item : card.items) {
            names << item.title;
            ids << item.postId;
        }
        const QString text =
            composeAttachmentMessage({card}, QStringLiteral("Советует посмотреть: ") + names.join(QStringLiteral(", ")));
        enqueueSend(userId, text, false, false, ids);
    } catch (...) {
        if (self) toast(stripExceptionPrefix(std::current_exception()));
    }
}

QVariantMap PmDialogScreenState::qmlAttachmentStrip() const {
    if (picked_.isEmpty()) return {};
    const bool image = picked_.first().mimeType.startsWith(u"image/");
    QString title = picked_.size() == 1
                        ? picked_.first().fileName
                        : translateTextWith(QStringLiteral("Галерея · {count} фото"), {{QStringLiteral("count"), picked_.size()}});
    QString hint;
    if (picked_.size() > 1) {
        hint = translateTextWith(QStringLiteral("Галерея из {count} фото будет отправлена как WEBP"),
                                 {{QStringLiteral("count"), picked_.size()}});
    } else if (image) {
        hint = translateText(picked_.first().fromClipboard ? QStringLiteral("Скриншот из буфера будет отправлен как WEBP")
                                                           : QStringLiteral("Фото будет отправлено как WEBP"));
    } else {
        hint = translateText(QStringLiteral("PDF будет отправлен файлом"));
    }
    QStringList previews;
    for (const PickedAttachment& f : picked_.mid(0, 3)) {
        if (f.mimeType.startsWith(u"image/") && !f.previewUrl.isEmpty()) previews << f.previewUrl;
    }
    return QVariantMap{{QStringLiteral("count"), picked_.size()},
                       {QStringLiteral("image"), image},
                       {QStringLiteral("title"), title},
                       {QStringLiteral("hint"), hint},
                       {QStringLiteral("previews"), previews}};
}

}  // namespace quorvinel
