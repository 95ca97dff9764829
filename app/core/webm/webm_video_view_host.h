#pragma once

// What WindowsWebmVideoView.qml binds to: the view's arguments, handed to a
// WindowsWebmVideoViewState over the installed web engine backend, and the
// three things its layout reads (error, controller, ready).

#include "core/webm/windows_webm_video_view_state.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace quorvinel {

class WebmVideoViewHost : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The view: its place on screen decides when the clip plays.
    Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY settingsChanged)
    // Where the page's web view is shown.
    Q_PROPERTY(QQuickItem* surface READ surface WRITE setSurface NOTIFY settingsChanged)
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY settingsChanged)
    // An Image fill mode: stretch, fit, crop or pad.
    Q_PROPERTY(int fillMode READ fillMode WRITE setFillMode NOTIFY settingsChanged)
    Q_PROPERTY(double alignmentX READ alignmentX WRITE setAlignmentX NOTIFY settingsChanged)
    Q_PROPERTY(double alignmentY READ alignmentY WRITE setAlignmentY NOTIFY settingsChanged)
    Q_PROPERTY(bool muted READ muted WRITE setMuted NOTIFY settingsChanged)
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY settingsChanged)
    Q_PROPERTY(bool autoplay READ autoplay WRITE setAutoplay NOTIFY settingsChanged)
    Q_PROPERTY(bool looping READ looping WRITE setLooping NOTIFY settingsChanged)
    Q_PROPERTY(bool playRegardlessOfVisibility READ playRegardlessOfVisibility WRITE setPlayRegardlessOfVisibility
                   NOTIFY settingsChanged)
    Q_PROPERTY(double visibilityMargin READ visibilityMargin WRITE setVisibilityMargin NOTIFY settingsChanged)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool hasController READ hasController NOTIFY changed)
    Q_PROPERTY(bool ready READ ready NOTIFY changed)
    // A page is being made for a clip that should play.
    Q_PROPERTY(bool waiting READ waiting NOTIFY changed)

public:
    explicit WebmVideoViewHost(QObject* parent = nullptr);
    ~WebmVideoViewHost() override;

    void classBegin() override {}
    void componentComplete() override;

    static WebmFit fitOfFillMode(int fillMode);

    QQuickItem* target() const { return target_; }
    void setTarget(QQuickItem* item);
    QQuickItem* surface() const { return surface_; }
    void setSurface(QQuickItem* item);
    QString source() const { return settings_.source; }
    void setSource(const QString& value);
    int fillMode() const { return fillMode_; }
    void setFillMode(int value);
    double alignmentX() const { return settings_.alignmentX; }
    void setAlignmentX(double value);
    double alignmentY() const { return settings_.alignmentY; }
    void setAlignmentY(double value);
    bool muted() const { return settings_.muted; }
    void setMuted(bool value);
    double volume() const { return settings_.volume; }
    void setVolume(double value);
    bool autoplay() const { return settings_.autoplay; }
    void setAutoplay(bool value);
    bool looping() const { return settings_.looping; }
    void setLooping(bool value);
    bool playRegardlessOfVisibility() const { return settings_.playRegardlessOfVisibility; }
    void setPlayRegardlessOfVisibility(bool value);
    double visibilityMargin() const { return settings_.visibilityMargin; }
    void setVisibilityMargin(double value);

    QString error() const { return state_ ? state_->error() : QString(); }
    bool hasController() const { return state_ && state_->hasController(); }
    bool ready() const { return state_ && state_->ready(); }
    bool waiting() const { return state_ && state_->waiting(); }
    WindowsWebmVideoViewState* viewState() const { return state_; }

signals:
    void settingsChanged();
    void changed();

private:
    template <typename T>
    void update(T WebmViewSettings::*field, T value);
    void apply();

    QPointer<QQuickItem> target_;
    QPointer<QQuickItem> surface_;
    WebmViewSettings settings_;
    int fillMode_ = 2;
    WindowsWebmVideoViewState* state_ = nullptr;
    bool complete_ = false;
};

}  // namespace quorvinel
