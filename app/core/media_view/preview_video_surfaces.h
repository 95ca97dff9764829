#pragma once

// Where a preview's frame is drawn. The player area sets the view that shows
// a preview player (its libmpv output) at start-up; until then, and in tests
// of the views alone, a preview draws nothing but its error.

#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QUrl>
#include <QtQml/qqml.h>

namespace quorvinel {

// Where a frame of `video` goes in `box` for an Image fill mode: cover
// (PreserveAspectCrop) overflows the box, fit stays inside it; alignment is
// -1 (start) … 1 (end). Stretch fits too, as the video view keeps the
// aspect. The whole box when the video size is not known yet.
QRectF previewFrameRect(QSizeF video, QSizeF box, int fillMode, double alignX, double alignY);

class PreviewVideoSurfaces : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QUrl surfaceSource READ surfaceSource NOTIFY surfaceSourceChanged)
    Q_PROPERTY(bool available READ available NOTIFY surfaceSourceChanged)

public:
    static PreviewVideoSurfaces& instance();
    static PreviewVideoSurfaces* create(QQmlEngine*, QJSEngine*);

    // A QML item with a `controller` property taking the PreviewPlayer.
    QUrl surfaceSource() const { return surfaceSource_; }
    void setSurfaceSource(const QUrl& source);
    bool available() const { return !surfaceSource_.isEmpty(); }

    Q_INVOKABLE QRectF frameRect(QSizeF video, QSizeF box, int fillMode, double alignX, double alignY) const {
        return previewFrameRect(video, box, fillMode, alignX, alignY);
    }

signals:
    void surfaceSourceChanged();

private:
    PreviewVideoSurfaces() = default;
    QUrl surfaceSource_;
};

}  // namespace quorvinel
