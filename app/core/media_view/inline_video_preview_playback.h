#pragma once

// The player half of an inline clip: loaded while the view is on screen and
// the app resumed, playing when autoplay holds, unloaded when the view
// leaves. Views that ask regardless of visibility only pause when the app
// leaves the foreground. The four start slots belong to still previews
// alone: an inline clip on screen loads at once.

#include "core/async/task.h"
#include "core/async/clock.h"
#include "core/media_view/preview_player.h"
#include "core/media_cache/preview_sources.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <optional>

namespace quorvinel {

struct InlinePreviewSettings {
    QString link;
    bool muted = true;
    double volume = 0;  // used when not muted
    bool autoplay = false;
    bool looping = false;
    bool ignoreVisibility = false;

    bool operator==(const InlinePreviewSettings&) const = default;
};

class InlineVideoPreviewPlayback : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kInitializeLimit{18000};
    // An unmuted clip gets its volume again after these, as some players
    // reset it while they start.
    static constexpr std::chrono::milliseconds kVolumeRetryFirst{450};
    static constexpr std::chrono::milliseconds kVolumeRetrySecond{1200};

    explicit InlineVideoPreviewPlayback(InlinePreviewSettings settings = {}, QObject* parent = nullptr);
    ~InlineVideoPreviewPlayback() override;

    // The view is registered: loads when it may.
    void start() { startLoad(); }
    void setSettings(const InlinePreviewSettings& settings);
    const InlinePreviewSettings& settings() const { return settings_; }
    // Ignored while the view plays regardless of visibility.
    void setVisible(bool visible);
    void setTickerEnabled(bool enabled);
    void setAppResumed(bool resumed);
    void dispose();
    // The player failed after loading: it goes, the error stays until
    // another link.
    void fail(const QString& error);

    bool shouldPlay() const;
    // What the current link resolved to; kept while the view unloads.
    const std::optional<PreviewMediaSource>& resolvedSource() const { return resolved_; }
    bool visible() const { return visible_; }
    PreviewPlayer* controller() const { return controller_.get(); }
    bool isInitialized() const { return controller_ && controller_->isInitialized(); }
    const QString& error() const { return error_; }

signals:
    void changed();

private:
    bool mayLoad() const;
    void startLoad();
    void startUnload();
    Task<void> load();
    Task<void> unload();
    void applyVolume();
    void syncPlayback();
    void play();
    void pause();

    InlinePreviewSettings settings_;
    PreviewPlayerPtr controller_;
    QString error_;
    std::optional<PreviewMediaSource> resolved_;
    bool tickerEnabled_ = true;
    bool visible_ = false;
    bool resumed_ = true;
    bool disposed_ = false;
    quint64 generation_ = 0;
};

}  // namespace quorvinel
