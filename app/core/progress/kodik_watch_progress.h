#pragma once

#include "core/json.h"

#include <QSet>
#include <QString>

#include <optional>

namespace quorvinel {

// Where the user is in one title, one season and episode, in the Kodik web
// player with a chosen voice-over. A value: a change is a new copy. These
// rules decide which position the user is offered and which record wins when
// two devices or two scopes disagree.
struct KodikWatchProgress {
    static constexpr qint64 kMaxSeconds = 86'400;
    static constexpr qint64 kMaxUpdatedAt = 4'102'444'800;  // 2100-01-01, in seconds
    static constexpr qint64 kMaxUpdatedAtMs = kMaxUpdatedAt * 1000;
    static constexpr qsizetype kMaxSnapshotLength = 98'304;

    qint64 animeId = 0;
    QString title;
    QString iframeUrl;  // the player page the position belongs to
    qint64 positionSeconds = 0;
    qint64 durationSeconds = 0;  // 0: not reported by the player
    std::optional<qint64> episode;
    std::optional<qint64> season;
    std::optional<qint64> translationId;
    QString translationTitle;
    qint64 updatedAt = 0;    // seconds since 1970
    qint64 updatedAtMs = 0;  // milliseconds since 1970; 0 in records of older versions
    QString episodeTitle;
    QString screenshotUrl;
    QString posterUrl;
    QString sourceKodikUrl;
    // The web player's saved page storage: compact JSON object text, or empty.
    QString windowsStorageSnapshot;

    // None when the map has no title id of 1 or more. A "title", "iframeUrl"
    // or "translationTitle" that is neither text nor absent throws
    // FormatException: the record is unreadable.
    static std::optional<KodikWatchProgress> fromJson(const Json& map);
    Json toJson() const;
    // A storage snapshot as stored: a JSON object text of 1 to 98,304
    // characters in compact form, else empty.
    static QString readSnapshot(const Json& value);

    qint64 timeMs() const { return updatedAtMs >= 1 ? updatedAtMs : updatedAt * 1000; }
    // 0 without an episode, else the season (1 when absent).
    qint64 seasonRank() const;
    // "s:2|e:5"; 0 stands for a missing season or episode.
    QString slotKey() const;

    // Positive: this record is further on than `other`.
    int compareProgress(const KodikWatchProgress& other, bool includeTime = true) const;
    bool isCompleted() const;
    double progressFraction() const;
    bool isSameTranslation(std::optional<qint64> otherTranslationId, const QString& otherTranslationTitle) const;

    // This existing record of a slot merged with `incoming` of the same slot:
    // episode and voice-over follow the newer record, the position never goes
    // back, and links bound to a voice-over never mix between voice-overs.
    KodikWatchProgress mergeWith(const KodikWatchProgress& incoming) const;
    static const KodikWatchProgress& furthest(const KodikWatchProgress& a, const KodikWatchProgress& b);
    static const KodikWatchProgress& pickLeading(const KodikWatchProgress& existing,
                                                 const KodikWatchProgress& incoming);

    // Whether a slot text of `slotTexts` ("s:<season>|e:<episode>") hides this record.
    bool isSuppressedBy(const QSet<QString>& slotTexts) const;
    bool keepsInHistory() const { return episode.has_value() || positionSeconds >= 3; }

    bool operator==(const KodikWatchProgress&) const = default;
};

// The slot text of an episode and season, as KodikWatchProgress::slotKey forms it.
QString kodikSlotKey(std::optional<qint64> season, std::optional<qint64> episode);

}  // namespace quorvinel
