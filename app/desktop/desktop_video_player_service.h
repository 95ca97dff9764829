#pragma once

#include <QString>

namespace quorvinel {

// Prepares the libmpv media back end once per process and logs one VIDEO
// line naming its libraries.
class DesktopVideoPlayerService {
public:
    static DesktopVideoPlayerService& instance();

    // Synchronous; errors are logged, never thrown.
    void ensureInitialized();
    bool isReady() const { return ready_; }
    // The text of the VIDEO line, e.g. "libmpv 2.0 (mpv 0.35.1), render API OpenGL".
    const QString& backendDescription() const { return description_; }

private:
    bool attempted_ = false;
    bool ready_ = false;
    QString description_;
};

}  // namespace quorvinel
