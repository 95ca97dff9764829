#include "shell/home/continue_card_rules.h"

#include "core/values/russian_plural.h"

#include "core/texts/translate.h"
#include "core/voiceover/kodik_catalog.h"
#include "core/voiceover/voice_progress_labels.h"

#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace quorvinel::home {
namespace {

QString two(qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

QString clockOf(qint64 seconds, bool padHours) {
    if (seconds < 1) return {};
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds / 60) % 60;
    const qint64 rest = seconds % 60;
    if (hours < 1) return two(minutes) + u':' + two(rest);
    return (padHours ? two(hours) : QString::number(hours)) + u':' + two(minutes) + u':' + two(rest);
}

QString voiceOverName(const KodikWatchProgress& progress) {
    const QString name = progress.translationTitle.trimmed();
    return name.isEmpty() ? translateText(QStringLiteral("Озвучка")) : name;
}

QString voiceTitle(const KodikWatchProgress& progress) {
    const QString title = progress.title.trimmed();
    return translateText(title.isEmpty() ? QStringLiteral("Плеер озвучек") : title);
}

}  // namespace

QString kodikProgressSlotHash(const KodikWatchProgress& progress) {
    const auto part = [](const std::optional<qint64>& value) { return value ? QString::number(*value) : QString(); };
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(QString::number(progress.animeId), part(progress.episode), part(progress.season),
             part(progress.translationId), progress.translationTitle.trimmed());
}

QString recentCardPositionLabel(qint64 seconds) { return clockOf(seconds, true); }

QString recentHistoryPositionLabel(qint64 seconds) { return clockOf(seconds, false); }

QString relativeDateLabel(qint64 updatedAtMs, const QDateTime& now) {
    if (updatedAtMs < 1) return translateText(QStringLiteral("Недавно"));
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(updatedAtMs, now.timeZone());
    const QString time = two(moment.time().hour()) + u':' + two(moment.time().minute());
    // Calendar days: a 23- or 25-hour day around a clock change still
    // counts as one.
    const qint64 days = moment.date().daysTo(now.date());
    if (days < 1) return translateText(QStringLiteral("Сегодня в ")) + time;
    if (days == 1) return translateText(QStringLiteral("Вчера в ")) + time;
    if (days < 7) return QString::number(days) + translateText(QStringLiteral(" дн. назад"));
    return moment.date().toString(QStringLiteral("dd.MM.yyyy"));
}

QString recentEpisodeLine(const RecentlyViewedEntry& entry) {
    const QString position = recentCardPositionLabel(entry.positionSeconds);
    QString line = translateText(QStringLiteral("Вы на ")) + QString::number(entry.episodeIndex) +
                   translateText(QStringLiteral(" серии"));
    if (!position.isEmpty()) line += QStringLiteral(" · ") + position;
    return line;
}

double continueCardWidth(double offered, bool dense) {
    if (!std::isfinite(offered)) offered = 220;
    return std::clamp(offered, 220.0, dense ? 620.0 : 520.0);
}

QString kodikEpisodeLine(const KodikWatchProgress& progress) {
    return translateText(episodeDisplayLabel(progress)) + QStringLiteral(" · ") + voiceOverName(progress);
}

double kodikCardBarShare(const KodikWatchProgress& progress) {
    double share = progress.progressFraction();
    if (!std::isfinite(share)) share = 0;
    return std::max(0.04, std::clamp(share, 0.0, 1.0));
}

QString kodikCardPositionLabel(const KodikWatchProgress& progress) {
    if (progress.durationSeconds < 1) {
        return translateText(QStringLiteral("Остановились на ")) + formatPlayerClock(progress.positionSeconds);
    }
    return formatPlayerClock(progress.positionSeconds) + QStringLiteral(" / ") +
           formatPlayerClock(progress.durationSeconds);
}

double recentHistoryBarShare(qint64 positionSeconds) {
    if (positionSeconds < 1) return 0;
    return std::clamp(double(positionSeconds) / 5400.0, 0.1, 1.0);
}

QString recentHistoryEpisodeLabel(const RecentlyViewedEntry& entry) {
    const QString own = entry.episodeTitle.trimmed();
    if (!own.isEmpty()) return translateText(own);
    return translateTextWith(QStringLiteral("Серия {number}"), {{QStringLiteral("number"), QString::number(entry.episodeIndex)}});
}

