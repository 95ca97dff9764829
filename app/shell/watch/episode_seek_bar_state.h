#pragma once

// The episode player's seek bar: while the viewer drags, the thumb shows the
// dragged position and the player keeps playing where it was; one seek, to
// the rounded position, goes out when the drag ends.

#include "player/engine/player_value.h"
#include "shell/watch/player_value_watcher.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

#include <optional>

namespace quorvinel::watch {


// What the bar shows for one player value and drag value (milliseconds).
struct EpisodeSeekBarModel {
    double maximum = 1.0;
    double bound = 0;
    double position = 0;
    double bufferedEnd = 0;
    double shownValue = 0;
    double bufferedFraction = 0;
    bool interactive = false;
};

EpisodeSeekBarModel episodeSeekBarModel(const player::PlayerValue& value, std::optional<double> dragMs);

// The millisecond a drag that ended at `v` seeks to (half away from zero).
qint64 episodeSeekTargetMs(double v);

class EpisodeSeekBarState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quorvinel::watch::PlayerValueWatcher* source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(double maximum READ maximum NOTIFY changed)
    Q_PROPERTY(double shownValue READ shownValue NOTIFY changed)
    Q_PROPERTY(double bufferedFraction READ bufferedFraction NOTIFY changed)
    Q_PROPERTY(bool interactive READ interactive NOTIFY changed)
    Q_PROPERTY(bool dragging READ dragging NOTIFY changed)

public:
    explicit EpisodeSeekBarState(QObject* parent = nullptr);

    PlayerValueWatcher* source() const { return source_; }
    void setSource(PlayerValueWatcher* source);
    // The value as the source would publish it (tests drive it directly).
    void setValue(const player::PlayerValue& value);

    double maximum() const { return model_.maximum; }
    double shownValue() const { return model_.shownValue; }
    double bufferedFraction() const { return model_.bufferedFraction; }
    bool interactive() const { return model_.interactive; }
    bool dragging() const { return drag_.has_value(); }
    std::optional<double> dragValue() const { return drag_; }

    // The slider's events; each is ignored while the bar is not interactive.
    Q_INVOKABLE void dragStart();
    Q_INVOKABLE void dragChange(double v);
    Q_INVOKABLE void dragEnd(double v);
    // The press was taken away (another item grabbed the pointer): no seek,
    // the thumb goes back to the player's position.
    Q_INVOKABLE void dragCancel();

signals:
    void sourceChanged();
    void changed();
    void activity();
    void seekRequested(qint64 positionMs);

private:
    void rebuild();

    QPointer<PlayerValueWatcher> source_;
    player::PlayerValue value_;
    std::optional<double> drag_;
    EpisodeSeekBarModel model_;
};

}  // namespace quorvinel::watch
