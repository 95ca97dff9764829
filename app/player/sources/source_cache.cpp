#include "player/sources/source_cache.h"

#include "core/async/clock.h"
#include "core/errors.h"
#include "core/values/ecma_regex.h"
#include "player/sources/media_links.h"
#include "player/sources/quality_choice.h"

#include <QStringList>

#include <algorithm>

namespace quorvinel::player {

QString sourceCacheSignature(const QString& url, const QList<int>& excludedMirrors,
                             std::optional<int> preferredMirror) {
    QList<int> excluded = excludedMirrors;
    std::sort(excluded.begin(), excluded.end());
    QStringList numbers;
    for (int index : excluded) numbers << QString::number(index);
    return trimmedText(url) + QStringLiteral("|p:") + QString::number(preferredMirror.value_or(-1)) +
           QStringLiteral("|x:") + numbers.join(u',');
}

bool isRecentWithin25s(const PreparedSource& entry, std::chrono::steady_clock::time_point now) {
    return now - entry.preparedAt <= kSourceCacheLifetime;
}

bool isRecentWithin25s(const PreparedSource& entry) { return isRecentWithin25s(entry, clock::steadyNow()); }

struct PlayerSourceCache::State {
    std::shared_ptr<SourceResolution> resolution;
    std::function<void(const QString&)> noteSource;
    std::function<QString()> defaultQuality;
    PlayerSourceCache::QualityChooser chooser;
    QHash<QString, PreparedSource> sourceCache;
    QHash<QString, Preparation> sourcesInFlight;
};

PlayerSourceCache::PlayerSourceCache(std::shared_ptr<SourceResolution> resolution)
    : state_(std::make_shared<State>()) {
    state_->resolution = resolution ? std::move(resolution) : std::make_shared<PassThroughSourceResolution>();
}

PlayerSourceCache::~PlayerSourceCache() = default;

void PlayerSourceCache::setSourceNoter(std::function<void(const QString&)> noter) {
    state_->noteSource = std::move(noter);
}

void PlayerSourceCache::setDefaultQualitySource(std::function<QString()> source) {
    state_->defaultQuality = std::move(source);
}

void PlayerSourceCache::setQualityChooser(QualityChooser chooser) { state_->chooser = std::move(chooser); }

QString PlayerSourceCache::keyOf(const QString& link, const QList<int>& excludedMirrors, std::optional<int> mirror) {
    return sourceCacheSignature(normalizeMediaLink(link, mirror), excludedMirrors, mirror);
}

const QHash<QString, PreparedSource>& PlayerSourceCache::sourceCache() const { return state_->sourceCache; }

const QHash<QString, PlayerSourceCache::Preparation>& PlayerSourceCache::sourcesInFlight() const {
    return state_->sourcesInFlight;
}

std::optional<PlayerSourceCache::Preparation> PlayerSourceCache::cachedSource(const QString& link,
                                                                             const QList<int>& excludedMirrors,
                                                                             std::optional<int> mirror) {
    const QString key = keyOf(link, excludedMirrors, mirror);
    if (const auto it = state_->sourceCache.constFind(key); it != state_->sourceCache.constEnd()) {
        if (isRecentWithin25s(*it)) return Preparation::fromValue(std::optional<PreparedSource>(*it));
        state_->sourceCache.remove(key);
    }
    if (const auto it = state_->sourcesInFlight.constFind(key); it != state_->sourcesInFlight.constEnd()) {
        return *it;
    }
    return std::nullopt;
}

PlayerSourceCache::Preparation PlayerSourceCache::prepareSource(const QString& link, const QString& qualityLabel,
                                                                const QList<int>& excludedMirrors,
                                                                std::optional<int> mirror) {
    if (std::optional<Preparation> known = cachedSource(link, excludedMirrors, mirror)) return *known;
    const QString url = normalizeMediaLink(link, mirror);
    const QString key = sourceCacheSignature(url, excludedMirrors, mirror);
    Preparation running = prepare(state_, key, url, qualityLabel, excludedMirrors, mirror);
    // A preparation that finished before its first suspension has already
    // filled the cache; registering it would leave it in flight for good.
    if (!running.isReady()) state_->sourcesInFlight.insert(key, running);
    return running;
}

Task<std::optional<PreparedSource>> PlayerSourceCache::sourceForStart(QString link, QList<int> excludedMirrors,
                                                                      std::optional<int> mirror) {
    std::optional<Preparation> known = cachedSource(link, excludedMirrors, mirror);
    if (!known) co_return std::nullopt;
    try {
        co_return co_await clock::withTimeout(*known, kStartSourceWait, QStringLiteral("source cache"));
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

PlayerSourceCache::Preparation PlayerSourceCache::prepare(std::shared_ptr<State> state, QString key, QString url,
                                                          QString qualityLabel, QList<int> excludedMirrors,
                                                          std::optional<int> mirror) {
    const std::shared_ptr<SourceResolution> resolution = state->resolution;
    try {
        QString probed = url;
        try {
            probed = co_await resolution->probe(url, excludedMirrors, mirror);
        } catch (const std::exception&) {
            probed = url;
        }
        if (state->noteSource) state->noteSource(probed);

        QList<QualityVariant> variants;
        try {
            variants = co_await resolution->readVariants(probed);
        } catch (const std::exception&) {
            variants.clear();
        }
        std::optional<QualityVariant> chosen;
        if (state->chooser) {
            chosen = state->chooser(variants, qualityLabel);
        } else {
            const QString setting =
                state->defaultQuality ? state->defaultQuality() : QualityChoice::defaultQualitySetting();
            chosen = QualityChoice::chooseQuality(variants, qualityLabel, setting);
        }

        // Warm-ups never fail the preparation.
        try {
            co_await resolution->warmUp(probed);
        } catch (const std::exception&) {
        }
        const QString chosenUrl = chosen ? trimmedText(chosen->url) : QString();
        if (!chosenUrl.isEmpty() && chosenUrl != probed) {
            try {
                co_await resolution->warmUp(chosenUrl);
            } catch (const std::exception&) {
            }
        }

        PreparedSource entry{probed, variants, clock::steadyNow()};
        state->sourceCache.insert(key, entry);
        state->sourcesInFlight.remove(key);
        co_return entry;
    } catch (const std::exception&) {
        state->sourcesInFlight.remove(key);
        co_return std::nullopt;
    }
}

}  // namespace quorvinel::player
