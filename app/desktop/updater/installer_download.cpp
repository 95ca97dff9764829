#include "desktop/updater/installer_download.h"

#include "core/api/http_exchange.h"
#include "core/async/clock.h"
#include "core/net/server_mirrors.h"
#include "core/service_reset.h"
#include "core/texts/translate.h"
#include "desktop/updater/app_updater.h"
#include "desktop/updater/installer_rules.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quorvinel {
namespace {

constexpr qint64 kChunkBytes = 256 * 1024;

struct DownloadSeams {
    std::shared_ptr<ProcessStarter> starter;
    std::optional<QString> folder;
    QList<QSslCertificate> roots;
    std::optional<QStringList> bases;
};

DownloadSeams& downloadSeams() {
    static DownloadSeams s;
    return s;
}

const ServiceReset installerDownloadReset([] { installer_download::resetForTesting(); });

ProcessStarter& activeStarter() {
    if (!downloadSeams().starter) downloadSeams().starter = std::make_shared<DesktopProcessStarter>();
    return *downloadSeams().starter;
}

QString withoutFirstException(QString text) {
    const qsizetype at = text.indexOf(QStringLiteral("Exception: "));
    if (at >= 0) text.remove(at, 11);
    return text;
}

[[noreturn]] void fail(const QString& text) { throw MessageException(translateText(text)); }

// The installer's folder: made when missing; on this system it must be a
// real folder of this user, closed to everyone else.
QString readyDownloadFolder() {
    const QString folder = AppUpdater::downloadFolder();
    if (!QDir().mkpath(folder)) throw MessageException(QStringLiteral("The update folder cannot be made: ") + folder);
#ifdef Q_OS_UNIX
    struct stat info {};
    const QByteArray native = QFile::encodeName(folder);
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
        ::chmod(native.constData(), 0700) != 0) {
        throw MessageException(QStringLiteral("The update folder is not safe to use: ") + folder);
    }
#endif
    return folder;
}

// Opens `path` without following a link at its end; for writing, only as a
// new file of this user.
bool openWithoutLinks(QFile& file, const QString& path, QIODevice::OpenMode mode) {
    const bool writing = mode.testFlag(QIODevice::WriteOnly);
#ifdef Q_OS_UNIX
    const int flags = (writing ? O_WRONLY | O_CREAT | O_EXCL : O_RDONLY) | O_NOFOLLOW | O_CLOEXEC;
    const int fd = ::open(QFile::encodeName(path).constData(), flags, 0600);
    if (fd < 0) return false;
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
#else
    file.setFileName(path);
    return file.open(writing ? mode | QIODevice::Truncate : mode);
#endif
}

// Quotes and long-path prefixes go; on this system separators stay.
QString cleanInstallerPath(const QString& text) {
#ifdef Q_OS_WIN
    return installer_rules::normalizeWindowsPath(text);
#else
    QString path = text.trimmed();
    while (path.size() >= 2 && path.startsWith(u'"') && path.endsWith(u'"')) path = path.mid(1, path.size() - 2).trimmed();
    return path;
#endif
}

// Wakes a waiting download on every sign of its reply.
class ReplyWatch : public QObject {
public:
    explicit ReplyWatch(QNetworkReply* reply) : reply_(reply) {
        connect(reply, &QNetworkReply::readyRead, this, &ReplyWatch::wake);
        connect(reply, &QNetworkReply::metaDataChanged, this, &ReplyWatch::wake);
        connect(reply, &QNetworkReply::finished, this, &ReplyWatch::wake);
    }
    ~ReplyWatch() override {
        if (!reply_) return;
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
    QNetworkReply* reply() const { return reply_; }
    bool headArrived() const {
        if (!reply_ || reply_->isFinished()) return true;
        const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        return status.isValid() && (status.toInt() < 300 || status.toInt() >= 400);
    }
    Task<void> next(std::chrono::milliseconds limit, QString message) {
        Completer<void> waiter;
        waiter_ = waiter;
        co_await clock::withTimeout(waiter.task(), std::max(limit, std::chrono::milliseconds(1)), std::move(message));
    }
    void wake() {
        if (!waiter_) return;
        const Completer<void> waiter = *waiter_;
        waiter_.reset();
        waiter.complete();
    }

private:
    QPointer<QNetworkReply> reply_;
    std::optional<Completer<void>> waiter_;
};

void removeQuietly(const QString& path) {
    if (QFileInfo(path).isSymLink() || QFileInfo::exists(path)) QFile::remove(path);
}

}  // namespace