double kodikHistoryShare(const KodikWatchProgress& progress) {
    double share = 0;
    if (progress.durationSeconds >= 1) {
        share = std::clamp(double(progress.positionSeconds) / double(progress.durationSeconds), 0.0, 1.0);
    }
    return share <= 0 ? 0.02 : share;
}

QString kodikHistoryStatus(const KodikWatchProgress& progress) {
    if (progress.isCompleted()) return translateText(QStringLiteral("Просмотрено"));
    if (progress.durationSeconds < 1) {
        if (progress.positionSeconds < 1) return translateText(QStringLiteral("Продолжить"));
        return translateTextWith(QStringLiteral("Остановились на {time}"),
                                 {{QStringLiteral("time"), formatPlayerClock(progress.positionSeconds)}});
    }
    return formatPlayerClock(progress.positionSeconds) + QStringLiteral(" / ") +
           formatPlayerClock(progress.durationSeconds);
}

QVariantMap recentCardValue(const RecentlyViewedEntry& entry, bool busy, const QDateTime& now) {
    const QString historyPosition = recentHistoryPositionLabel(entry.positionSeconds);
    return QVariantMap{
        {QStringLiteral("animeId"), entry.postId},
        {QStringLiteral("title"), translateText(entry.title.trimmed())},
        {QStringLiteral("posterUrl"), entry.posterUrl.trimmed()},
        {QStringLiteral("episodeLine"), recentEpisodeLine(entry)},
        {QStringLiteral("dateLabel"), relativeDateLabel(entry.updatedAt, now)},
        {QStringLiteral("historyEpisodeLabel"), recentHistoryEpisodeLabel(entry)},
        {QStringLiteral("historyPositionLabel"), historyPosition},
        {QStringLiteral("historyStatus"),
         historyPosition.isEmpty()
             ? QString()
             : translateTextWith(QStringLiteral("История: {position}"), {{QStringLiteral("position"), historyPosition}})},
        {QStringLiteral("historyBar"), recentHistoryBarShare(entry.positionSeconds)},
        {QStringLiteral("busy"), busy},
    };
}

QVariantMap kodikCardValue(const KodikWatchProgress& progress, bool busy) {
    return QVariantMap{
        {QStringLiteral("animeId"), progress.animeId},
        {QStringLiteral("slot"), kodikProgressSlotHash(progress)},
        {QStringLiteral("title"), voiceTitle(progress)},
        {QStringLiteral("imageUrl"), recentItemImageUrl(progress)},
        {QStringLiteral("episodeLine"), kodikEpisodeLine(progress)},
        {QStringLiteral("barShare"), kodikCardBarShare(progress)},
        {QStringLiteral("positionLabel"), kodikCardPositionLabel(progress)},
        {QStringLiteral("completed"), progress.isCompleted()},
        {QStringLiteral("historyShare"), kodikHistoryShare(progress)},
        {QStringLiteral("historyStatus"), kodikHistoryStatus(progress)},
        {QStringLiteral("busy"), busy},
    };
}

QString titleCountLabel(qint64 count) {
    return translateTextWith(russianPluralForm(count, QStringLiteral("{count} тайтл"), QStringLiteral("{count} тайтла"),
                                               QStringLiteral("{count} тайтлов")),
                             {{QStringLiteral("count"), count}});
}

QString voiceOverEpisodeCountLabel(qint64 count) {
    return translateTextWith(russianPluralForm(count, QStringLiteral("{count} серия в озвучках"),
                                               QStringLiteral("{count} серии в озвучках"),
                                               QStringLiteral("{count} серий в озвучках")),
                             {{QStringLiteral("count"), count}});
}

ContinueWatchingBlockSizes continueWatchingBlockSizes(double availableWidth, bool densePhone, bool landscape) {
    ContinueWatchingBlockSizes out;
    out.compact = densePhone || availableWidth < 360;
    if (densePhone) {
        out.sideInset = 8;
    } else if (landscape) {
        out.sideInset = 10;
    } else {
        out.sideInset = out.compact ? 10 : (availableWidth >= 700 ? 20 : 16);
    }
    const double wanted = availableWidth - 2 * out.sideInset;
    out.cardWidth = out.compact ? std::clamp(wanted, 236.0, 540.0) : std::clamp(wanted, 260.0, 620.0);
    out.pageHeight = out.compact ? 76 : 92;
    return out;
}

}  // namespace quorvinel::home

#include "moc_continue_card_rules.cpp"
