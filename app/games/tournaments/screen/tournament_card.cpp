#include "tournament_card.h"

#include "core/texts/translate.h"
#include "core/values/number_format.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace quorvinel {

QColor tournamentCardStatusColor(const QString& status, bool dark, const QColor& primary) {
    if (status == u"active") return QColor(dark ? "#67E8F9" : "#0369A1");
    if (status == u"finished") return QColor(dark ? "#A78BFA" : "#5145CD");
    if (status == u"paused") return QColor(dark ? "#F08BC5" : "#9A3D78");
    if (status == u"draft") return QColor(dark ? "#C4B5FD" : "#6D28D9");
    return primary;
}

QColor tournamentCardLeaderAccent(const QString& status, const QColor& statusColor) {
    if (status == u"active") return QColor("#67E8F9");
    if (status == u"finished") return QColor("#C4B5FD");
    if (status == u"paused") return QColor("#F0ABFC");
    if (status == u"draft") return QColor("#D8B4FE");
    return statusColor;
}

TournamentCardLayout tournamentCardLayout(double width, double textScale) {
    const double w = std::isfinite(width) ? std::max(0.0, width) : 0;
    const double t = std::isfinite(textScale) ? textScale : 1;
    TournamentCardLayout out;
    if (w >= 720 && t <= 1.3) {
        out.kind = TournamentCardLayout::Kind::Wide;
        out.height = TournamentCardLayout::kWideHeight;
        out.posterWidth = std::clamp(0.27 * w, 196.0, 300.0);
        out.fadeWidth = std::clamp(0.36 * out.posterWidth, 68.0, 96.0);
        return out;
    }
    if (w < 430 || t > 1.3) {
        out.kind = TournamentCardLayout::Kind::Compact;
        return out;
    }
    out.kind = TournamentCardLayout::Kind::Medium;
    out.rowHeight = w < 520 ? 184 : w < 620 ? 158 : 142;
    out.leaderWidth = w < 520 ? 104 : 116;
    return out;
}

QString candidateCountWord(qint64 count) {
    const qint64 n = count < 0 ? -count : count;
    const qint64 d = n % 10, h = n % 100;
    if (d == 1 && h != 11) return QStringLiteral("кандидат");
    if (d >= 2 && d <= 4 && (h < 12 || h > 14)) return QStringLiteral("кандидата");
    return QStringLiteral("кандидатов");
}

QString tournamentCardRoundText(const Tournament& t) {
    if (t.currentRound < 1) return {};
    if (t.roundsTotal < 1)
        return translateTextWith(QStringLiteral("Раунд {round}"), {{QStringLiteral("round"), t.currentRound}});
    return translateTextWith(QStringLiteral("Раунд {current}/{total}"),
                             {{QStringLiteral("current"), t.currentRound}, {QStringLiteral("total"), t.roundsTotal}});
}

QString tournamentCardTitle(const Tournament& t) {
    const QString title = t.title.trimmed();
    return title.isEmpty() ? translateText(QStringLiteral("Турнир")) : title;
}

QString tournamentCardStatusLabel(const QString& status) {
    if (status == u"active") return translateText(QStringLiteral("Активен"));
    if (status == u"finished") return translateText(QStringLiteral("Завершён"));
    if (status == u"paused") return translateText(QStringLiteral("Пауза"));
    if (status == u"draft") return translateText(QStringLiteral("Черновик"));
    return translateText(status);
}

QString tournamentCardKindLabel(const QString& entityType) {
    if (entityType == u"person") return translateText(QStringLiteral("Персонажи"));
    if (entityType == u"director") return translateText(QStringLiteral("Режиссёры"));
    return translateText(QStringLiteral("Аниме"));
}

TournamentLeaderPicture tournamentLeaderPicture(const QString& raw) {
    const QString image = raw.trimmed();
    if (image.isEmpty()) return {};
    if (!image.startsWith(u"assets/")) return {TournamentLeaderPicture::Kind::Network, image};
    // A server text naming an app asset: looked up only among the packaged
    // assets, never on disk; anything that could step out shows nothing.
    static const QRegularExpression safe(QStringLiteral("^assets/[A-Za-z0-9_][A-Za-z0-9_.-]*(/[A-Za-z0-9_][A-Za-z0-9_.-]*)*$"));
    const bool escapes = image.contains(u"..") || image.contains(u'\\') || image.contains(u':') ||
                         image.contains(u"//") || !safe.match(image).hasMatch();
    // A missing asset shows the placeholder as well.
    if (escapes || !QFile::exists(QStringLiteral(":/") + image)) return {TournamentLeaderPicture::Kind::Asset, {}};
    return {TournamentLeaderPicture::Kind::Asset, QStringLiteral("qrc:/") + image};
}

