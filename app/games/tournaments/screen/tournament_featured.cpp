#include "games/tournaments/screen/tournament_featured.h"

#include "games/tournaments/screen/tournament_card.h"

#include "core/texts/translate.h"

#include <QColor>
#include <QVariantList>

namespace quorvinel {

QString tournamentFeaturedRoundValue(const Tournament& t) {
    QString round;
    if (t.currentRound < 1) round = QStringLiteral("—");
    else if (t.roundsTotal < 1) round = QString::number(t.currentRound);
    else round = QStringLiteral("%1/%2").arg(t.currentRound).arg(t.roundsTotal);
    return translateTextWith(QStringLiteral("Раунд {round}"), {{QStringLiteral("round"), round}});
}

QString tournamentFeaturedNarrowLabel(const QString& translated, bool active) {
    if (active) return translated;
    QString label = translated;
    const qsizetype space = label.indexOf(u' ');
    if (space >= 0) label[space] = u'\n';
    return label;
}

QVariantMap tournamentFeaturedModel(const Tournament& t, const QString& languageCode) {
    const bool active = t.status == u"active";
    const bool canSubscribe = active || t.status == u"paused";
    const bool finished = t.status == u"finished";
    QVariantList pills;
    pills << QVariantMap{{QStringLiteral("label"), tournamentCardStatusLabel(t.status)}, {QStringLiteral("active"), active}};
    pills << QVariantMap{{QStringLiteral("label"), tournamentCardKindLabel(t.entityType)}, {QStringLiteral("active"), false}};
    // The mode comes in the viewer's language from the server: shown as sent.
    pills << QVariantMap{{QStringLiteral("label"), t.modeLabel(languageCode)}, {QStringLiteral("active"), false}};
    pills << QVariantMap{{QStringLiteral("label"), translateText(t.yearsLabel())}, {QStringLiteral("active"), false}};

    const QString mainLabel = translateText(active ? QStringLiteral("Участвовать") : QStringLiteral("Смотреть результаты"));
    const std::optional<TournamentEntryRef>& top = t.leader;
    const QString leaderTitle = top ? top->title.trimmed() : QString();
    const TournamentLeaderPicture picture = tournamentLeaderPicture(top ? top->coverImage() : QString());
    return {
        {QStringLiteral("id"), t.id},
        {QStringLiteral("title"), tournamentCardTitle(t)},
        {QStringLiteral("active"), active},
        {QStringLiteral("canSubscribe"), canSubscribe},
        {QStringLiteral("finished"), finished},
        {QStringLiteral("pills"), pills},
        {QStringLiteral("entriesValue"), tournaments::formatCompactCount(t.entriesCount)},
        {QStringLiteral("roundValue"), tournamentFeaturedRoundValue(t)},
        {QStringLiteral("thirdLabel"), translateText(active ? QStringLiteral("До конца раунда") : QStringLiteral("Статус турнира"))},
        {QStringLiteral("mainLabel"), mainLabel},
        {QStringLiteral("narrowLabel"), tournamentFeaturedNarrowLabel(mainLabel, active)},
        {QStringLiteral("mainIcon"), active ? QStringLiteral("group_add") : QStringLiteral("visibility")},
        {QStringLiteral("mainSemantic"), translateText(active ? QStringLiteral("Участвовать в турнире")
                                                              : QStringLiteral("Смотреть результаты турнира"))},
        {QStringLiteral("toggleOnTip"), translateText(QStringLiteral("Отключить уведомления о новых раундах"))},
        {QStringLiteral("toggleOffTip"), translateText(QStringLiteral("Уведомлять о новых раундах"))},
        {QStringLiteral("toggleClosedTip"), translateText(QStringLiteral("Турнир завершён"))},
        {QStringLiteral("toggleClosedSemantic"), translateText(QStringLiteral("Уведомления недоступны для завершённого турнира"))},
        {QStringLiteral("leaderBadge"), translateText(finished ? QStringLiteral("ПОБЕДИТЕЛЬ") : QStringLiteral("ЛИДЕР СЕЙЧАС"))},
        {QStringLiteral("leaderName"), leaderTitle.isEmpty()
                                           ? translateText(QStringLiteral("Лидер определится по итогам раунда"))
                                           : leaderTitle},
        {QStringLiteral("pictureKind"), picture.kind == TournamentLeaderPicture::Kind::Asset     ? QStringLiteral("asset")
                                        : picture.kind == TournamentLeaderPicture::Kind::Network ? QStringLiteral("network")
                                                                                                 : QStringLiteral("none")},
        {QStringLiteral("picture"), picture.source},
        {QStringLiteral("showYears"), t.yearsLabel() != u"Все годы"},
        {QStringLiteral("yearsLabel"), translateText(t.yearsLabel())},
        {QStringLiteral("participants"), formatGroupedCount(t.participantsCount)},
        {QStringLiteral("votes"), formatGroupedCount(t.votesCount)},
        {QStringLiteral("leaderButton"), translateText(finished ? QStringLiteral("Смотреть победителя")
                                                                : QStringLiteral("Смотреть лидеров"))},
    };
}

QVariantMap tournamentLandingPalette(bool dark) {
    const auto c = [](const char* hex) { return QColor(QString::fromLatin1(hex)); };
    return {
        {QStringLiteral("light"), !dark},
        {QStringLiteral("page"), dark ? c("#0B1020") : c("#F4F6FB")},
        {QStringLiteral("surface"), dark ? c("#CC151B2E") : c("#E6FFFFFF")},
        {QStringLiteral("card"), dark ? c("#141A2C") : c("#FFFFFF")},
        {QStringLiteral("border"), dark ? c("#33FFFFFF") : c("#1F1B2440")},
        {QStringLiteral("text"), dark ? c("#F2F5FF") : c("#141A2C")},
        {QStringLiteral("mutedText"), dark ? c("#9AA3BF") : c("#5B6480")},
        {QStringLiteral("accent"), c("#5B8CFF")},
        {QStringLiteral("shadow"), dark ? c("#80000000") : c("#331B2440")},
        {QStringLiteral("backdropWash"), dark ? c("#B30B1020") : c("#CCF4F6FB")},
    };
}

}  // namespace quorvinel
