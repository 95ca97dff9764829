#pragma once

// What every test program sets up for itself before the application object.

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <utility>

namespace quorvinel::test {

// The variables QStandardPaths (and the libraries below it) read, each with
// the folder it gets under a test's own root.
inline constexpr std::pair<const char*, const char*> kOwnFolders[] = {
    {"HOME", "/home"},           {"XDG_DATA_HOME", "/data"},      {"XDG_CONFIG_HOME", "/config"},
    {"XDG_CACHE_HOME", "/cache"}, {"XDG_RUNTIME_DIR", "/runtime"}, {"TMPDIR", "/tmp"}};

// CTest runs test programs side by side: each gets folders of its own, so one
// program's stored preferences, caches and downloads never reach another's.
// Mesa's shader cache stays shared; it only saves compile time.
inline void useOwnFolders(const QTemporaryDir& base) {
    if (qEnvironmentVariableIsEmpty("MESA_SHADER_CACHE_DIR")) {
        const QString cache = qEnvironmentVariableIsSet("XDG_CACHE_HOME")
                                  ? qEnvironmentVariable("XDG_CACHE_HOME")
                                  : QDir::homePath() + QStringLiteral("/.cache");
        qputenv("MESA_SHADER_CACHE_DIR", (cache + QStringLiteral("/mesa_shader_cache")).toUtf8());
    }
    const QString root = base.path();
    for (const auto& [name, sub] : kOwnFolders) {
        const QString path = root + QLatin1String(sub);
        QDir().mkpath(path);
        qputenv(name, path.toUtf8());
    }
    QFile::setPermissions(root + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// No session bus: neither the machine's (a test must not reach a person's
// desktop) nor one started for the program. With the address unset, libdbus
// forks a dbus-launch at the first use, which leaves a daemon behind per
// program and, under AddressSanitizer, a forked child that can hang in the
// allocator before it execs. An address nothing listens on fails at once;
// the tests that need a bus start their own daemon.
inline QByteArray noSessionBusAddress(const QTemporaryDir& base) {
    return (QStringLiteral("unix:path=") + base.filePath(QStringLiteral("no-session-bus"))).toUtf8();
}
inline void useNoSessionBus(const QTemporaryDir& base) { qputenv("DBUS_SESSION_BUS_ADDRESS", noSessionBusAddress(base)); }

// The web engine refuses to start as root with its sandbox on; only the test
// programs turn it off, never the client.
inline void allowWebEngineAsRoot() {
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

}  // namespace quorvinel::test