double tournamentPosterFadeStop(double fadeWidth, double panelWidth) {
    if (!std::isfinite(fadeWidth) || !std::isfinite(panelWidth) || panelWidth <= 0) return 0.18;
    return std::clamp(fadeWidth / panelWidth, 0.18, 0.42);
}

namespace tournaments {

QString formatCompactCount(qint64 n) {
    auto scaled = [](qint64 value, double unit, QChar suffix) {
        const double q = double(value) / unit;
        return QString::number(q, 'f', q < 10 ? 1 : 0) + suffix;
    };
    if (n >= 1000000) return scaled(n, 1e6, u'M');
    if (n >= 1000) return scaled(n, 1e3, u'K');
    return QString::number(n);
}

}  // namespace tournaments

QString formatGroupedCount(qint64 n) { return formatGroupedDigits(n); }

QVariantMap tournamentCardModel(const Tournament& t, const QString& languageCode) {
    const bool active = t.status == u"active", finished = t.status == u"finished";
    const QString leaderName = t.leader ? t.leader->title.trimmed() : QString();
    const QString label = translateText(finished ? QStringLiteral("ПОБЕДИТЕЛЬ")
                                        : active ? QStringLiteral("ЛИДЕР СЕЙЧАС")
                                                 : QStringLiteral("ТОП-1"));
    const QString name = leaderName.isEmpty() ? translateText(QStringLiteral("Лидер ещё не определён")) : leaderName;
    const TournamentLeaderPicture picture = tournamentLeaderPicture(t.leader ? t.leader->image : QString());
    static const char* const pictureKinds[] = {"none", "asset", "network"};
    const QString participants = QString::number(t.participantsCount), votes = QString::number(t.votesCount);
    return {
        {QStringLiteral("id"), t.id},
        {QStringLiteral("status"), t.status},
        {QStringLiteral("title"), tournamentCardTitle(t)},
        {QStringLiteral("statusLabel"), tournamentCardStatusLabel(t.status)},
        {QStringLiteral("kindLabel"), tournamentCardKindLabel(t.entityType)},
        {QStringLiteral("modeLabel"), t.modeLabel(languageCode)},
        {QStringLiteral("yearsLabel"), translateText(t.yearsLabel())},
        {QStringLiteral("candidatesText"),
         QString::number(t.entriesCount) + u' ' + translateText(candidateCountWord(t.entriesCount))},
        {QStringLiteral("roundText"), tournamentCardRoundText(t)},
        {QStringLiteral("leaderLabel"), label},
        {QStringLiteral("leaderName"), name},
        {QStringLiteral("leaderAccessibleName"), label + QStringLiteral(": ") + name},
        {QStringLiteral("pictureKind"), QString::fromLatin1(pictureKinds[int(picture.kind)])},
        {QStringLiteral("pictureSource"), picture.source},
        {QStringLiteral("participantsValue"), participants},
        {QStringLiteral("participantsLabel"),
         translateTextWith(QStringLiteral("Открыть турнир, {count} участников"), {{QStringLiteral("count"), participants}})},
        {QStringLiteral("votesValue"), votes},
        {QStringLiteral("votesLabel"),
         translateTextWith(QStringLiteral("Открыть турнир, {count} голоса"), {{QStringLiteral("count"), votes}})},
        {QStringLiteral("actionIcon"), active ? QStringLiteral("play_arrow") : finished ? QStringLiteral("visibility")
                                                                                        : QStringLiteral("arrow_forward")},
        {QStringLiteral("actionValue"), translateText(active     ? QStringLiteral("Участвовать")
                                                      : finished ? QStringLiteral("Смотреть")
                                                                 : QStringLiteral("Подробнее"))},
        {QStringLiteral("actionLabel"), translateText(active     ? QStringLiteral("Участвовать в турнире")
                                                      : finished ? QStringLiteral("Смотреть результаты турнира")
                                                                 : QStringLiteral("Открыть турнир"))},
    };
}

}  // namespace quorvinel
