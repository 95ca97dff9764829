#pragma once

// The full-screen gallery of a message's pictures: the image attachments in
// their order, the current page, and one zoom per page (a 4×4 matrix in
// column order) that a double tap toggles and a page change resets.

#include "core/messages/message_body.h"

#include <QObject>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqml.h>

namespace quorvinel {

class ChatImageGalleryState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Set once by the page: the attachments (PmAttachment values) and the
    // tapped one's index among the images.
    Q_PROPERTY(QVariantList attachments READ qmlAttachments WRITE setQmlAttachments NOTIFY imagesChanged)
    Q_PROPERTY(int startIndex READ startIndex WRITE setStartIndex NOTIFY currentChanged)
    Q_PROPERTY(QVariantList images READ qmlImages NOTIFY imagesChanged)
    Q_PROPERTY(int count READ count NOTIFY imagesChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentChanged)
    Q_PROPERTY(QString title READ title NOTIFY currentChanged)
    Q_PROPERTY(QString positionText READ positionText NOTIFY currentChanged)
    // The scale of each page, in the images' order.
    Q_PROPERTY(QVariantList zooms READ qmlZooms NOTIFY zoomChanged)

public:
    static constexpr double kDoubleTapScale = 2.2;

    explicit ChatImageGalleryState(QObject* parent = nullptr);

    void setAttachments(const QList<PmAttachment>& attachments);
    const QList<PmAttachment>& images() const { return images_; }
    int count() const { return int(images_.size()); }
    int startIndex() const { return startIndex_; }
    void setStartIndex(int index);
    int currentIndex() const { return current_; }
    QString title() const;
    QString positionText() const;
    const QList<double>& transformOf(int index) const;

    // Identity → 2.2 times, anything else (a pinch, a pan) → identity.
    Q_INVOKABLE void doubleTap(int index);
    // A page's zoom as the view draws it: [scale, x, y], a uniform scale
    // about the page's top left corner, then a shift.
    Q_INVOKABLE QList<double> zoomAt(int index) const;
    // What a pinch, the wheel or a pan left on a page; a scale of 1 or less
    // (or a value that is no number) is the identity.
    Q_INVOKABLE void setZoom(int index, double scale, double x, double y);
    // Another page's thumbnail: the current page unzooms; true when the
    // pager should move there.
    Q_INVOKABLE bool selectThumbnail(int index);
    // The pager settled on `index`: the page left unzooms.
    Q_INVOKABLE void pageChanged(int index);

signals:
    void imagesChanged();
    void currentChanged();
    void zoomChanged();

private:
    QVariantList qmlAttachments() const;
    void setQmlAttachments(const QVariantList& attachments);
    QVariantList qmlImages() const;
    QVariantList qmlZooms() const;
    void resetZoom(int index);
    void clampCurrent();

    QList<PmAttachment> images_;
    QList<QList<double>> transforms_;
    int startIndex_ = 0;
    int current_ = 0;
};

// Pushes ChatImageGalleryPage on the app's navigator with the image
// attachments of `attachments`, starting at `index` clamped to them;
// nothing without images or a navigator.
void pushChatImageGallery(QQuickItem* view, const QList<PmAttachment>& attachments, int index);

}  // namespace quorvinel
