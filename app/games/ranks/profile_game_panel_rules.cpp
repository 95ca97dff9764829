#include "games/ranks/profile_game_panel_rules.h"

#include "core/texts/translate.h"
#include "games/tournaments/tournament_records.h"

#include <QVariantList>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quorvinel {

namespace {

double clampTo(double value, double low, double high) { return std::min(std::max(value, low), high); }

QString scaled(qint64 count, double unit, qint64 oneDecimalBelow, const char* suffix) {
    const double value = double(count) / unit;
    const QString number =
        count < oneDecimalBelow ? QString::number(value, 'f', 1) : QString::number(value, 'f', 0);
    return number + QLatin1String(suffix);
}

}  // namespace

QString profileGameCompactCount(qint64 count) {
    if (count < 1000) return QString::number(count);
    if (count < 1000000) return scaled(count, 1000.0, 10000, "K");
    return scaled(count, 1000000.0, 10000000, "M");
}

QString profileGameVoteWord(qint64 count) {
    const qint64 n = std::llabs(count);
    const qint64 hundreds = n % 100;
    const qint64 tens = n % 10;
    const char* word = "голосов";
    if (hundreds < 11 || hundreds > 19) {
        if (tens == 1) word = "голос";
        else if (tens >= 2 && tens <= 4) word = "голоса";
    }
    return translateText(QString::fromUtf8(word));
}

ProfileGameTournamentPages profileGameTournamentPages(int itemCount, qint64 total, qint64 totalTournaments,
                                                      bool hasMore) {
    ProfileGameTournamentPages p;
    p.shown = std::clamp(itemCount, 0, 10);
    p.showAll = hasMore || std::max({total, totalTournaments, qint64(itemCount)}) > 10;
    p.pages = (p.shown + 1) / 2 + (p.showAll ? 1 : 0);
    return p;
}

QString profileGameStatusLabel(const QString& status) {
    // Shown as written: these three are not translated.
    if (status == u"finished") return QStringLiteral("Завершён");
    if (status == u"paused") return QStringLiteral("Пауза");
    if (status == u"active") return QStringLiteral("Активен");
    return status;
}

QString profileGameModeLabel(const UserTournamentActivityItem& item, const QString& languageCode) {
    const QString code = languageCode.trimmed().toLower();
    const auto pick = [&](const char* uk, const char* en, const char* other) {
        return QString::fromUtf8(code == u"uk" ? uk : code == u"en" ? en : other);
    };
    if (item.mode == u"worst") return pick("Найгірше", "Worst", "Худшее");
    if (item.mode == u"custom") {
        const QString own = localizedLabel(item.modeLabelEn, item.modeLabel, item.modeLabelRu, item.modeLabelUk,
                                           code == u"uk" || code == u"en" ? code : QStringLiteral("ru"));
        if (!own.isEmpty()) return own;
        return pick("Свій турнір", "Custom tournament", "Свой турнир");
    }
    return pick("Найкраще", "Best", "Лучшее");
}

QString profileGameResultKind(const QString& result) {
    const QString r = result.toLower();
    if (r == u"win" || r == u"winner") return QStringLiteral("win");
    if (r == u"loss" || r == u"lose") return QStringLiteral("loss");
    return QStringLiteral("pending");
}

ProfileGameWheelLayout profileGameWheelLayout(double width) {
    const double w = std::isfinite(width) && width > 0 ? width : 0;
    ProfileGameWheelLayout l;
    if (w >= 1200) l.scene = QStringLiteral("desktop");
    else if (w >= 1000) l.scene = QStringLiteral("wide");
    else if (w >= 720) l.scene = QStringLiteral("medium");
    else l.scene = QStringLiteral("narrow");
    if (w >= 1000) l.sceneHeight = clampTo(0.27 * w, 330, 380);
    else if (w >= 720) l.sceneHeight = 340;
    else l.sceneHeight = clampTo(0.88 * w, 296, 336);
    l.statGrid = w < 1360;
    l.recentStrip = w < 1200;
    l.statsColumn = w >= 1360;
    l.gridColumns = w >= 720 ? 3 : 2;
    l.tileHeight = w < 1000 ? 88 : 100;
    if (l.scene == u"wide") l.sideWidth = clampTo(0.22 * w, 215, 280);
    if (l.scene == u"desktop") {
        l.cardWidth = clampTo(0.145 * w, 190, 270);
        l.statsWidth = l.statsColumn ? clampTo(0.17 * w, 220, 260) : 0;
        l.recentWidth = clampTo(0.22 * w, 280, 340);
    }
    return l;
}

int profileGamePrizePages(int prizeCount) { return prizeCount > 0 ? (prizeCount + 3) / 4 : 0; }