ProcessStartResult DesktopProcessStarter::start(const ProcessStartRequest& request) {
    // The file manager's "select" names the installer after "/select,".
    const QString select = QStringLiteral("/select,");
    if (request.arguments.size() == 1 && request.arguments.first().startsWith(select)) {
        const QFileInfo installer(request.arguments.first().mid(select.size()));
        if (QDesktopServices::openUrl(QUrl::fromLocalFile(installer.absolutePath()))) return {std::nullopt, true, {}};
        return {std::nullopt, false, QStringLiteral("no file manager answered")};
    }
    return {std::nullopt, false, QStringLiteral("Windows programs do not run on this system")};
}

namespace installer_download {
void setProcessStarterForTesting(std::shared_ptr<ProcessStarter> s) { downloadSeams().starter = std::move(s); }
void setDownloadFolderForTesting(std::optional<QString> folder) { downloadSeams().folder = std::move(folder); }
void setTrustedCertificatesForTesting(QList<QSslCertificate> roots) { downloadSeams().roots = std::move(roots); }
void setKnownBasesForTesting(std::optional<QStringList> bases) { downloadSeams().bases = std::move(bases); }
void resetForTesting() { downloadSeams() = DownloadSeams{}; }
}  // namespace installer_download

QString AppUpdater::downloadFolder() {
    if (downloadSeams().folder) return *downloadSeams().folder;
    return QDir(QDir::tempPath()).filePath(QStringLiteral("quorvinel_update"));
}

QString AppUpdater::launchLogPath(const QString& folder, qint64 startMs) {
    return QDir(folder).filePath(QStringLiteral("quorvinel_update_%1.log").arg(startMs));
}

void AppUpdater::appendLaunchLog(const QString& logPath, const QString& message) {
    const qint64 micros = clock::nowMicros();
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(micros / 1000).toLocalTime();
    QFile log(logPath);
    // Writing the log never fails the launch.
    if (!log.open(QIODevice::Append)) return;
    log.write(installer_rules::launchLogLine(at, micros % 1000, message).toUtf8());
}

QString AppUpdater::rundll32Path() {
    QString root = qEnvironmentVariable("SystemRoot").trimmed();
    if (root.isEmpty()) root = qEnvironmentVariable("WINDIR").trimmed();
    if (root.isEmpty()) return QStringLiteral("rundll32.exe");
    const QString path = root + QStringLiteral("\\System32\\rundll32.exe");
    return QFileInfo::exists(path) ? path : QStringLiteral("rundll32.exe");
}

QString AppUpdater::explorerPath() {
    QString root = qEnvironmentVariable("WINDIR").trimmed();
    if (root.isEmpty()) root = qEnvironmentVariable("SystemRoot").trimmed();
    if (root.isEmpty()) return QStringLiteral("explorer.exe");
    const QString path = root + QStringLiteral("\\explorer.exe");
    return QFileInfo::exists(path) ? path : QStringLiteral("explorer.exe");
}

