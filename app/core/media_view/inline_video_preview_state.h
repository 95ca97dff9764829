#pragma once

// The state behind InlineVideoPreview: the view's settings fed to an
// InlineVideoPreviewPlayback (a player of the shared pool, from the
// persistent media cache for network addresses), and the three inputs of
// its visibility gate (on screen within the margin, tickers enabled, the
// app resumed), re-checked by the frame batcher.

#include "core/media_view/inline_video_preview_playback.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QtQml/qqml.h>

#include <memory>

namespace quorvinel {

class ViewPlaybackGate;

class InlineVideoPreviewState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool autoplay READ autoplay WRITE setAutoplay NOTIFY settingsChanged)
    Q_PROPERTY(bool muted READ muted WRITE setMuted NOTIFY settingsChanged)
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY settingsChanged)
    Q_PROPERTY(bool looping READ looping WRITE setLooping NOTIFY settingsChanged)
    Q_PROPERTY(bool playRegardlessOfVisibility READ playRegardlessOfVisibility WRITE setPlayRegardlessOfVisibility
                   NOTIFY settingsChanged)
    Q_PROPERTY(double visibilityMargin READ visibilityMargin WRITE setVisibilityMargin NOTIFY settingsChanged)
    // What the player plays: the cached copy's file URI, or the address.
    Q_PROPERTY(QUrl fileSource READ fileSource NOTIFY changed)
    // The clip is resolved, has not failed, and should play now.
    Q_PROPERTY(bool shouldPlay READ shouldPlay NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(QString errorString READ errorString NOTIFY changed)
    // The PreviewPlayer, or null while unloaded.
    Q_PROPERTY(QObject* controller READ controller NOTIFY changed)
    Q_PROPERTY(bool initialized READ initialized NOTIFY playerChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playerChanged)
    Q_PROPERTY(QSizeF videoSize READ videoSize NOTIFY playerChanged)

public:
    explicit InlineVideoPreviewState(QObject* parent = nullptr);
    ~InlineVideoPreviewState() override;

    void classBegin() override {}
    void componentComplete() override;

    QQuickItem* target() const { return target_; }
    void setTarget(QQuickItem* target);
    QString source() const { return settings_.link; }
    void setSource(const QString& source);
    bool autoplay() const { return settings_.autoplay; }
    void setAutoplay(bool value);
    bool muted() const { return settings_.muted; }
    void setMuted(bool value);
    double volume() const { return settings_.volume; }
    void setVolume(double value);
    bool looping() const { return settings_.looping; }
    void setLooping(bool value);
    bool playRegardlessOfVisibility() const { return settings_.ignoreVisibility; }
    void setPlayRegardlessOfVisibility(bool value);
    double visibilityMargin() const { return margin_; }
    void setVisibilityMargin(double margin);

    QUrl fileSource() const;
    bool shouldPlay() const;
    bool failed() const { return !errorString().isEmpty(); }
    QString errorString() const { return playback_ ? playback_->error() : QString(); }
    QObject* controller() const { return playback_ ? playback_->controller() : nullptr; }
    bool initialized() const { return snapshot_.initialized; }
    bool playing() const { return snapshot_.playing; }
    QSizeF videoSize() const { return snapshot_.size; }
    InlineVideoPreviewPlayback* playback() const { return playback_.get(); }

    // The player could not play the clip.
    Q_INVOKABLE void playbackFailed(const QString& error);

signals:
    void targetChanged();
    void sourceChanged();
    void settingsChanged();
    void changed();
    void playerChanged();

private:
    struct Snapshot {
        bool initialized = false;
        bool playing = false;
        QSizeF size;
        bool operator==(const Snapshot&) const = default;
    };
    void startIfReady();
    void applySettings();
    void onPlaybackChanged();
    void onPlayerChanged();

    QPointer<QQuickItem> target_;
    ViewPlaybackGate* gate_ = nullptr;
    std::unique_ptr<InlineVideoPreviewPlayback> playback_;
    QPointer<PreviewPlayer> watched_;
    bool complete_ = false;
    InlinePreviewSettings settings_{QString(), true, 0.5, true, true, false};
    double margin_ = 120;
    Snapshot snapshot_;
};

}  // namespace quorvinel
