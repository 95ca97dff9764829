#include "messages/shared/evening_photo_view_state.h"

#include "core/async/async.h"
#include "core/async/clock.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"

#include <QHash>
#include <QImage>
#include <QJSValue>
#include <QPointer>
#include <QQmlEngine>

#include <algorithm>

namespace quorvinel {
namespace {

// A timer's interval is an int of ms: a far expiry is waited for in steps.
constexpr qint64 kLongestPhotoWaitMs = 3'600'000;

QHash<QString, QByteArray>& heldPhotoBytes() {
    static QHash<QString, QByteArray> held;
    return held;
}

qint64 eveningViewExpiryMs(const PmAttachment& a) { return a.expiresAt < 1 ? 0 : a.expiresAt * 1000; }

bool sameInputs(const PmAttachment& a, const PmAttachment& b) {
    return a.url == b.url && a.chatId == b.chatId && a.mediaId == b.mediaId && a.sessionKey == b.sessionKey &&
           a.expiresAt == b.expiresAt;
}

}  // namespace

PmAttachment attachmentFromVariant(const QVariant& value) {
    if (value.canConvert<PmAttachment>() && value.metaType() == QMetaType::fromType<PmAttachment>()) {
        return value.value<PmAttachment>();
    }
    // A script object reaches a QVariant property as a QJSValue.
    const QVariantMap map =
        value.metaType() == QMetaType::fromType<QJSValue>() ? value.value<QJSValue>().toVariant().toMap() : value.toMap();
    PmAttachment a;
    // The bubbles name the kind as the wire does ("image", "pdf", ...).
    const QString kind = map.value(QStringLiteral("kind")).toString();
    a.kind = kind.isEmpty() || kind == u"image" ? PmAttachmentKind::Image : PmAttachmentKind::Unknown;
    a.url = map.value(QStringLiteral("url")).toString();
    a.mime = map.value(QStringLiteral("mime")).toString();
    a.size = map.value(QStringLiteral("size")).toLongLong();
    a.storage = map.value(QStringLiteral("storage")).toString();
    a.mediaId = map.value(QStringLiteral("mediaId")).toString();
    a.chatId = map.value(QStringLiteral("chatId")).toLongLong();
    a.sessionKey = map.value(QStringLiteral("sessionKey")).toString();
    a.expiresAt = map.value(QStringLiteral("expiresAt")).toLongLong();
    return a;
}

EveningPlaceholderLayout eveningPlaceholderLayout(double width, double height, bool failed) {
    // NaN compares false: no label, no retry.
    EveningPlaceholderLayout layout;
    layout.label = width >= 132 && height >= 72;
    layout.retry = failed && width >= 190 && height >= 116;
    layout.iconSize = layout.label ? 30 : 22;
    return layout;
}

EveningPhotoImageProvider::EveningPhotoImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage EveningPhotoImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    QImage image = QImage::fromData(heldPhotoBytes().value(id));
    if (!image.isNull() && requestedSize.isValid() && !requestedSize.isEmpty()) {
        image = image.scaled(requestedSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    if (size) *size = image.size();
    return image;
}

QString EveningPhotoImageProvider::hold(const QByteArray& bytes) {
    static quint64 serial = 0;
    const QString id = QString::number(++serial);
    heldPhotoBytes().insert(id, bytes);
    return id;
}

void EveningPhotoImageProvider::forget(const QString& id) { heldPhotoBytes().remove(id); }

bool EveningPhotoImageProvider::holds(const QString& id) { return heldPhotoBytes().contains(id); }

EveningPhotoViewState::EveningPhotoViewState(QObject* parent) : QObject(parent) {}

EveningPhotoViewState::~EveningPhotoViewState() {
    disconnect(revisionConnection_);
    expiryTimer_.stop();
    dropPhoto();
}

bool EveningMediaRules::isEveningMedia(const QVariant& attachment) {
    return attachment.isValid() && !attachment.isNull() && isEveningChatMedia(attachmentFromVariant(attachment));
}

QVariantMap EveningMediaRules::placeholderLayout(double width, double height, bool failed) {
    const EveningPlaceholderLayout l = eveningPlaceholderLayout(width, height, failed);
    return {{QStringLiteral("label"), l.label}, {QStringLiteral("retry"), l.retry}, {QStringLiteral("iconSize"), l.iconSize}};
}

void EveningPhotoViewState::componentComplete() {
    complete_ = true;
    revisionConnection_ =
        connect(&UserSession::instance(), &UserSession::revisionChanged, this, &EveningPhotoViewState::onAccountChange);
    if (QQmlEngine* engine = qmlEngine(this)) {
        if (!engine->imageProvider(QString::fromLatin1(EveningPhotoImageProvider::kName))) {
            engine->addImageProvider(QString::fromLatin1(EveningPhotoImageProvider::kName), new EveningPhotoImageProvider);
        }
    }
    loadStep();
}

void EveningPhotoViewState::setAttachment(const QVariant& value) {
    const PmAttachment next = attachmentFromVariant(value);
    attachmentValue_ = value;
    emit attachmentChanged();
    const bool unchanged = sameInputs(next, attachment_) && loadUserId_ == UserSession::instance().currentUserId();
    attachment_ = next;
    if (complete_ && !unchanged) loadStep();
}

QString EveningPhotoViewState::status() const {
    if (expired_ || deleted_) return QStringLiteral("deleted");
    if (!hasLoad_ || failed_) return QStringLiteral("failed");
    if (pending_) return QStringLiteral("loading");
    return heldId_.isEmpty() ? QStringLiteral("failed") : QStringLiteral("photo");
}

QUrl EveningPhotoViewState::imageSource() const {
    if (heldId_.isEmpty()) return {};
    return QUrl(QStringLiteral("image://") + QString::fromLatin1(EveningPhotoImageProvider::kName) + u'/' + heldId_);
}

QString EveningPhotoViewState::placeholderText() const {
    return status() == u"deleted" ? translateText(QStringLiteral("Временное фото удалено"))
                                  : translateText(QStringLiteral("Не удалось загрузить фото"));
}

void EveningPhotoViewState::markUndecodable() {
    dropPhoto();
    failed_ = true;
    emit changed();
}

void EveningPhotoViewState::dropPhoto() {
    if (heldId_.isEmpty()) return;
    EveningPhotoImageProvider::forget(heldId_);
    heldId_.clear();
}

void EveningPhotoViewState::loadStep() {
    expiryTimer_.stop();
    dropPhoto();
    const qint64 expiry = eveningViewExpiryMs(attachment_);
    expired_ = expiry > 0 && expiry <= clock::nowMs();
    loadUserId_ = UserSession::instance().currentUserId();
    failed_ = false;
    deleted_ = false;
    pending_ = false;
    hasLoad_ = false;
    const quint64 serial = ++loadSerial_;
    if (!expired_) {
        hasLoad_ = true;
        pending_ = true;
        armExpiry(expiry > 0 ? std::optional<qint64>(expiry) : std::nullopt);
        Task<EveningPhoto> loading = EveningMediaCache::instance().load(attachment_, loadUserId_);
        launch([self = QPointer(this), serial, loading]() -> Task<void> {
            std::optional<EveningPhoto> photo;
            bool gone = false;
            try {
                photo = co_await loading;
            } catch (const EveningPhotoDeletedError&) {
                gone = true;
            } catch (...) {
            }
            if (!self || serial != self->loadSerial_) co_return;
            self->pending_ = false;
            if (!photo) {
                self->failed_ = !gone;
                self->deleted_ = gone;
                emit self->changed();
                co_return;
            }
            self->heldId_ = EveningPhotoImageProvider::hold(photo->bytes);
            self->armExpiry(photo->expiresAtMs);
            emit self->changed();
        });
    }
    emit changed();
}

void EveningPhotoViewState::armExpiry(std::optional<qint64> atMs) {
    expiryTimer_.stop();
    if (!atMs) return;
    expiryAtMs_ = *atMs;
    const qint64 left = expiryAtMs_ - clock::nowMs();
    if (left <= 0) {
        expire();
        return;
    }
    expiryTimer_.start(std::chrono::milliseconds(std::min(left, kLongestPhotoWaitMs)), [this] {
        if (expiryAtMs_ > clock::nowMs()) armExpiry(expiryAtMs_);
        else expire();
    });
}

void EveningPhotoViewState::expire() {
    EveningMediaCache::instance().remove(attachment_, UserSession::instance().currentUserId());
    dropPhoto();
    expired_ = true;
    hasLoad_ = false;
    pending_ = false;
    ++loadSerial_;
    emit changed();
}

void EveningPhotoViewState::onAccountChange() {
    if (UserSession::instance().currentUserId() != loadUserId_ && complete_) loadStep();
}

}  // namespace quorvinel

#include "moc_evening_photo_view_state.cpp"
