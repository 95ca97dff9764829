#pragma once

// The player behind an inline preview and how one is made. The player area
// installs the factory at start-up (a libmpv handle per player); until then,
// and in tests that install none, making a player fails and the view shows
// its error.

#include "core/async/task.h"
#include "core/media_cache/preview_sources.h"

#include <QObject>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quorvinel {

class PreviewPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isInitialized() const = 0;
    virtual Task<void> initialize() = 0;
    virtual Task<void> play() = 0;
    virtual Task<void> pause() = 0;
    virtual Task<void> seekToStart() = 0;
    virtual Task<void> setVolume(double volume) = 0;
    virtual Task<void> setLooping(bool looping) = 0;
    // What a video view draws, or null.
    virtual QObject* videoOutput() const = 0;
    // The frame size once known, else empty.
    virtual QSizeF videoSize() const { return {}; }
    virtual bool isPlaying() const { return false; }
    // A failure after initialisation (a broken file mid-play), else empty.
    virtual QString playbackError() const { return {}; }
    virtual Task<void> dispose() = 0;

signals:
    void changed();
};

using PreviewPlayerPtr = std::shared_ptr<PreviewPlayer>;

struct PreviewPlayerRequest {
    // Asset: a resource of the app (":/..." or "qrc:/...").
    enum class Kind { File, Network, Asset };
    Kind kind = Kind::Network;
    QString location;  // a local path, the URI as given, or the resource
    // Previews never play on once the app leaves the foreground.
    bool allowBackgroundPlayback = false;

    bool operator==(const PreviewPlayerRequest&) const = default;
};

using PreviewPlayerFactory = std::function<std::unique_ptr<PreviewPlayer>(const PreviewPlayerRequest&)>;

// Replaces the factory; empty removes it.
void installPreviewPlayerFactory(PreviewPlayerFactory factory);

// What must be ready before the factory makes a player without blocking the
// interface thread (the player area loads its library on a worker). Empty
// removes it.
using PreviewPlayerPreparation = std::function<Task<void>()>;
void installPreviewPlayerPreparation(PreviewPlayerPreparation preparation);
// Completes once the installed preparation has (at once when none is); a
// failed preparation completes it too, the player's making then reports.
Task<void> preparePreviewPlayers();

// The local path of a source: none unless it is local with a file URI that
// converts to a non-empty path.
std::optional<QString> previewLocalFile(const PreviewMediaSource& source);

// A file request for a usable local path, else a network request of the URI
// without headers or a format hint.
PreviewPlayerRequest previewPlayerRequest(const PreviewMediaSource& source);

// Throws when no factory is installed or it makes none. The player is
// deleted later on its own thread once the last holder lets go.
PreviewPlayerPtr createVideoPreviewController(const PreviewMediaSource& source);

// A player of an app resource (the loader's intro); throws as above.
PreviewPlayerPtr createAssetPreviewController(const QString& resource);

// Pause, then dispose; failures of either are ignored.
Task<void> disposePreviewController(PreviewPlayerPtr player);

}  // namespace quorvinel