QString AppUpdater::fileSha256(const QString& path) {
    QFile file;
    if (!openWithoutLinks(file, path, QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) return {};
    return QString::fromLatin1(hash.result().toHex());
}

QStringList AppUpdater::installerCandidates(const ReleaseManifestEntry& release) {
    return installer_rules::installerCandidates(release, downloadSeams().bases ? *downloadSeams().bases : ServerMirrors::knownBaseUrls());
}

Task<InstallOutcome> AppUpdater::installRelease(ReleaseManifestEntry release, UpdateCancelToken token,
                                                UpdateProgressCallback progress) {
    if (!update_rules::isNewerThanInstalled(release, installedVersion())) fail(installer_download::kNotNewerText);
    co_return co_await downloadAndLaunch(std::move(release), std::move(token), std::move(progress));
}

Task<InstallOutcome> AppUpdater::downloadAndLaunch(ReleaseManifestEntry release, UpdateCancelToken token,
                                                   UpdateProgressCallback progress) {
    const QStringList candidates = installerCandidates(release);
    if (candidates.isEmpty()) fail(installer_download::kNoCandidateText);
    const QString fileName = installer_rules::installerFileName(release.versionCode);
    QString lastFailure;
    for (const QString& candidate : candidates) {
        if (token.isCancelled()) throw UpdateCancelledException();
        QString installer;
        try {
            installer = co_await downloadInstaller(candidate, token, release.windowsSha256, fileName, progress);
        } catch (const UpdateCancelledException&) {
            throw;
        } catch (...) {
            lastFailure = errorTextForm(std::current_exception());
            continue;
        }
        if (token.isCancelled()) throw UpdateCancelledException();
        co_return co_await launchInstaller(installer, release.windowsSha256);
    }
    throw MessageException(withoutFirstException(lastFailure));
}

Task<QString> AppUpdater::downloadInstaller(QString address, UpdateCancelToken token, QString expectedSha256,
                                            QString fileName, UpdateProgressCallback progress) {
    if (token.isCancelled()) throw UpdateCancelledException();
    const QUrl url(address);
    if (url.scheme().compare(u"https", Qt::CaseInsensitive) != 0) {
        throw MessageException(QStringLiteral("Installers are downloaded over https only: ") + address);
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    for (const auto& [name, value] : requestHeaders(url)) request.setRawHeader(name, value);
    // An https installer never continues over plain http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    if (!downloadSeams().roots.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(downloadSeams().roots);
        request.setSslConfiguration(tls);
    }
    auto watch = std::make_unique<ReplyWatch>(manager.get(request));
    QNetworkReply* reply = watch->reply();
    // A cancel wakes a download that waits for its response or a stalled body
    // (queued, so the cancel's caller never runs the install's end itself).
    token.onCancel([guard = QPointer<ReplyWatch>(watch.get())] {
        if (!guard) return;
        QMetaObject::invokeMethod(
            guard.data(), [guard] { if (guard) guard->wake(); }, Qt::QueuedConnection);
    });

    const auto responseDeadline = clock::steadyNow() + installer_download::kResponseLimit;
    while (!watch->headArrived()) {
        if (token.isCancelled()) throw UpdateCancelledException();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(responseDeadline - clock::steadyNow());
        co_await watch->next(left, QStringLiteral("No response within %1 s, uri=%2")
                                       .arg(installer_download::kResponseLimit.count())
                                       .arg(address));
    }
    if (token.isCancelled()) throw UpdateCancelledException();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0) std::rethrow_exception(networkFailure(reply->error(), url, reply->errorString(), false));
    if (reply->url().scheme().compare(u"https", Qt::CaseInsensitive) != 0) {
        throw MessageException(QStringLiteral("The installer host left https, uri=") + address);
    }
    if (status < 200 || status > 299) {
        throw HttpClientException(QStringLiteral("HTTP %1, uri=%2").arg(status).arg(address),
                                  QNetworkReply::ProtocolFailure);
    }
    const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (announced > installer_download::kMaxInstallerBytes) {
        throw MessageException(QStringLiteral("The installer is larger than allowed, uri=") + address);
    }

    const QString folder = readyDownloadFolder();
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    const QString finalPath = QDir(folder).filePath(QString(fileName).replace(unsafe, QStringLiteral("_")));
    const QString partPath = finalPath + QStringLiteral(".part");
    removeQuietly(finalPath);
    removeQuietly(partPath);

    bool kept = false;
    QFile file;
    std::exception_ptr failure;
    try {
        if (!openWithoutLinks(file, partPath, QIODevice::WriteOnly)) throw MessageException(QStringLiteral("The installer file cannot be written: ") + partPath);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        qint64 written = 0;
        const QString stallMessage =
            QStringLiteral("No data received for %1 s, uri=%2").arg(installer_download::kStallLimit.count()).arg(address);
        for (;;) {
            if (token.isCancelled()) throw UpdateCancelledException();
            QByteArray chunk = reply->read(kChunkBytes);
            if (chunk.isEmpty()) {
                if (reply->isFinished() && reply->bytesAvailable() == 0) break;
                co_await watch->next(installer_download::kStallLimit, stallMessage);
                continue;
            }
            if (token.isCancelled()) throw UpdateCancelledException();
            written += chunk.size();
            if (written > installer_download::kMaxInstallerBytes || (announced > 0 && written > announced)) {
                throw MessageException(QStringLiteral("The installer is longer than announced, uri=") + address);
            }
            if (file.write(chunk) != chunk.size()) throw MessageException(QStringLiteral("The installer file cannot be written"));
            hash.addData(chunk);
            if (announced > 0 && progress) progress(double(written) / double(announced));
        }
        if (reply->error() != QNetworkReply::NoError) {
            std::rethrow_exception(networkFailure(reply->error(), url, reply->errorString(), true));
        }
        const bool flushed = file.flush();
        file.close();
        if (token.isCancelled()) throw UpdateCancelledException();
        if (!flushed || written == 0 || (announced > 0 && written != announced)) fail(installer_download::kEmptyDownloadText);
        const QString expected = installer_rules::normalizeSha256(expectedSha256);
        if (expected.isEmpty() || QString::fromLatin1(hash.result().toHex()) != expected) fail(installer_download::kChecksumText);
        if (!QFile::rename(partPath, finalPath)) throw MessageException(QStringLiteral("The installer file cannot be renamed"));
        kept = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (file.isOpen()) file.close();
    watch.reset();
    if (!kept) {
        removeQuietly(partPath);
        removeQuietly(finalPath);
        std::rethrow_exception(failure);
    }
    if (progress) progress(1.0);
    co_return finalPath;
}

Task<InstallOutcome> AppUpdater::launchInstaller(QString installerPath, QString expectedSha256) {
    const QString path = QFileInfo(cleanInstallerPath(installerPath)).absoluteFilePath();
    const QFileInfo info(path);
    if (!info.exists()) throw MessageException(translateTextWith(installer_download::kMissingInstallerText, {{"path", path}}));
    if (info.size() == 0) fail(installer_download::kEmptyInstallerText);
    // Hashed once more right before the start: the file on disk is the one
    // that was verified.
    const QString expected = installer_rules::normalizeSha256(expectedSha256);
    if (expected.isEmpty() || fileSha256(path) != expected) fail(installer_download::kChecksumText);

    const QString folder = info.absolutePath();
    const QString logPath = launchLogPath(folder, clock::nowMs());
    appendLaunchLog(logPath, QStringLiteral("Downloaded installer is ready: ") + path);
    const QList<ProcessStartRequest> attempts{
        {QStringLiteral("direct EXE launch"), path, {}, folder},
        {QStringLiteral("ShellExecute FileProtocolHandler launch"), rundll32Path(),
         {QStringLiteral("url.dll,FileProtocolHandler"), path}, folder},
        {QStringLiteral("Explorer select downloaded EXE"), explorerPath(), {QStringLiteral("/select,") + path}, folder},
    };
    QStringList errors;
    for (const ProcessStartRequest& attempt : attempts) {
        appendLaunchLog(logPath, QStringLiteral("Trying %1. Executable=%2 Args=%3")
                                     .arg(attempt.label, attempt.executable, attempt.arguments.join(u' ')));
        ProcessStartResult result;
        try {
            result = activeStarter().start(attempt);
        } catch (...) {
            result.error = errorTextForm(std::current_exception());
        }
        if (result.pid) {
            appendLaunchLog(logPath, QStringLiteral("%1 started. Pid=%2").arg(attempt.label).arg(*result.pid));
            co_return InstallOutcome::Started;
        }
        if (result.revealed) {
            // Only a folder was opened: the installer has not started.
            appendLaunchLog(logPath, attempt.label + QStringLiteral(" showed the installer's folder"));
            co_return InstallOutcome::Revealed;
        }
        const QString error = attempt.label + QStringLiteral(": ") + withoutFirstException(result.error);
        errors << error;
        appendLaunchLog(logPath, QStringLiteral("Failed ") + error);
    }
    throw MessageException(translateTextWith(installer_download::kLaunchFailedText,
                                             {{"path", path}, {"log", logPath}, {"errors", errors.join(QStringLiteral("; "))}}));
}

}  // namespace quorvinel
