#pragma once

// Asking the service whether it offers a newer program: a race over the
// primary manifest sources (the default base's two manifests and the two
// cloud copies, 3 s each) that ends with the first newer release, then, when
// the race finds nothing newer, every known source at once (4 s each) for
// the newest usable release. Only verified envelopes count; a silent source
// is never an error.

#include "core/async/task.h"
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

    // The key that verifies manifests (base64); by default the program's.
    static QString publicKeyText();
    static void setPublicKeyForTesting(QString keyText);
    static void setFetcherForTesting(ManifestFetcher fetcher);
    static void setInstalledVersionForTesting(std::optional<InstalledVersion> installed);
    static void resetForTesting();
};

}  // namespace quorvinel
