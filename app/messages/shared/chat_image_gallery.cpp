#include "messages/shared/chat_image_gallery.h"

#include "core/posts/photo_zoom.h"
#include "core/texts/translate.h"
#include "messages/shared/chat_pages.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

QList<double> identityMatrix() {
    QList<double> m(16, 0.0);
    for (int i = 0; i < 4; ++i) m[i * 5] = 1.0;
    return m;
}

QList<double> scaledMatrix(double factor) {
    QList<double> m = identityMatrix();
    m[0] = factor;
    m[5] = factor;
    return m;
}

}  // namespace

ChatImageGalleryState::ChatImageGalleryState(QObject* parent) : QObject(parent) {}

void ChatImageGalleryState::setAttachments(const QList<PmAttachment>& attachments) {
    images_.clear();
    for (const PmAttachment& a : attachments) {
        if (a.kind == PmAttachmentKind::Image) images_ << a;
    }
    transforms_ = QList<QList<double>>(images_.size(), identityMatrix());
    clampCurrent();
    emit imagesChanged();
    emit currentChanged();
    emit zoomChanged();
}

void ChatImageGalleryState::setStartIndex(int index) {
    startIndex_ = index;
    clampCurrent();
    emit currentChanged();
}

void ChatImageGalleryState::clampCurrent() {
    current_ = images_.isEmpty() || startIndex_ < 0 ? 0 : std::min(startIndex_, int(images_.size()) - 1);
}

QString ChatImageGalleryState::title() const {
    if (current_ < 0 || current_ >= images_.size() || images_[current_].name.isEmpty()) {
        return translateText(QStringLiteral("Фото"));
    }
    return images_[current_].name;
}

QString ChatImageGalleryState::positionText() const {
    if (images_.size() < 2) return {};
    return QStringLiteral("%1 / %2").arg(current_ + 1).arg(images_.size());
}

const QList<double>& ChatImageGalleryState::transformOf(int index) const {
    static const QList<double> identity = identityMatrix();
    return index >= 0 && index < transforms_.size() ? transforms_[index] : identity;
}

void ChatImageGalleryState::resetZoom(int index) {
    if (index < 0 || index >= transforms_.size() || isIdentityTransform(transforms_[index])) return;
    transforms_[index] = identityMatrix();
    emit zoomChanged();
}

void ChatImageGalleryState::doubleTap(int index) {
    if (index < 0 || index >= transforms_.size()) return;
    transforms_[index] = isIdentityTransform(transforms_[index]) ? scaledMatrix(kDoubleTapScale) : identityMatrix();
    emit zoomChanged();
}

QList<double> ChatImageGalleryState::zoomAt(int index) const {
    const QList<double>& m = transformOf(index);
    return {m[0], m[12], m[13]};
}

void ChatImageGalleryState::setZoom(int index, double scale, double x, double y) {
    if (index < 0 || index >= transforms_.size()) return;
    QList<double> m = identityMatrix();
    if (std::isfinite(scale) && std::isfinite(x) && std::isfinite(y) && scale > 1.0001) {
        m = scaledMatrix(scale);
        m[12] = x;
        m[13] = y;
    }
    if (m == transforms_[index]) return;
    transforms_[index] = m;
    emit zoomChanged();
}

bool ChatImageGalleryState::selectThumbnail(int index) {
    if (index < 0 || index >= images_.size() || index == current_) return false;
    resetZoom(current_);
    return true;
}

void ChatImageGalleryState::pageChanged(int index) {
    if (index < 0 || index >= images_.size() || index == current_) return;
    resetZoom(current_);
    current_ = index;
    emit currentChanged();
}

QVariantList ChatImageGalleryState::qmlAttachments() const {
    QVariantList out;
    for (const PmAttachment& a : images_) out << QVariant::fromValue(a);
    return out;
}

void ChatImageGalleryState::setQmlAttachments(const QVariantList& attachments) {
    QList<PmAttachment> list;
    for (const QVariant& v : attachments) {
        if (v.canConvert<PmAttachment>()) list << v.value<PmAttachment>();
    }
    setAttachments(list);
}

QVariantList ChatImageGalleryState::qmlImages() const {
    QVariantList out;
    for (const PmAttachment& a : images_) {
        out << QVariantMap{{QStringLiteral("url"), a.url.trimmed()}, {QStringLiteral("name"), a.name},
                           {QStringLiteral("attachment"), QVariant::fromValue(a)}};
    }
    return out;
}

QVariantList ChatImageGalleryState::qmlZooms() const {
    QVariantList out;
    for (const QList<double>& m : transforms_) out << m.value(0, 1.0);
    return out;
}

void pushChatImageGallery(QQuickItem* view, const QList<PmAttachment>& attachments, int index) {
    Q_UNUSED(view);
    QVariantList images;
    for (const PmAttachment& a : attachments) {
        if (a.kind == PmAttachmentKind::Image) images << QVariant::fromValue(a);
    }
    if (images.isEmpty()) return;
    pushPageOnNavigator(QUrl(QStringLiteral("qrc:/Quorvinel/Messages/Shared/ChatImageGalleryPage.qml")),
                        {{QStringLiteral("attachments"), images},
                         {QStringLiteral("startIndex"), std::clamp(index, 0, int(images.size()) - 1)}});
}

}  // namespace quorvinel

#include "moc_chat_image_gallery.cpp"
