#include "desktop/updater/app_updater.h"

#include "core/api/http_exchange.h"
#include "core/build_settings.h"
#include "core/net/server_mirrors.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"

#include <QStringDecoder>

#include <memory>

namespace quorvinel {
namespace {

// The cloud copies of the two manifests; placeholders under ".invalid" until
// the build gives real ones. QUORVINEL_UPDATE_CLOUD_MANIFESTS (comma-separated
// addresses) replaces them in development.
const char* const kCloudManifestsBase64[] = {
    "aHR0cHM6Ly91cGRhdGVzLWEuY2xvdWQuaW52YWxpZC9hcHBfdXBkYXRlLmpzb24=",
    "aHR0cHM6Ly91cGRhdGVzLWIuY2xvdWQuaW52YWxpZC92ZXJzaW9ucy5qc29u",
};

const QByteArray kUserAgent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64; QuorvinelApp) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/124.0 Safari/537.36";

constexpr qint64 kMaxManifestBytes = 1024 * 1024;
constexpr int kMaxManifestDepth = 64;

struct UpdaterSeams {
    std::optional<QString> publicKey;
    AppUpdater::ManifestFetcher fetcher;
    std::optional<InstalledVersion> installed;
};

UpdaterSeams& seams() {
    static UpdaterSeams s;
    return s;
}

const ServiceReset updaterReset([] { AppUpdater::resetForTesting(); });

Task<std::optional<ReleaseManifestEntry>> fetchOne(QString url, std::chrono::milliseconds limit) {
    if (const auto& fetcher = seams().fetcher) co_return co_await fetcher(std::move(url), limit);
    co_return co_await AppUpdater::fetchManifestUrl(std::move(url), limit);
}

}  // namespace

const InstalledVersion& AppUpdater::installedVersion() {
    if (seams().installed) return *seams().installed;
    return InstalledVersion::current();
}

QString AppUpdater::publicKeyText() {
    if (seams().publicKey) return *seams().publicKey;
    return BuildSettings::updatePublicKeyBase64();
}

void AppUpdater::setPublicKeyForTesting(QString keyText) { seams().publicKey = std::move(keyText); }
void AppUpdater::setFetcherForTesting(ManifestFetcher fetcher) { seams().fetcher = std::move(fetcher); }
void AppUpdater::setInstalledVersionForTesting(std::optional<InstalledVersion> installed) {
    seams().installed = std::move(installed);
}
void AppUpdater::resetForTesting() { seams() = UpdaterSeams{}; }

QList<QPair<QByteArray, QByteArray>> AppUpdater::requestHeaders(const QUrl& url) {
    QString origin = url.scheme() + QStringLiteral("://") + url.host();
    const int defaultPort = url.scheme() == u"https" ? 443 : (url.scheme() == u"http" ? 80 : -1);
    if (url.port() != -1 && url.port() != defaultPort) origin += u':' + QString::number(url.port());
    return {
        {"User-Agent", kUserAgent},
        {"Accept", "*/*"},
        {"Connection", "keep-alive"},
        {"Referer", (origin + u'/').toUtf8()},
        {"Origin", origin.toUtf8()},
    };
}

QStringList AppUpdater::uniqueUrls(const QStringList& urls) {
    QStringList unique;
    for (const QString& url : urls) {
        const QString trimmed = url.trimmed();
        if (!trimmed.isEmpty() && !unique.contains(trimmed)) unique.append(trimmed);
    }
    return unique;
}

QStringList AppUpdater::cloudManifestUrls() {
    const QString override = qEnvironmentVariable("QUORVINEL_UPDATE_CLOUD_MANIFESTS");
    if (!override.trimmed().isEmpty()) return override.split(u',', Qt::SkipEmptyParts);
    QStringList urls;
    for (const char* encoded : kCloudManifestsBase64) {
        try {
            urls.append(ServerMirrors::decodeBase64Text(QString::fromLatin1(encoded)));
        } catch (...) {
            // A copy that does not decode is left out.
        }
    }
    return urls;
}

QStringList AppUpdater::firstManifestList() {
    const QStringList mirrors = ServerMirrors::updateManifestUrls();
    return uniqueUrls(mirrors.mid(0, 2) + cloudManifestUrls());
}

QStringList AppUpdater::fullManifestList() {
    return uniqueUrls(firstManifestList() + ServerMirrors::updateManifestUrls() + cloudManifestUrls());
}