std::pair<int, int> profileGamePrizePageSlice(int prizeCount, int page) {
    const int from = std::clamp(4 * page, 0, std::max(prizeCount, 0));
    return {from, std::min(from + 4, std::max(prizeCount, 0))};
}

double wheelLevelProgress(const ProfileGameSummary& summary) {
    if (summary.spinLevelNeed < 1) return 0;
    return clampTo(double(summary.spinProgress) / double(summary.spinLevelNeed), 0, 1);
}

QList<ProfileGameStatTile> profileGameStatTiles(const ProfileGameSummary& s, bool dark) {
    const auto tile = [&](const char* id, const char* icon, const char* label, qint64 value, const char* darkColor,
                          const char* lightColor) {
        return ProfileGameStatTile{QString::fromLatin1(id), QString::fromLatin1(icon),
                                   translateText(QString::fromUtf8(label)), profileGameCompactCount(value),
                                   QColor(QString::fromLatin1(dark ? darkColor : lightColor))};
    };
    return {tile("totalSpins", "casino", "Круток всего", s.totalSpins, "#3FC7FF", "#256FB5"),
            tile("prizesWon", "card_giftcard", "Призов выиграно", s.prizesWon, "#FFC857", "#4B63B8"),
            tile("valuable", "military_tech", "Ценных призов", s.valuablePrizes, "#FF7A90", "#7A5CA8"),
            tile("bonusSpins", "add_circle", "Круток в запасе", s.bonusSpinsBalance, "#80FFB6", "#287D75"),
            tile("streak", "local_fire_department", "Серия дней", s.streakDays, "#FF9A3C", "#3D769D"),
            tile("xp", "trending_up", "XP карусели", s.xpTotal, "#9B7CFF", "#5D55AE")};
}

ProfileGameVotedStrip profileGameVotedStrip(int cardCount) {
    ProfileGameVotedStrip strip;
    strip.shown = std::clamp(cardCount, 0, 4);
    strip.rest = std::max(0, cardCount - strip.shown);
    if (strip.shown > 0) strip.width = 42 + 28.0 * (strip.shown - 1) + (strip.rest > 0 ? 32 : 0);
    return strip;
}

ProfileGameSheetDrag profileGameSheetDrag(double fraction, double contentY, double maxContentY, double dy,
                                          double windowHeight, double lowest, double highest) {
    const auto finite = [](double v) { return std::isfinite(v) ? v : 0.0; };
    const double low = finite(lowest), high = std::max(low, finite(highest));
    const double top = std::max(0.0, finite(maxContentY));
    ProfileGameSheetDrag next{clampTo(finite(fraction), low, high), clampTo(finite(contentY), 0, top)};
    const double h = finite(windowHeight);
    const double move = finite(dy);
    if (h <= 0 || move == 0) return next;
    if (move < 0) {
        const double grow = std::min(-move / h, high - next.fraction);
        next.fraction += grow;
        next.contentY = clampTo(next.contentY + (-move - grow * h), 0, top);
    } else {
        const double back = std::min(move, next.contentY);
        next.contentY -= back;
        next.fraction = clampTo(next.fraction - (move - back) / h, low, high);
    }
    return next;
}

QVariantMap activityItemVariant(const UserTournamentActivityItem& item) {
    QVariantList cards;
    for (const UserTournamentVotedCard& c : item.votedCards) {
        cards << QVariantMap{{QStringLiteral("roundNo"), c.roundNo},
                             {QStringLiteral("entryId"), c.entryId},
                             {QStringLiteral("title"), c.title},
                             {QStringLiteral("image"), c.image},
                             {QStringLiteral("result"), profileGameResultKind(c.result)},
                             {QStringLiteral("votesFor"), c.votesFor},
                             {QStringLiteral("votesAgainst"), c.votesAgainst}};
    }
    return {{QStringLiteral("tournamentId"), item.tournamentId},
            {QStringLiteral("title"), item.title},
            {QStringLiteral("worst"), item.mode == u"worst"},
            {QStringLiteral("statusLabel"), profileGameStatusLabel(item.status)},
            {QStringLiteral("modeLabel"), profileGameModeLabel(item, appLanguage())},
            {QStringLiteral("currentRound"), item.currentRound},
            {QStringLiteral("roundsTotal"), item.roundsTotal},
            {QStringLiteral("votesCount"), item.votesCount},
            {QStringLiteral("votesText"), profileGameCompactCount(item.votesCount)},
            {QStringLiteral("voteWord"), profileGameVoteWord(item.votesCount)},
            {QStringLiteral("cardsText"),
             translateTextWith(QStringLiteral("{count} карточек"),
                               {{QStringLiteral("count"), profileGameCompactCount(item.cardsCount)}})},
            {QStringLiteral("votedCards"), cards}};
}

}  // namespace quorvinel
