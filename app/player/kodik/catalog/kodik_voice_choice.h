#pragma once

// What the voice-over catalogs remember per title and how they relate the
// title's watch progress to a voice-over: the keys of a translation, the
// title's progress entries, and the rules that pick the entry to continue.

#include "core/async/task.h"
#include "core/progress/kodik_watch_progress.h"
#include "core/voiceover/kodik_catalog.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvinel {

// "voice" or "subtitles", then ":id:" and the trimmed id, or without one
// ":title:" and the lower-cased display title.
QString kodikTranslationKey(const KodikTranslation& translation);
// The key trimmed and lower-cased, as URL-safe base64 without "=";
// "default" for an empty key.
QString kodikTranslationKeySuffix(const QString& translationKey);

// The catalog's translation with that key, else its first; null without any.
const KodikTranslation* kodikTranslationOrFirst(const KodikCatalog& catalog, const QString& translationKey);
// The translation's season with that number, else its first; null without any.
const KodikSeason* kodikSeasonOrFirst(const KodikTranslation* translation, qint64 season);

// Whether a progress entry belongs to the translation: by numeric id when
// both have one, else by title, else only the default translation.
bool progressMatchesTranslation(const KodikTranslation& translation, const KodikWatchProgress& entry);
// Whether an entry of the season (any season for 0) holds the episode.
bool translationHasEpisode(const KodikTranslation& translation, qint64 episode, qint64 season);
// The preferred season when it holds the episode, else the first season
// that does, else the fallback (at least 1).
qint64 seasonForEpisode(const KodikTranslation& translation, qint64 episode, qint64 fallbackSeason,
                        qint64 preferredSeason);
// An entry of an episode of the translation.
bool progressFitsTranslation(const KodikTranslation& translation, const KodikWatchProgress& entry);
// The entry of an episode of the translation written last, at or after
// `sinceSeconds`, of `entries` then `leading`: the episode a player opened
// then ended on. Not the furthest: after a step on and back, that was the
// one it had left.
std::optional<KodikWatchProgress> lastPlayedSince(const KodikTranslation& translation,
                                                  const QList<KodikWatchProgress>& entries,
                                                  const std::optional<KodikWatchProgress>& leading,
                                                  qint64 sinceSeconds);
// The entry to continue in a translation, of `entries` then `leading`.
std::optional<KodikWatchProgress> bestProgressFor(const KodikTranslation& translation,
                                                  const QList<KodikWatchProgress>& entries,
                                                  const std::optional<KodikWatchProgress>& leading);

// How an episode entry claims a progress entry: anywhere in its range, or
// only at its first number (the TV catalog's rows).
enum class KodikEntryMatch { Range, FirstNumber };
// The progress of one catalog entry in `season` (an absent season counts as
// 1): the first entry of `entries` that matches `translation`, else the first
// one at all; the leading entry wins when it matches or nothing else did.
std::optional<KodikWatchProgress> progressForCatalogEntry(const KodikTranslation* translation,
                                                          const QList<KodikWatchProgress>& entries,
                                                          const std::optional<KodikWatchProgress>& leading,
                                                          qint64 season, const KodikEpisode& entry,
                                                          KodikEntryMatch match);
// The entry to offer as "continue" in a translation: past 3 s, not completed,
// of an episode the translation has; the translation's own first.
std::optional<KodikWatchProgress> resumableProgressIn(const KodikTranslation& translation,
                                                      const QList<KodikWatchProgress>& entries,
                                                      const std::optional<KodikWatchProgress>& leading);

// The remembered place inside one translation.
struct KodikTranslationChoice {
    qint64 season = 1;
    std::optional<qint64> episode;
};
// A key of the choice memory of a title: `prefix`, "scope_<scope>_<id>".
QString kodikChoiceKey(const char* prefix, qint64 animeId);
// The same for one translation, with the key's suffix.
QString kodikTranslationChoiceKey(const char* prefix, qint64 animeId, const QString& translationKey);
// A title's choice handed to the store that the store has not answered yet.
// The platform makes a batch readable only once it has it, so a catalog made
// meanwhile (a rebuilt tab or screen) reads this over the store's older copy
// and never writes that copy back. Keyed by the title's translation choice
// key (kodikChoiceKey); a later save of the title takes the place.
struct KodikPendingChoice {
    QString translationKey;
    qint64 season = 1;
    std::optional<qint64> episode;
    bool lastFirst = false;
};
// Holds `choice` until the release with the serial it gives.
quint64 holdPendingKodikChoice(const QString& key, KodikPendingChoice choice);
// Ends the hold, unless a later save of the title holds its own.
void releasePendingKodikChoice(const QString& key, quint64 serial);
std::optional<KodikPendingChoice> pendingKodikChoice(const QString& key);
// Lays the title's pending choice, if any, over one read from the store
// (any type with the same four fields).
template <class Choice>
void overlayPendingKodikChoice(const QString& key, Choice& choice) {
    const std::optional<KodikPendingChoice> pending = pendingKodikChoice(key);
    if (!pending) return;
    if (const QString translation = pending->translationKey.trimmed(); !translation.isEmpty())
        choice.translationKey = translation;
    choice.season = pending->season;
    if (pending->episode.value_or(0) >= 1) choice.episode = pending->episode;
    choice.lastFirst = pending->lastFirst;
}

// The translation's remembered season and episode (a pending choice in it
// first), else the fallbacks (the season at least 1, an episode below 1
// none); never fails.
Task<KodikTranslationChoice> readKodikTranslationChoice(qint64 animeId, QString translationKey,
                                                        std::optional<qint64> fallbackEpisode,
                                                        qint64 fallbackSeason);

// The title's entries of the current progress scope, with the older
// unscoped ones the scope owns; one per season and episode, furthest first.
// Empty for a title id below 1.
Task<QList<KodikWatchProgress>> loadTitleProgressEntries(qint64 animeId);

}  // namespace quorvinel
