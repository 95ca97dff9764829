#pragma once

#include "core/async/task.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace quorvinel {

namespace mpv {
class MpvBackend;
}

// The desktop video back end: libmpv, behind the libmpv module that is
// loaded on first need (mpv::MpvModuleLoader). The start-up step is cheap;
// the module loads after the first frame, or earlier when something uses the
// back end first, and only then is the VIDEO line written.
class DesktopVideoPlayerService : public QObject {
    Q_OBJECT
public:
    static DesktopVideoPlayerService& instance();

    // The start-up step: synchronous, once per process, no libmpv yet. Sets
    // the numeric locale "C", which libmpv requires before its first handle.
    void ensureInitialized();
    // Loads the module on a worker thread, then checks libmpv and writes the
    // VIDEO line on the UI thread. Once per process; later calls return the
    // same task. Never fails: errors are logged.
    Task<void> load();
    // The back end for a use that cannot wait: when load() has not finished,
    // the module is loaded right here. Null when it could not be.
    mpv::MpvBackend* backend();
    // What the worker waits for before each of the module's libraries: the
    // main window's next gap between frames. A library mapped while a frame
    // compiles its shaders holds the rasteriser at the dynamic loader's lock,
    // and the interface thread waits for that frame at its next sync.
    void setLibraryTurns(std::function<void()> waitForTurn) { libraryTurns_ = std::move(waitForTurn); }

    bool isReady() const { return ready_; }
    // The text of the VIDEO line, e.g. "libmpv client API 2.0 (mpv 0.35.1,
    // FFmpeg 5.1.9), render API OpenGL".
    const QString& backendDescription() const { return description_; }

signals:
    void readyChanged();

private:
    DesktopVideoPlayerService() = default;
    Task<void> runLoad();
    // Takes the loaded module into use (UI thread); runs once.
    void finishLoad();

    bool initialized_ = false;
    bool finished_ = false;
    bool ready_ = false;
    mpv::MpvBackend* backend_ = nullptr;
    QString description_;
    std::optional<Task<void>> load_;
    std::function<void()> libraryTurns_;
};

}  // namespace quorvinel
