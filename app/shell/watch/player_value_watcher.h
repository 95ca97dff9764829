#pragma once

// A player's latest value for views: follows the controller it is given
// (an EpisodeVideoController) and notifies on every published value.

#include "player/engine/episode_video_controller.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

namespace quorvinel::watch {

class PlayerValueWatcher : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(quorvinel::player::PlayerValue value READ value NOTIFY valueChanged)
    Q_PROPERTY(double positionMs READ positionMs NOTIFY valueChanged)
    Q_PROPERTY(double durationMs READ durationMs NOTIFY valueChanged)
    Q_PROPERTY(double bufferedEndMs READ bufferedEndMs NOTIFY valueChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY valueChanged)
    Q_PROPERTY(bool isInitialized READ isInitialized NOTIFY valueChanged)
    Q_PROPERTY(double volume READ volume NOTIFY valueChanged)

public:
    explicit PlayerValueWatcher(QObject* parent = nullptr) : QObject(parent) {}

    QObject* controller() const { return controller_; }
    void setController(QObject* controller);
    player::PlayerValue value() const { return value_; }
    double positionMs() const { return double(value_.positionMs()); }
    double durationMs() const { return double(value_.durationMs()); }
    double bufferedEndMs() const { return double(value_.bufferedEndMs()); }
    bool isPlaying() const { return value_.isPlaying; }
    bool isInitialized() const { return value_.isInitialized; }
    double volume() const { return value_.volume; }

signals:
    void controllerChanged();
    void valueChanged();

private:
    QPointer<player::EpisodeVideoController> controller_;
    player::PlayerValue value_;
};

}  // namespace quorvinel::watch
