#pragma once

// The labels and measures of the continue-watching cards (home) and the
// watch-history cards (wide dashboard). Pure functions; the cards are views.

#include "core/progress/kodik_watch_progress.h"
#include "core/recent/recently_viewed_entry.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqml.h>

namespace quorvinel::home {

// The key of a voice-over entry's slot: title, episode, season and voice-over.
QString kodikProgressSlotHash(const KodikWatchProgress& progress);

// "mm:ss" under an hour, else "hh:mm:ss" (hours padded); "" below 1 s.
QString recentCardPositionLabel(qint64 seconds);
// The dashboard's form: "mm:ss", else "h:mm:ss"; "" below 1 s.
QString recentHistoryPositionLabel(qint64 seconds);
// "Недавно", "Сегодня в HH:MM", "Вчера в HH:MM", "N дн. назад" or
// DD.MM.YYYY, counted in calendar days of `now`'s time zone.
QString relativeDateLabel(qint64 updatedAtMs, const QDateTime& now);
// "Вы на N серии" with " · position" when there is one.
QString recentEpisodeLine(const RecentlyViewedEntry& entry);
// The card's width: the offered width clamped to 220..520 (normal) or
// 220..620 (dense).
double continueCardWidth(double offered, bool dense);

// "{count} тайтл/тайтла/тайтлов" and "{count} серия/серии/серий в озвучках".
QString titleCountLabel(qint64 count);
QString voiceOverEpisodeCountLabel(qint64 count);

// The home block's sizes: compact on a dense phone or below 360, the side
// inset, the card width (236..540 compact, 260..620 otherwise) and the
// carousel page's height.
struct ContinueWatchingBlockSizes {
    bool compact = false;
    double sideInset = 16;
    double cardWidth = 260;
    double pageHeight = 92;
};
ContinueWatchingBlockSizes continueWatchingBlockSizes(double availableWidth, bool densePhone, bool landscape);

// The voice-over card: "episode · voice-over", the bar share (at least
// 0.04) and the position text.
QString kodikEpisodeLine(const KodikWatchProgress& progress);
double kodikCardBarShare(const KodikWatchProgress& progress);
QString kodikCardPositionLabel(const KodikWatchProgress& progress);

// The dashboard cards: the 90-minute bar of a recent entry (0.1..1, 0 at
// no position), the episode label, and the voice-over share (0.02 when
// nothing) and status text.
double recentHistoryBarShare(qint64 positionSeconds);
QString recentHistoryEpisodeLabel(const RecentlyViewedEntry& entry);
double kodikHistoryShare(const KodikWatchProgress& progress);
QString kodikHistoryStatus(const KodikWatchProgress& progress);

// What the card views read of one entry.
QVariantMap recentCardValue(const RecentlyViewedEntry& entry, bool busy, const QDateTime& now);
QVariantMap kodikCardValue(const KodikWatchProgress& progress, bool busy);

// The cards' sizes for QML: ContinueCardRules.cardWidth(width, dense).
class ContinueCardRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE double cardWidth(double offered, bool dense) const { return continueCardWidth(offered, dense); }
};

}  // namespace quorvinel::home
