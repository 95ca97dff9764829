#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

namespace quorvinel::mpv {
class MpvVideoOutput;
}

namespace quorvinel::player {

// The rectangle a frame of `frame` pixels takes inside `box`: fitted whole
// and centred, aspect kept. Empty when either size is empty or not finite.
QRectF fitVideoRect(QSizeF frame, const QRectF& box);

// The video of a controller's libmpv output (EpisodeVideoController::
// videoOutput, or an inline preview's player): its latest frame fitted whole, centred, on black, drawn with
// low filter quality (bilinear, no mipmaps), without controls. Any number of
// views may show one output; each holds the frame it shows, so the frame's
// buffer is reused only once no view shows it. Without an output it is
// black.
class LibmpvVideoView : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* controller READ controller WRITE setController NOTIFY controllerChanged)
public:
    explicit LibmpvVideoView(QQuickItem* parent = nullptr);
    ~LibmpvVideoView() override;

    QObject* controller() const { return controller_; }
    void setController(QObject* controller);

signals:
    void controllerChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
    void bindOutput();

    QPointer<QObject> controller_;
    QPointer<mpv::MpvVideoOutput> output_;
    QMetaObject::Connection frameConnection_;
    QMetaObject::Connection goneConnection_;
    QMetaObject::Connection previewConnection_;
};

}  // namespace quorvinel::player
