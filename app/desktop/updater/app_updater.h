#pragma once

// Asking the service whether it offers a newer program: a race over the
// primary manifest sources (the default base's two manifests and the two
// cloud copies, 3 s each) that ends with the first newer release, then, when
// the race finds nothing newer, every known source at once (4 s each) for
// the newest usable release. Only verified envelopes count; a silent source
// is never an error.

#include "core/async/task.h"
#include "desktop/updater/installer_download.h"
#include "desktop/updater/update_manifest.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

namespace quorvinel {

struct ManifestUrlHit {
    QString url;
    ReleaseManifestEntry release;
};

class AppUpdater {
public:
    static constexpr std::chrono::seconds kRaceLimit{3};
    static constexpr std::chrono::seconds kQueryAllLimit{4};
    static inline const QString kHighestSeenCodeKey = QStringLiteral("update_highest_seen_code_v1");

    using ManifestFetcher =
        std::function<Task<std::optional<ReleaseManifestEntry>>(QString url, std::chrono::milliseconds limit)>;

    static Task<UpdateCheckResult> fetchLatestRelease();
    static Task<std::optional<ManifestUrlHit>> raceManifestUrls(QStringList urls, InstalledVersion installed);
    static Task<std::optional<ManifestUrlHit>> queryAllManifestUrls(QStringList urls);
    // Never fails: any error makes the answer none.
    static Task<std::optional<ReleaseManifestEntry>> fetchManifestUrl(QString url, std::chrono::milliseconds limit);

    static QList<QPair<QByteArray, QByteArray>> requestHeaders(const QUrl& url);
    static QStringList uniqueUrls(const QStringList& urls);
    static QStringList cloudManifestUrls();
    // The race's sources, then every source.
    static QStringList firstManifestList();
    static QStringList fullManifestList();

    // The install (installer_download.cpp): the version check, then the
    // candidates in turn until one delivers the signed file, then its start.
    static Task<InstallOutcome> installRelease(ReleaseManifestEntry release, UpdateCancelToken token,
                                               UpdateProgressCallback progress);
    static Task<InstallOutcome> downloadAndLaunch(ReleaseManifestEntry release, UpdateCancelToken token,
                                                  UpdateProgressCallback progress);
    static QStringList installerCandidates(const ReleaseManifestEntry& release);
    // The verified installer's path.
    static Task<QString> downloadInstaller(QString address, UpdateCancelToken token, QString expectedSha256,
                                           QString fileName, UpdateProgressCallback progress);
    static Task<InstallOutcome> launchInstaller(QString installerPath, QString expectedSha256);
    // 64 lower-case hexadecimal digits; streamed. Empty when the file cannot be read.
    static QString fileSha256(const QString& path);
    static QString downloadFolder();
    static QString launchLogPath(const QString& folder, qint64 startMs);
    static void appendLaunchLog(const QString& logPath, const QString& message);
    static QString rundll32Path();
    static QString explorerPath();

    // The key that verifies manifests (base64); by default the program's.
    static QString publicKeyText();
    // The running program's version (or the tests' stand-in for it).
    static const InstalledVersion& installedVersion();
    static void setPublicKeyForTesting(QString keyText);
    static void setFetcherForTesting(ManifestFetcher fetcher);
    static void setInstalledVersionForTesting(std::optional<InstalledVersion> installed);
    static void resetForTesting();
};

}  // namespace quorvinel
