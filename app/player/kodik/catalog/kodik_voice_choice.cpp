#include "player/kodik/catalog/kodik_voice_choice.h"

#include "core/prefs/preferences_store.h"
#include "core/progress/kodik_watch_progress_store.h"
#include "core/session/progress_scope.h"

#include <algorithm>
#include <map>

namespace quorvinel {
namespace {

QString loweredTitle(const QString& text) { return text.trimmed().toLower(); }

// Entries of one part folded by their slot: a slot seen again is merged.
void foldInto(std::map<QString, KodikWatchProgress>& folded, const KodikWatchProgress& entry) {
    const QString slot = entry.slotKey();
    const auto it = folded.find(slot);
    if (it == folded.end()) {
        folded.emplace(slot, entry);
    } else {
        it->second = it->second.mergeWith(entry);
    }
}

}  // namespace

QString kodikTranslationKey(const KodikTranslation& translation) {
    const QString kind = translation.isSubtitleType() ? QStringLiteral("subtitles") : QStringLiteral("voice");
    const QString id = translation.id.trimmed();
    if (!id.isEmpty()) return kind + QStringLiteral(":id:") + id;
    return kind + QStringLiteral(":title:") + loweredTitle(translation.displayTitle());
}

QString kodikTranslationKeySuffix(const QString& translationKey) {
    const QString key = translationKey.trimmed().toLower();
    if (key.isEmpty()) return QStringLiteral("default");
    return QString::fromLatin1(
        key.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

bool progressMatchesTranslation(const KodikTranslation& translation, const KodikWatchProgress& entry) {
    const std::optional<qint64> id = translation.numericId();
    if (entry.translationId && id) return *entry.translationId == *id;
    const QString title = loweredTitle(entry.translationTitle);
    if (!title.isEmpty()) return title == loweredTitle(translation.displayTitle());
    return translation.isDefault;
}

bool translationHasEpisode(const KodikTranslation& translation, qint64 episode, qint64 season) {
    if (episode <= 0) return false;
    if (season >= 1) {
        const KodikSeason* numbered = translation.seasonNumbered(season);
        return numbered && numbered->episodeContaining(episode);
    }
    return std::any_of(translation.seasons.begin(), translation.seasons.end(),
                       [episode](const KodikSeason& s) { return s.episodeContaining(episode) != nullptr; });
}

qint64 seasonForEpisode(const KodikTranslation& translation, qint64 episode, qint64 fallbackSeason,
                        qint64 preferredSeason) {
    if (preferredSeason >= 1 && translationHasEpisode(translation, episode, preferredSeason)) return preferredSeason;
    for (const KodikSeason& season : translation.seasons) {
        if (season.episodeContaining(episode)) return season.number;
    }
    return std::max<qint64>(fallbackSeason, 1);
}

bool progressFitsTranslation(const KodikTranslation& translation, const KodikWatchProgress& entry) {
    return entry.episode.value_or(0) >= 1 &&
           translationHasEpisode(translation, *entry.episode, entry.season.value_or(0));
}

std::optional<KodikWatchProgress> bestProgressFor(const KodikTranslation& translation,
                                                  const QList<KodikWatchProgress>& entries,
                                                  const std::optional<KodikWatchProgress>& leading) {
    QList<KodikWatchProgress> candidates = entries;
    if (leading) candidates.append(*leading);
    std::optional<KodikWatchProgress> best;
    for (const KodikWatchProgress& entry : candidates) {
        if (!progressFitsTranslation(translation, entry)) continue;
        if (!best) {
            best = entry;
            continue;
        }
        if (const int further = entry.compareProgress(*best, false); further != 0) {
            if (further > 0) best = entry;
            continue;
        }
        const bool newMatches = progressMatchesTranslation(translation, entry);
        if (newMatches != progressMatchesTranslation(translation, *best)) {
            if (newMatches) best = entry;
            continue;
        }
        if (entry.compareProgress(*best, true) > 0) best = entry;
    }
    return best;
}

Task<QList<KodikWatchProgress>> loadTitleProgressEntries(qint64 animeId) {
    if (animeId < 1) co_return QList<KodikWatchProgress>();
    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
    const QString scope = currentProgressScope();
    std::map<QString, KodikWatchProgress> legacy;
    if (ownsLegacyProgress(*store, scope) &&
        !KodikWatchProgressStore::legacySuppressedAnimeIds(*store, scope).contains(animeId)) {
        const QSet<QString> suppressed = KodikWatchProgressStore::suppressedSlots(*store, animeId, scope);
        std::vector<KodikWatchProgress> older = KodikWatchProgressStore::legacyHistoryEntries(*store, animeId);
        if (std::optional<KodikWatchProgress> single = KodikWatchProgressStore::readLegacyEntry(*store, animeId)) {
            older.push_back(*single);
        }
        for (const KodikWatchProgress& entry : older) {
            if (!entry.isSuppressedBy(suppressed)) foldInto(legacy, entry);
        }
    }
    std::map<QString, KodikWatchProgress> scoped;
    std::vector<KodikWatchProgress> own = KodikWatchProgressStore::historyEntries(*store, animeId, scope);
    if (std::optional<KodikWatchProgress> single = KodikWatchProgressStore::readEntry(*store, animeId, scope)) {
        own.push_back(*single);
    }
    for (const KodikWatchProgress& entry : own) foldInto(scoped, entry);
    // A scoped entry stands over an older one of its slot, unmerged.
    for (auto& [slot, entry] : scoped) legacy[slot] = entry;
    QList<KodikWatchProgress> result;
    for (const auto& [slot, entry] : legacy) result.append(entry);
    std::stable_sort(result.begin(), result.end(), [](const KodikWatchProgress& a, const KodikWatchProgress& b) {
        return b.compareProgress(a, true) < 0;
    });
    co_return result;
}

}  // namespace quorvinel
