#pragma once

// What a process and its helpers hold, read from /proc.

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <unistd.h>

#include <algorithm>
#include <vector>

namespace quorvinel::bench {

struct ProcessFigures {
    double rssMiB = 0;      // this process
    double treeRssMiB = 0;  // with its helpers, shared pages counted once (Pss)
    // The part of it the processes wrote themselves (anonymous and shared
    // memory): mapped files' pages, the libraries' above all, come and go
    // with the page cache and are split among however many processes map
    // them at the moment.
    double treeAnonMiB = 0;
    int fds = 0;
    int threads = 0;
    // Web engine processes below this one (exited ones not yet reaped hold
    // nothing and are not counted): the renderers, forked from the engine's
    // zygote, and the rest, process-wide services (the zygotes, and utility
    // processes such as the audio service, which Chromium starts on the
    // first sound and keeps until exit).
    int webHelpers = 0;
    int renderers = 0;
    QStringList services;  // their kinds: "zygote", "utility audio.mojom.AudioService", …
    double cpuSeconds = 0;  // user + system of this process and its live helpers

    static ProcessFigures sample() {
        ProcessFigures f;
        const qint64 self = getpid();
        f.rssMiB = statusField(self, "VmRSS:") / 1024.0;
        f.threads = int(statusField(self, "Threads:"));
        f.fds = descriptors();
        for (const qint64 pid : tree(self)) {
            const QByteArray rollup = read(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
            f.treeRssMiB += field(rollup, "Pss:") / 1024.0;
            f.treeAnonMiB += (field(rollup, "Pss_Anon:") + field(rollup, "Pss_Shmem:")) / 1024.0;
            f.cpuSeconds += cpu(pid);
            if (pid == self || !isWebHelper(pid)) continue;
            ++f.webHelpers;
            if (isWebHelper(parent(pid))) {
                ++f.renderers;
            } else {
                f.services << serviceKind(pid);
            }
        }
        f.services.sort();
        return f;
    }
    // Time on a CPU by the scheduler's own count (nanoseconds): utime and
    // stime are sampled at the clock tick and miss short wake-ups, which is
    // all a quiet process does.
    struct ThreadTime {
        qint64 pid = 0;
        qint64 tid = 0;
        QString process;  // "self" for this process
        QString thread;   // "(UI thread)" for this process's first thread
        double seconds = 0;
        qint64 switches = 0;  // context switches, i.e. wake-ups
    };
    static std::vector<ThreadTime> threadTimes() {
        std::vector<ThreadTime> all;
        const qint64 self = getpid();
        for (const qint64 pid : tree(self)) {
            const QString process = pid == self ? QStringLiteral("self") : name(pid);
            const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
            for (const QString& entry : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                ThreadTime t;
                t.pid = pid;
                t.tid = entry.toLongLong();
                t.process = process;
                const QString at = tasks + QLatin1Char('/') + entry;
                t.thread = pid == self && t.tid == self ? QStringLiteral("(UI thread)")
                                                        : QString::fromUtf8(read(at + QStringLiteral("/comm")).trimmed());
                t.seconds = read(at + QStringLiteral("/schedstat")).split(' ').value(0).toDouble() / 1e9;
                const QByteArray status = read(at + QStringLiteral("/status"));
                t.switches = qint64(field(status, "voluntary_ctxt_switches:") + field(status, "nonvoluntary_ctxt_switches:"));
                all.push_back(t);
            }
        }
        return all;
    }

    static int descriptors() {
        return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
    }
    // This process's threads whose name starts with `prefix`.
    static int threadsNamed(const QByteArray& prefix) {
        int count = 0;
        const QString tasks = QStringLiteral("/proc/self/task");
        for (const QString& entry : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (read(tasks + QLatin1Char('/') + entry + QStringLiteral("/comm")).startsWith(prefix)) ++count;
        }
        return count;
    }
    // The threads of network access managers with an exchange in flight:
    // Qt gives each manager that sends one a thread (and with it an eventfd)
    // named "QNetworkAccessManager thread", cut here to 15 characters, which
    // ends with its manager.
    static int networkThreads() { return threadsNamed("QNetworkAccessM"); }
    // Just the renderers, without the memory figures: for polling.
    static int liveRenderers() {
        int count = 0;
        for (const qint64 pid : tree(getpid())) {
            if (pid != getpid() && isWebHelper(pid) && isWebHelper(parent(pid))) ++count;
        }
        return count;
    }
    // No service kind runs more often than at `first`, or than once when it
    // started since: one per process is the engine's policy, a second a leak.
    bool servicesWithin(const ProcessFigures& first) const {
        for (const QString& kind : services) {
            if (services.count(kind) > std::max<qsizetype>(1, first.services.count(kind))) return false;
        }
        return true;
    }
    QString text() const {
        return QStringLiteral("rss %1 MiB, tree pss %2 MiB (%8 MiB anonymous), %3 fds, %4 threads, %5 web engine helpers (%6 renderers; %7)")
            .arg(rssMiB, 0, 'f', 1)
            .arg(treeRssMiB, 0, 'f', 1)
            .arg(fds)
            .arg(threads)
            .arg(webHelpers)
            .arg(renderers)
            .arg(services.isEmpty() ? QStringLiteral("no services") : services.join(QStringLiteral(", ")))
            .arg(treeAnonMiB, 0, 'f', 1);
    }

private:
    static QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static double field(const QByteArray& text, const char* key) {
        for (const QByteArray& line : text.split('\n')) {
            if (line.startsWith(key)) return line.mid(qstrlen(key)).trimmed().split(' ').first().toDouble();
        }
        return 0;
    }
    static double statusField(qint64 pid, const char* key) {
        return field(read(QStringLiteral("/proc/%1/status").arg(pid)), key);
    }
    static QString name(qint64 pid) { return QString::fromUtf8(read(QStringLiteral("/proc/%1/comm").arg(pid)).trimmed()); }
    static bool isWebHelper(qint64 pid) {
        const QList<QByteArray> s = stat(pid);
        return !s.isEmpty() && s[0] != "Z" && name(pid).startsWith(QLatin1String("QtWebEngineProc"));
    }
    static qint64 parent(qint64 pid) {
        const QList<QByteArray> s = stat(pid);
        return s.size() > 1 ? s[1].toLongLong() : 0;
    }
    // "--type=utility --utility-sub-type=X" is "utility X".
    static QString serviceKind(qint64 pid) {
        QString type, subType;
        for (const QByteArray& argument : read(QStringLiteral("/proc/%1/cmdline").arg(pid)).split('\0')) {
            if (argument.startsWith("--type=")) type = QString::fromUtf8(argument.mid(7));
            if (argument.startsWith("--utility-sub-type=")) subType = QString::fromUtf8(argument.mid(19));
        }
        return subType.isEmpty() ? type : type + u' ' + subType;
    }
    // Fields after the command's closing parenthesis: state is [0], ppid [1], utime [11], stime [12].
    static QList<QByteArray> stat(qint64 pid) {
        const QByteArray text = read(QStringLiteral("/proc/%1/stat").arg(pid));
        const qsizetype close = text.lastIndexOf(')');
        return close < 0 ? QList<QByteArray>() : text.mid(close + 2).split(' ');
    }
    static double cpu(qint64 pid) {
        const QList<QByteArray> s = stat(pid);
        if (s.size() < 13) return 0;
        return (s[11].toDouble() + s[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
    }
    static std::vector<qint64> tree(qint64 root) {
        std::vector<std::pair<qint64, qint64>> parents;
        for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool ok = false;
            const qint64 pid = entry.toLongLong(&ok);
            if (!ok) continue;
            const QList<QByteArray> s = stat(pid);
            if (s.size() > 1) parents.push_back({pid, s[1].toLongLong()});
        }
        std::vector<qint64> found{root};
        for (std::size_t i = 0; i < found.size(); ++i) {
            for (const auto& [pid, parent] : parents) {
                if (parent == found[i]) found.push_back(pid);
            }
        }
        return found;
    }
};

}  // namespace quorvinel::bench