Task<std::optional<ReleaseManifestEntry>> AppUpdater::fetchManifestUrl(QString url, std::chrono::milliseconds limit) {
    try {
        const QUrl address(url.trimmed(), QUrl::StrictMode);
        if (!address.isValid() || address.scheme().isEmpty() || address.host().isEmpty()) co_return std::nullopt;
        // Read before it is verified: the body is capped and the parse depth
        // bounded, so a hostile mirror cannot exhaust memory or the stack.
        const HttpResponse response = co_await runWithFreshHttpClient(
            [address](HttpClient& client) {
                return client.send("GET", address, requestHeaders(address), {}, HttpBodyLimit{kMaxManifestBytes + 1});
            },
            limit);
        if (response.statusCode != 200 || response.bodyCut || response.body.size() > kMaxManifestBytes) {
            co_return std::nullopt;
        }
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(response.body);
        if (utf8.hasError() || text.trimmed().isEmpty()) co_return std::nullopt;
        const Json document = Json::parse(text.toStdString(), [](int depth, Json::parse_event_t, Json&) {
            if (depth > kMaxManifestDepth) throw std::runtime_error("manifest nested too deep");
            return true;
        });
        co_return update_rules::newestVerifiedRelease(document, publicKeyText());
    } catch (...) {
        co_return std::nullopt;
    }
}

Task<std::optional<ManifestUrlHit>> AppUpdater::raceManifestUrls(QStringList urls, InstalledVersion installed) {
    if (urls.isEmpty()) co_return std::nullopt;
    struct Race {
        Completer<std::optional<ManifestUrlHit>> done;
        qsizetype outstanding = 0;
        bool decided = false;
    };
    auto race = std::make_shared<Race>();
    race->outstanding = urls.size();
    const Task<std::optional<ManifestUrlHit>> result = race->done.task();
    for (const QString& url : urls) {
        // Every source is asked at once; a decided race leaves the rest to end on their own.
        launch([race, url, installed]() -> Task<void> {
            const std::optional<ReleaseManifestEntry> release = co_await fetchOne(url, kRaceLimit);
            --race->outstanding;
            if (race->decided) co_return;
            if (release && update_rules::isNewerThanInstalled(*release, installed)) {
                race->decided = true;
                race->done.complete(ManifestUrlHit{url, *release});
            } else if (race->outstanding == 0) {
                race->decided = true;
                race->done.complete(std::nullopt);
            }
        });
    }
    co_return co_await result;
}

Task<std::optional<ManifestUrlHit>> AppUpdater::queryAllManifestUrls(QStringList urls) {
    if (urls.isEmpty()) co_return std::nullopt;
    // Started together, read in list order.
    std::vector<Task<std::optional<ReleaseManifestEntry>>> answers;
    answers.reserve(std::size_t(urls.size()));
    for (const QString& url : urls) answers.push_back(fetchOne(url, kQueryAllLimit));
    std::optional<ManifestUrlHit> kept;
    for (qsizetype i = 0; i < urls.size(); ++i) {
        const std::optional<ReleaseManifestEntry> release = co_await answers[std::size_t(i)];
        if (!release) continue;
        if (!kept || update_rules::compareReleases(*release, kept->release) > 0) kept = ManifestUrlHit{urls[i], *release};
    }
    co_return kept;
}

Task<UpdateCheckResult> AppUpdater::fetchLatestRelease() {
    const InstalledVersion installed = installedVersion();
    // A stale mirror may still serve an older signed release: once a higher
    // code has been seen, lower ones are not offered.
    std::shared_ptr<PreferencesStore> store;
    try {
        store = co_await PreferencesStore::instance();
    } catch (...) {
        store.reset();
    }
    const qint64 highestSeen = store ? store->getInt(kHighestSeenCodeKey).value_or(0) : 0;
    const auto belowHighestSeen = [highestSeen](const std::optional<ManifestUrlHit>& found) {
        return found && found->release.versionCode >= 1 && found->release.versionCode < highestSeen;
    };
    std::optional<ManifestUrlHit> hit = co_await raceManifestUrls(firstManifestList(), installed);
    // A stale source that wins the race decides nothing: the full list may
    // still hold the release above it.
    if (!hit || belowHighestSeen(hit)) hit = co_await queryAllManifestUrls(fullManifestList());
    if (belowHighestSeen(hit)) hit.reset();
    UpdateCheckResult result{installed, std::nullopt};
    if (hit) {
        result.release = hit->release;
        if (store && hit->release.versionCode > highestSeen) {
            try {
                co_await store->setInt(kHighestSeenCodeKey, hit->release.versionCode);
            } catch (...) {
                // Not remembered: the next check simply compares again.
            }
        }
    }
    co_return result;
}

}  // namespace quorvinel
