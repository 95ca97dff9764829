#pragma once

// The state behind VideoPreview: a VideoPreviewState (the still first frame,
// staggered starts, one of the four start slots) fed by a visibility gate
// with the preview margin of 180 px, re-checked by the frame batcher.

#include "core/media_view/video_preview_state.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QSizeF>
#include <QString>
#include <QtQml/qqml.h>

namespace quorvinel {

class ViewPlaybackGate;

class VideoPreviewViewState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QObject* controller READ controller NOTIFY changed)
    // The first frame can be shown.
    Q_PROPERTY(bool showsFrame READ showsFrame NOTIFY changed)
    Q_PROPERTY(bool active READ active NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(QString errorString READ errorString NOTIFY changed)
    Q_PROPERTY(QSizeF videoSize READ videoSize NOTIFY changed)

public:
    explicit VideoPreviewViewState(QObject* parent = nullptr);
    ~VideoPreviewViewState() override;

    void classBegin() override {}
    void componentComplete() override;

    QQuickItem* target() const { return target_; }
    void setTarget(QQuickItem* target);
    QString source() const { return started_ ? state_.link() : pendingLink_; }
    void setSource(const QString& source);

    QObject* controller() const { return state_.controller(); }
    bool showsFrame() const { return state_.showsFrame(); }
    bool active() const { return state_.active(); }
    bool failed() const { return !state_.error().isEmpty(); }
    QString errorString() const { return state_.error(); }
    QSizeF videoSize() const { return state_.controller() ? state_.controller()->videoSize() : QSizeF(); }
    const VideoPreviewState& previewState() const { return state_; }

signals:
    void targetChanged();
    void sourceChanged();
    void changed();

private:
    void startIfReady();
    void onStateChanged();

    QPointer<QQuickItem> target_;
    ViewPlaybackGate* gate_ = nullptr;
    VideoPreviewState state_;
    QPointer<PreviewPlayer> watched_;
    bool complete_ = false;
    bool started_ = false;
    QString pendingLink_;
};

}  // namespace quorvinel
