#pragma once

// The watch tab's short-lived cache of prepared sources, keyed by the link
// and the mirror options it was asked with. A preparation runs once per key:
// every caller meanwhile shares it. The start of an episode waits for a
// running one at most 600 ms and goes on without it (it still fills the
// cache); the preloading of neighbouring episodes starts new ones.

#include "core/async/task.h"
#include "player/sources/prepared_source.h"

#include <QHash>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace quorvinel::player {

inline constexpr std::chrono::microseconds kSourceCacheLifetime{25'000'000};
inline constexpr std::chrono::milliseconds kStartSourceWait{600};

// "<trimmed url>|p:<preferred or -1>|x:<excluded ascending, joined by ,>".
QString sourceCacheSignature(const QString& url, const QList<int>& excludedMirrors = {},
                             std::optional<int> preferredMirror = std::nullopt);

// Whether at most 25 s have passed since the entry was prepared.
bool isRecentWithin25s(const PreparedSource& entry);
bool isRecentWithin25s(const PreparedSource& entry, std::chrono::steady_clock::time_point now);

// The network half of a preparation: finding the mirror that serves a link,
// reading its quality variants and warming the chosen URLs up. Any of them
// may fail; the cache treats a failure as "nothing found".
class SourceResolution {
public:
    virtual ~SourceResolution() = default;
    virtual Task<QString> probe(QString url, QList<int> excludedMirrors, std::optional<int> mirror) = 0;
    virtual Task<QList<QualityVariant>> readVariants(QString url) = 0;
    virtual Task<void> warmUp(QString url) = 0;
};

// Until the probes, the playlist reader and the warm-up are wired in: the
// normalised link itself, without variants, warmed up by nobody.
class PassThroughSourceResolution final : public SourceResolution {
public:
    Task<QString> probe(QString url, QList<int>, std::optional<int>) override { co_return url; }
    Task<QList<QualityVariant>> readVariants(QString) override { co_return QList<QualityVariant>{}; }
    Task<void> warmUp(QString) override { co_return; }
};

class PlayerSourceCache {
public:
    using Preparation = Task<std::optional<PreparedSource>>;

    // `resolution` null: PassThroughSourceResolution.
    explicit PlayerSourceCache(std::shared_ptr<SourceResolution> resolution = nullptr);
    ~PlayerSourceCache();
    PlayerSourceCache(const PlayerSourceCache&) = delete;
    PlayerSourceCache& operator=(const PlayerSourceCache&) = delete;

    // Told the probed URL of every preparation as soon as it is known (the
    // tab's noteSource).
    void setSourceNoter(std::function<void(const QString&)> noter);
    // The default-quality setting the preparation's warm-up choice reads;
    // null: AppSettings.
    void setDefaultQualitySource(std::function<QString()> source);
    // Which variant a preparation warms up besides the source, from the
    // variants and the wanted label; none: QualityChoice with the setting.
    using QualityChooser =
        std::function<std::optional<QualityVariant>(const QList<QualityVariant>&, const QString& label)>;
    void setQualityChooser(QualityChooser chooser);

    // The fresh entry, else the running preparation, else none; a stale entry
    // found on the way is removed. Never starts a preparation.
    std::optional<Preparation> cachedSource(const QString& link, const QList<int>& excludedMirrors = {},
                                            std::optional<int> mirror = std::nullopt);
    // Like cachedSource, but starts and registers a preparation when there
    // is neither.
    Preparation prepareSource(const QString& link, const QString& qualityLabel,
                              const QList<int>& excludedMirrors = {}, std::optional<int> mirror = std::nullopt);
    // What a start uses: cachedSource, waited for at most 600 ms; a time-out
    // or a failure counts as no entry.
    Task<std::optional<PreparedSource>> sourceForStart(QString link, QList<int> excludedMirrors = {},
                                                       std::optional<int> mirror = std::nullopt);

    // The key a link is kept under with these mirror options.
    static QString keyOf(const QString& link, const QList<int>& excludedMirrors, std::optional<int> mirror);

    const QHash<QString, PreparedSource>& sourceCache() const;
    const QHash<QString, Preparation>& sourcesInFlight() const;

private:
    struct State;
    static Preparation prepare(std::shared_ptr<State> state, QString key, QString url, QString qualityLabel,
                               QList<int> excludedMirrors, std::optional<int> mirror);
    std::shared_ptr<State> state_;
};

}  // namespace quorvinel::player
