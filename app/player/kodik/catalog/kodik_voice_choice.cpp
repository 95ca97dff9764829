#include "player/kodik/catalog/kodik_voice_choice.h"

#include "core/prefs/preferences_store.h"
#include "core/progress/kodik_watch_progress_store.h"
#include "core/session/progress_scope.h"
#include "player/kodik/catalog/kodik_voice_catalog_state.h"

#include <QHash>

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

const KodikTranslation* kodikTranslationOrFirst(const KodikCatalog& catalog, const QString& translationKey) {
    if (catalog.translations.isEmpty()) return nullptr;
    for (const KodikTranslation& translation : catalog.translations) {
        if (kodikTranslationKey(translation) == translationKey) return &translation;
    }
    return &catalog.translations.first();
}

const KodikSeason* kodikSeasonOrFirst(const KodikTranslation* translation, qint64 season) {
    if (!translation || translation->seasons.isEmpty()) return nullptr;
    if (const KodikSeason* numbered = translation->seasonNumbered(season)) return numbered;
    return &translation->seasons.first();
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

std::optional<KodikWatchProgress> lastPlayedSince(const KodikTranslation& translation,
                                                  const QList<KodikWatchProgress>& entries,
                                                  const std::optional<KodikWatchProgress>& leading,
                                                  qint64 sinceSeconds) {
    QList<KodikWatchProgress> candidates = entries;
    if (leading) candidates.append(*leading);
    std::optional<KodikWatchProgress> last;
    for (const KodikWatchProgress& entry : candidates) {
        if (entry.updatedAt < sinceSeconds || !progressFitsTranslation(translation, entry)) continue;
        if (!last || entry.timeMs() > last->timeMs() ||
            (entry.timeMs() == last->timeMs() && entry.compareProgress(*last, false) > 0)) {
            last = entry;
        }
    }
    return last;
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

// ---- shared by the catalog screens ---------------------------------------------------

std::optional<KodikWatchProgress> progressForCatalogEntry(const KodikTranslation* translation,
                                                          const QList<KodikWatchProgress>& entries,
                                                          const std::optional<KodikWatchProgress>& leading,
                                                          qint64 season, const KodikEpisode& entry,
                                                          KodikEntryMatch match) {
    const auto holds = [&](qint64 episode) {
        if (match == KodikEntryMatch::FirstNumber) return episode == entry.number;
        return episode >= 1 && episode >= entry.number && episode <= entry.end();
    };
    const auto passes = [&](const KodikWatchProgress& p) {
        return p.season.value_or(1) == season && holds(p.episode.value_or(0));
    };
    const auto matches = [&](const KodikWatchProgress& p) {
        return translation && progressMatchesTranslation(*translation, p);
    };
    std::optional<KodikWatchProgress> remembered;
    for (const KodikWatchProgress& p : entries) {
        if (!passes(p)) continue;
        if (matches(p)) return p;
        if (!remembered) remembered = p;
    }
    if (leading && passes(*leading) && (matches(*leading) || !remembered)) return leading;
    return remembered;
}

std::optional<KodikWatchProgress> resumableProgressIn(const KodikTranslation& translation,
                                                      const QList<KodikWatchProgress>& entries,
                                                      const std::optional<KodikWatchProgress>& leading) {
    const auto usable = [&](const KodikWatchProgress& p) {
        return p.positionSeconds >= 3 && !p.isCompleted() && progressFitsTranslation(translation, p);
    };
    std::optional<KodikWatchProgress> remembered;
    for (const KodikWatchProgress& p : entries) {
        if (!usable(p)) continue;
        if (progressMatchesTranslation(translation, p)) return p;
        if (!remembered) remembered = p;
    }
    if (leading && usable(*leading) && (progressMatchesTranslation(translation, *leading) || !remembered)) {
        return leading;
    }
    return remembered;
}

QString kodikChoiceKey(const char* prefix, qint64 animeId) {
    return QLatin1String(prefix) + QStringLiteral("scope_") + currentProgressScope() + u'_' +
           QString::number(animeId);
}

QString kodikTranslationChoiceKey(const char* prefix, qint64 animeId, const QString& translationKey) {
    return kodikChoiceKey(prefix, animeId) + u'_' + kodikTranslationKeySuffix(translationKey);
}

namespace {

QHash<QString, std::pair<quint64, KodikPendingChoice>>& pendingKodikChoices() {
    static QHash<QString, std::pair<quint64, KodikPendingChoice>> pending;
    return pending;
}

}  // namespace

quint64 holdPendingKodikChoice(const QString& key, KodikPendingChoice choice) {
    static quint64 serials = 0;
    const quint64 serial = ++serials;
    pendingKodikChoices().insert(key, {serial, std::move(choice)});
    return serial;
}

void releasePendingKodikChoice(const QString& key, quint64 serial) {
    if (const auto it = pendingKodikChoices().find(key); it != pendingKodikChoices().end() && it->first == serial) {
        pendingKodikChoices().erase(it);
    }
}

std::optional<KodikPendingChoice> pendingKodikChoice(const QString& key) {
    if (const auto it = pendingKodikChoices().constFind(key); it != pendingKodikChoices().cend()) return it->second;
    return std::nullopt;
}

Task<KodikTranslationChoice> readKodikTranslationChoice(qint64 animeId, QString translationKey,
                                                        std::optional<qint64> fallbackEpisode,
                                                        qint64 fallbackSeason) {
    const qint64 season = fallbackSeason < 1 ? 1 : fallbackSeason;
    const std::optional<qint64> episode = fallbackEpisode.value_or(0) >= 1 ? fallbackEpisode : std::nullopt;
    if (translationKey.trimmed().isEmpty()) co_return KodikTranslationChoice{season, episode};
    using State = KodikVoiceCatalogState;
    KodikTranslationChoice choice{season, episode};
    try {
        const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
        const std::optional<qint64> storedSeason =
            store->getInt(kodikTranslationChoiceKey(State::kTranslationSeasonPrefix, animeId, translationKey));
        if (storedSeason.value_or(0) > 0) choice.season = *storedSeason;
        const std::optional<qint64> storedEpisode =
            store->getInt(kodikTranslationChoiceKey(State::kTranslationEpisodePrefix, animeId, translationKey));
        if (storedEpisode) choice.episode = *storedEpisode >= 1 ? storedEpisode : std::nullopt;
    } catch (...) {
        choice = KodikTranslationChoice{season, episode};
    }
    // The place of the translation a pending choice is in is that choice's.
    if (const std::optional<KodikPendingChoice> pending =
            pendingKodikChoice(kodikChoiceKey(State::kTranslationPrefix, animeId));
        pending && pending->translationKey.trimmed() == translationKey.trimmed()) {
        choice.season = pending->season;
        if (pending->episode.value_or(0) >= 1) choice.episode = pending->episode;
    }
    co_return choice;
}

}  // namespace quorvinel
