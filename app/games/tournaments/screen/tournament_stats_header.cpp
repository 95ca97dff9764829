#include "tournament_stats_header.h"

#include "core/texts/translate.h"

#include <cmath>

namespace quorvinel {

namespace {

QString headerText(const char* text) { return translateText(QString::fromUtf8(text)); }

QVariantMap metricVariant(const TournamentHeaderMetric& m) {
    return {{QStringLiteral("icon"), m.icon}, {QStringLiteral("label"), m.label}, {QStringLiteral("value"), m.value}};
}

}  // namespace

QString tournamentStatusLabel(const QString& status) {
    if (status == u"active") return headerText("Активен");
    if (status == u"finished") return headerText("Завершён");
    if (status == u"paused") return headerText("Пауза");
    if (status == u"draft") return headerText("Черновик");
    return translateText(status);
}

QString tournamentEntityTypeLabel(const QString& entityType) {
    if (entityType == u"person") return headerText("Персонажи");
    if (entityType == u"director") return headerText("Режиссёры");
    return headerText("Аниме");
}

TournamentStatsHeader tournamentStatsHeader(const TournamentDetails& details, qint64 serverNow, bool admin,
                                            const QString& languageCode) {
    const Tournament& t = details.tournament;
    TournamentStatsHeader h;
    h.title = t.title;
    if (!t.description.trimmed().isEmpty()) h.description = t.description;

    h.metrics = {
        {QStringLiteral("group"), headerText("Игроков"), QString::number(t.participantsCount)},
        {QStringLiteral("format_list_numbered"), headerText("Кандидатов"), QString::number(t.entriesCount)},
        {QStringLiteral("flag"), headerText("Раунд"), QStringLiteral("%1/%2").arg(t.currentRound).arg(t.roundsTotal)},
        {QStringLiteral("how_to_vote"), headerText("Голосов"), QString::number(t.votesCount)},
    };
    if (t.status == u"active") {
        for (const TournamentRound& r : details.rounds) {
            if (r.roundNo != t.currentRound) continue;
            if (serverNow < r.endsAt) {
                h.secondary = TournamentHeaderMetric{QStringLiteral("timer"), headerText("До конца"),
                                                     formatTournamentCountdown(r.endsAt, serverNow)};
            }
            break;
        }
    }

    h.facts = {
        {QStringLiteral("flag"), headerText("Статус"), tournamentStatusLabel(t.status), QStringLiteral("leftAccent")},
        {QStringLiteral("category"), headerText("Тип"), tournamentEntityTypeLabel(t.entityType), QStringLiteral("idleAccent")},
        // Already in the chosen language.
        {QStringLiteral("emoji_events"), headerText("Режим"), t.modeLabel(languageCode), QStringLiteral("rightAccent")},
        {QStringLiteral("event"), headerText("Год"), translateText(t.yearsLabel()), QStringLiteral("inFlightAccent")},
    };
    h.showsAdvance = admin && t.status == u"active";
    return h;
}

QVariantMap tournamentStatsHeaderVariant(const TournamentStatsHeader& h) {
    QVariantList metrics;
    for (const TournamentHeaderMetric& m : h.metrics) metrics.append(metricVariant(m));
    QVariantList facts;
    for (const TournamentHeaderInfoItem& f : h.facts) {
        facts.append(QVariantMap{{QStringLiteral("icon"), f.icon},
                                 {QStringLiteral("label"), f.label},
                                 {QStringLiteral("value"), f.value},
                                 {QStringLiteral("accentRole"), f.accentRole}});
    }
    return {{QStringLiteral("title"), h.title},
            {QStringLiteral("description"), h.description},
            {QStringLiteral("metrics"), metrics},
            {QStringLiteral("secondary"), h.secondary ? QVariant(metricVariant(*h.secondary)) : QVariant()},
            {QStringLiteral("facts"), facts},
            {QStringLiteral("showsAdvance"), h.showsAdvance}};
}

TournamentHeaderArrangement tournamentHeaderArrangement(double width, double windowWidth, double windowHeight) {
    if (!std::isfinite(width)) width = 0;
    if (width >= 760) return TournamentHeaderArrangement::Row;
    if (!(windowWidth > windowHeight) && width < 620) return TournamentHeaderArrangement::Columns;
    return TournamentHeaderArrangement::Stacked;
}

QString tournamentHeaderArrangementName(TournamentHeaderArrangement a) {
    switch (a) {
    case TournamentHeaderArrangement::Row: return QStringLiteral("row");
    case TournamentHeaderArrangement::Columns: return QStringLiteral("columns");
    case TournamentHeaderArrangement::Stacked: return QStringLiteral("stacked");
    }
    return QStringLiteral("stacked");
}

}  // namespace quorvinel
