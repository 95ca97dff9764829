#pragma once

#include "player/mpv/mpv_backend.h"

#include <QLibrary>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>

namespace quorvinel::mpv {

// Loads the libmpv module (libquorvinel_mpv) once per process, on first
// need. Loading maps libmpv and its libraries, a few hundred milliseconds of
// the dynamic loader's work, so callers run it off the UI thread where they
// can; any thread may call, and later calls get the first outcome. The module
// is never unloaded (libmpv cannot be).
class MpvModuleLoader {
public:
    static MpvModuleLoader& instance();
    // A loader of its own, for tests: looks for `baseName` in `folders`.
    MpvModuleLoader(QStringList folders, QString baseName);

    // The back end, or null when the module could not be loaded (error()).
    // `beforeEachLibrary`, where given, runs before each of the module's
    // libraries is mapped (a worker waits there for a gap between frames);
    // once a call without it comes (a use that cannot wait), the libraries
    // left are mapped without it.
    MpvBackend* load(const std::function<void()>& beforeEachLibrary = {});
    bool isLoaded() const { return backend_.load() != nullptr; }
    // A call without a wait between libraries has come.
    bool isNeededNow() const { return needed_; }
    QString error() const;
    // The module file that was loaded or tried; empty when none was found.
    QString modulePath() const;

    // Where instance() looks for the module, in order: the folder of the
    // binary that holds this code (the app library, beside which the module
    // is built and installed), the program's folder, then the build folder.
    static QStringList defaultSearchFolders();
    static QString defaultBaseName() { return QStringLiteral("quorvinel_mpv"); }

    // The libraries the ELF file at `path` needs, and those they need, by
    // soname, each one after every library it needs that is listed; those
    // `loaded` names are left out, and so are their own. Empty for a file
    // that is not a 64-bit ELF object. Loaded one by one in this order, the
    // module's libraries each hold the dynamic loader's lock briefly: loaded
    // in one go they held it for the whole load, and every thread started
    // meanwhile (by the interface thread too) waited for it.
    static QList<QByteArray> leafFirstDependencies(const QString& path,
                                                   const std::function<bool(const QByteArray&)>& loaded);

private:
    const QStringList folders_;
    const QString baseName_;
    mutable std::mutex mutex_;
    std::atomic<MpvBackend*> backend_{nullptr};
    bool attempted_ = false;
    std::atomic<bool> needed_{false};
    QString error_;
    QString path_;
    QLibrary library_;
};

}  // namespace quorvinel::mpv
