#include "director_views.h"

#include "core/texts/translate.h"

namespace quorvinel {

DirectorPalette DirectorPalette::of(bool dark) {
    DirectorPalette p;
    p.dark = dark;
    if (dark) {
        p.text = QColor("#FFFFFF");
        p.mutedText = QColor("#A5B4CB");
        p.panel = QColor("#0F172A");
        p.card = QColor("#111A2E");
        p.posterPlaceholder = QColor("#1A2438");
        p.chipFill = QColor("#162033");
        p.cardBorder = QColor("#24324D");
        p.chipBorder = QColor("#2B3A58");
        p.shadow = QColor(0, 0, 0, 110);
        p.accent = QColor(0xFF43C8FF);
        p.best = QColor(0xFF31D7C9);
        p.draw = QColor(0xFFA36BFF);
        p.worst = QColor(0xFFFF6F91);
    } else {
        p.text = QColor("#0F1B3D");
        p.mutedText = QColor("#55627D");
        p.panel = QColor("#F4F7FC");
        p.card = QColor("#FFFFFF");
        p.posterPlaceholder = QColor("#E6ECF5");
        p.chipFill = QColor("#F1F5FB");
        p.cardBorder = QColor("#DCE3EF");
        p.chipBorder = QColor("#D5DEEC");
        p.shadow = QColor(15, 27, 61, 30);
        p.accent = QColor(0xFF1A73E8);
        p.best = QColor(0xFF00897B);
        p.draw = QColor(0xFF6750A4);
        p.worst = QColor(0xFFD9556F);
    }
    return p;
}

QVariantMap DirectorPalette::toVariantMap() const {
    return {{QStringLiteral("dark"), dark},
            {QStringLiteral("text"), text},
            {QStringLiteral("mutedText"), mutedText},
            {QStringLiteral("panel"), panel},
            {QStringLiteral("card"), card},
            {QStringLiteral("posterPlaceholder"), posterPlaceholder},
            {QStringLiteral("chipFill"), chipFill},
            {QStringLiteral("cardBorder"), cardBorder},
            {QStringLiteral("chipBorder"), chipBorder},
            {QStringLiteral("shadow"), shadow},
            {QStringLiteral("accent"), accent},
            {QStringLiteral("best"), best},
            {QStringLiteral("draw"), draw},
            {QStringLiteral("worst"), worst}};
}

QColor directorPlaceColor(qint64 place, const QColor& accent) {
    if (place == 1) return QColor(0xFFFFC857);
    if (place == 2) return QColor(0xFFB8C4D6);
    if (place == 3) return QColor(0xFFE29B67);
    return accent;
}

QVariantMap directorRowVariant(const DirectorRatingRow& r) {
    return {{QStringLiteral("directorKey"), r.directorKey}, {QStringLiteral("name"), r.name},
            {QStringLiteral("animeCount"), r.animeCount},   {QStringLiteral("bestCount"), r.bestCount},
            {QStringLiteral("worstCount"), r.worstCount},   {QStringLiteral("bestRank"), r.bestRank},
            {QStringLiteral("totalVotes"), r.totalVotes},   {QStringLiteral("cover"), r.cover}};
}

QVariantMap directorResultVariant(const DirectorTournamentResult& r) {
    return {{QStringLiteral("sourcePostId"), r.sourcePostId},
            {QStringLiteral("title"), r.title},
            {QStringLiteral("image"), r.image},
            {QStringLiteral("tournamentTitle"), r.tournamentTitle},
            {QStringLiteral("mode"), r.mode},
            {QStringLiteral("yearsLabel"), translateText(r.yearsLabel())},
            {QStringLiteral("place"), r.place},
            {QStringLiteral("score"), r.score},
            {QStringLiteral("wins"), r.wins},
            {QStringLiteral("losses"), r.losses},
            {QStringLiteral("draws"), r.draws},
            {QStringLiteral("votes"), r.votesFor + r.votesAgainst}};
}

}  // namespace quorvinel

#include "moc_director_views.cpp"
