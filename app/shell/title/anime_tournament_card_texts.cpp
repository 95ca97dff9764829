#include "shell/title/anime_tournament_card_texts.h"

#include "core/net/site_url_normalisation.h"
#include "core/texts/translate.h"
#include "core/values/json_value_readers.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

using Keys = std::initializer_list<std::string_view>;

const Json& cardValue(const Json& map, Keys keys) { return firstNonNullValue(map, keys); }
QString cardText(const Json& map, Keys keys) { return readJsonString(cardValue(map, keys)); }
qint64 cardInteger(const Json& map, Keys keys) { return toIntOrZero(cardValue(map, keys)); }

// true, non-zero numbers and "1", "true", "yes", "on" in any case.
bool flag(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number_integer()) return value.get<qint64>() != 0 || value.get<quint64>() != 0;
    if (value.is_number_float()) return value.get<double>() != 0;
    const QString text = readJsonString(value).toLower();
    return text == u"1" || text == u"true" || text == u"yes" || text == u"on";
}

QString twoDigits(qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

// "голос", "голоса", "голосов" (and alike) by the Russian plural rule of `count`.
int pluralForm(qint64 count) {
    const qint64 lastDigit = count % 10;
    const qint64 lastTwo = count % 100;
    if (lastDigit == 1 && lastTwo != 11) return 0;
    if (lastDigit >= 2 && lastDigit <= 4 && (lastTwo < 12 || lastTwo > 14)) return 1;
    return 2;
}

QString languageCode(const QString& language) {
    const QString code = language.trimmed().toLower().section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0);
    // Old ISO codes some systems still report.
    if (code == u"iw") return QStringLiteral("he");
    if (code == u"in") return QStringLiteral("id");
    if (code == u"ji") return QStringLiteral("yi");
    return code;
}

bool isFinished(const TitleTournamentCard& card) { return card.status == QLatin1String("finished"); }

QString firstLetter(const QString& title) {
    const QString trimmed = title.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("?") : trimmed.left(1).toUpper();
}

}  // namespace

TitleTournamentOpponent TitleTournamentOpponent::fromJson(const Json& map) {
    TitleTournamentOpponent o;
    o.roundNo = cardInteger(map, {"round_no"});
    o.matchId = cardInteger(map, {"match_id"});
    o.opponentEntryId = cardInteger(map, {"opponent_entry_id"});
    if (const QString title = cardText(map, {"opponent_title"}); !title.isEmpty()) o.opponentTitle = title;
    o.opponentImage = cardText(map, {"opponent_image"});
    if (const QString result = cardText(map, {"result"}); !result.isEmpty()) o.result = result;
    o.isBye = flag(cardValue(map, {"is_bye"}));
    o.votesFor = cardInteger(map, {"votes_for"});
    o.votesAgainst = cardInteger(map, {"votes_against"});
    return o;
}

TitleTournamentEntryRef TitleTournamentEntryRef::fromJson(const Json& map) {
    TitleTournamentEntryRef r;
    r.id = cardInteger(map, {"id", "entry_id"});
    r.sourcePostId = cardInteger(map, {"source_post_id", "sourcePostId", "post_id"});
    r.title = cardText(map, {"title", "name"});
    r.image = cardText(map, {"image", "poster", "cover"});
    return r;
}

QString formatRoundCountdown(const TitleTournamentCard& card, qint64 nowSeconds) {
    if (card.roundEndsAt < 1) return QStringLiteral("—");
    qint64 reference = nowSeconds;
    if (reference < 1) reference = card.serverTime;
    if (reference < 1) reference = QDateTime::currentSecsSinceEpoch();
    const qint64 remaining = std::max<qint64>(0, card.roundEndsAt - reference);
    const qint64 days = remaining / 86400;
    const qint64 hours = (remaining % 86400) / 3600;
    const qint64 minutes = (remaining % 3600) / 60;
    const qint64 seconds = remaining % 60;
    if (days >= 1) {
        return translateTextWith(QStringLiteral("{days}д {hours}ч"),
                                 {{QStringLiteral("days"), days}, {QStringLiteral("hours"), hours}});
    }
    if (hours >= 1) {
        return translateTextWith(QStringLiteral("{hours}ч {minutes}м"),
                                 {{QStringLiteral("hours"), hours}, {QStringLiteral("minutes"), twoDigits(minutes)}});
    }
    return twoDigits(minutes) + QLatin1Char(':') + twoDigits(seconds);
}

QString abbreviateCount(qint64 count) {
    const auto shortened = [count](qint64 unit, const char* suffix) {
        // One decimal below ten units, none from there; the point is always ".".
        return QString::number(double(count) / double(unit), 'f', count < 10 * unit ? 1 : 0) + QString::fromUtf8(suffix);
    };
    if (count >= 1000000) return shortened(1000000, "м");
    if (count >= 1000) return shortened(1000, "к");
    return QString::number(std::max<qint64>(0, count));
}

QString formatVoteCount(const TitleTournamentCard& card) {
    const qint64 count = std::max({card.votersCount, card.votesFor, qint64(0)});
    static const QString forms[] = {QStringLiteral("{count} голос"), QStringLiteral("{count} голоса"),
                                    QStringLiteral("{count} голосов")};
    return translateTextWith(forms[pluralForm(count)], {{QStringLiteral("count"), abbreviateCount(count)}});
}

QString formatWinCount(qint64 count) {
    static const QString forms[] = {QStringLiteral("{count} победа"), QStringLiteral("{count} победы"),
                                    QStringLiteral("{count} побед")};
    const qint64 shown = std::max<qint64>(0, count);
    return translateTextWith(forms[pluralForm(shown)], {{QStringLiteral("count"), shown}});
}

QString formatRoundLabel(const TitleTournamentCard& card) {
    QString text = card.currentRound < 1 ? QStringLiteral("Раунд") : QStringLiteral("Раунд %1").arg(card.currentRound);
    if (card.roundsTotal >= 1) text += QStringLiteral(" из %1").arg(card.roundsTotal);
    return text;
}

QString formatModeLabel(const TitleTournamentCard& card, const QString& language) {
    const QString code = languageCode(language);
    const bool uk = code == u"uk";
    const bool en = code == u"en";
    if (card.mode == QLatin1String("worst")) {
        return uk ? QStringLiteral("Найгірше") : en ? QStringLiteral("Worst") : QStringLiteral("Худшее");
    }
    if (card.mode == QLatin1String("custom")) {
        const QString own = (uk ? card.modeLabelUk : en ? card.modeLabelEn : card.modeLabelRu).trimmed();
        if (!own.isEmpty()) return own;
        for (const QString& label : {card.modeLabelRu, card.modeLabelUk, card.modeLabelEn, card.modeLabel})
            if (!label.trimmed().isEmpty()) return label.trimmed();
        return uk ? QStringLiteral("Користувацький") : en ? QStringLiteral("Custom") : QStringLiteral("Пользовательский");
    }
    return uk ? QStringLiteral("Найкраще") : en ? QStringLiteral("Best") : QStringLiteral("Лучшее");
}

QString opponentLabel(const TitleTournamentOpponent& opponent) {
    const QString title = opponent.opponentTitle.trimmed();
    if (!title.isEmpty() && (title != QLatin1String("BYE") || opponent.isBye)) return title;
    if (opponent.opponentEntryId < 1) return translateText(QStringLiteral("Удалённый участник"));
    return translateTextWith(QStringLiteral("Участник #{id}"), {{QStringLiteral("id"), opponent.opponentEntryId}});
}

QList<AnimeTournamentPosterItem> participantPreviews(const TitleTournamentCard& card) {
    QList<AnimeTournamentPosterItem> items;
    QSet<QString> seen;
    const auto add = [&](qint64 id, qint64 postId, const QString& title, const QString& image, bool current) {
        const QString key = id >= 1       ? QStringLiteral("id:%1").arg(id)
                            : postId >= 1 ? QStringLiteral("post:%1").arg(postId)
                                          : QStringLiteral("title:") + title.trimmed().toLower();
        if (seen.contains(key)) return;
        seen.insert(key);
        items.append({id, title.trimmed(), image, current, 0});
    };
    add(card.entryId, card.sourcePostId, card.entryTitle, card.entryImage, true);
    for (const Json& map : card.previewEntries) {
        const TitleTournamentEntryRef ref = TitleTournamentEntryRef::fromJson(map);
        add(ref.id, ref.sourcePostId, ref.title, ref.image, ref.id >= 1 && ref.id == card.entryId);
    }
    return items;
}

QList<TitleTournamentOpponent> uniqueWinOpponents(const TitleTournamentCard& card) {
    QList<TitleTournamentOpponent> wins;
    QSet<QString> seen;
    for (const Json& map : card.defeatedOpponents) {
        const TitleTournamentOpponent o = TitleTournamentOpponent::fromJson(map);
        if (o.result != QLatin1String("win") || o.isBye || o.opponentEntryId <= 0) continue;
        const QString key = o.matchId >= 1 ? QStringLiteral("match:%1").arg(o.matchId)
                                           : QStringLiteral("round:%1:entry:%2").arg(o.roundNo).arg(o.opponentEntryId);
        if (seen.contains(key)) continue;
        seen.insert(key);
        wins.append(o);
    }
    std::stable_sort(wins.begin(), wins.end(), [](const auto& a, const auto& b) {
        return a.roundNo != b.roundNo ? a.roundNo < b.roundNo : a.matchId < b.matchId;
    });
    return wins;
}

QList<AnimeTournamentPosterItem> uniqueWins(const TitleTournamentCard& card) {
    QList<AnimeTournamentPosterItem> items;
    for (const TitleTournamentOpponent& o : uniqueWinOpponents(card))
        items.append({o.opponentEntryId, opponentLabel(o), o.opponentImage, false, o.roundNo});
    return items;
}

qint64 posterStripCount(const TitleTournamentCard& card) {
    if (isFinished(card)) return std::max<qint64>(card.defeatedCount, uniqueWinOpponents(card).size());
    return std::max<qint64>(card.entriesCount, participantPreviews(card).size());
}

PosterRowLayout posterRowLayout(int itemCount, qint64 count, double availableWidth, bool finished) {
    PosterRowLayout out;
    const int slotCount = std::clamp(finished ? 3 : 12, 1, 12);
    const double width = std::min(std::max(0.0, availableWidth), (slotCount + 1) * kPosterTileWidth + slotCount * kPosterTileGap);
    const int fit = std::clamp(int(std::floor((width + kPosterTileGap) / (kPosterTileWidth + kPosterTileGap))), 1, slotCount + 1);
    out.shown = std::min({std::max(0, itemCount), slotCount, fit});
    out.hidden = int(std::max<qint64>(0, count - out.shown));
    out.more = out.hidden >= 1 && out.shown < fit;
    if (out.hidden >= 1 && fit > 1 && out.shown >= fit) {
        out.shown = fit - 1;
        out.hidden = int(std::max<qint64>(0, count - out.shown));
        out.more = true;
    }
    const int tiles = out.shown + (out.more ? 1 : 0);
    const double content = tiles * kPosterTileWidth + std::max(0, tiles - 1) * kPosterTileGap;
    out.width = std::min(content, width);
    // Narrower than one tile: the tile shrinks to the row rather than spill.
    if (tiles > 0) out.tileWidth = (out.width - (tiles - 1) * kPosterTileGap) / tiles;
    return out;
}

QString defeatedRowKey(const TitleTournamentOpponent& opponent) {
    if (opponent.matchId >= 1) return QStringLiteral("match-%1").arg(opponent.matchId);
    return QStringLiteral("round-%1-entry-%2").arg(opponent.roundNo).arg(opponent.opponentEntryId);
}

QString defeatedVoteLine(const TitleTournamentOpponent& opponent) {
    const qint64 total = opponent.votesFor + opponent.votesAgainst;
    if (total < 1) return translateText(QStringLiteral("Без голосов"));
    const double share = double(opponent.votesFor) * 100.0 / double(total);
    return QStringLiteral("%1 : %2 • %3%").arg(opponent.votesFor).arg(opponent.votesAgainst).arg(share, 0, 'f', 1);
}

QVariantMap tournamentCardViewOf(const TitleTournamentCard& card, qint64 nowSeconds) {
    const bool finished = isFinished(card);
    const bool paused = card.status == QLatin1String("paused");
    const bool active = !finished && !paused;
    const QString id = QString::number(card.tournamentId);

    QVariantMap dial{{QStringLiteral("pill"), translateText(finished ? QStringLiteral("ИТОГ") : paused ? QStringLiteral("ПАУЗА") : QStringLiteral("LIVE"))},
                     {QStringLiteral("icon"), finished ? QStringLiteral("verified") : paused ? QStringLiteral("pause") : QStringLiteral("sensors")},
                     {QStringLiteral("caption"), translateText(finished ? QStringLiteral("ГОЛОСОВ") : paused ? QStringLiteral("ГОЛОСОВАНИЕ") : QStringLiteral("ДО КОНЦА"))},
                     {QStringLiteral("value"), finished ? QString::number(std::max<qint64>(0, card.votesFor))
                                               : paused  ? QStringLiteral("—")
                                                         : formatRoundCountdown(card, nowSeconds)},
                     {QStringLiteral("accent"), finished ? QStringLiteral("finished") : paused ? QStringLiteral("paused") : QStringLiteral("live")}};

    QVariantList chips;
    if (!finished) chips << formatVoteCount(card);
    chips << formatModeLabel(card, appLanguage());
    QString round = formatRoundLabel(card);
    if (const qsizetype at = round.indexOf(QStringLiteral(" из ")); at >= 0) round.replace(at, 4, QStringLiteral("/"));
    chips << round;
    const QString entryTitle = card.entryTitle.trimmed();
    QVariantMap summary{
        {QStringLiteral("title"), card.tournamentTitle},
        {QStringLiteral("entryLine"),
         entryTitle.isEmpty() ? QString()
                              : translateTextWith(finished ? QStringLiteral("Результат: {title}") : QStringLiteral("Участник: {title}"),
                                                  {{QStringLiteral("title"), entryTitle}})},
        {QStringLiteral("entryIcon"), finished ? QStringLiteral("verified") : QStringLiteral("bolt")},
        {QStringLiteral("chips"), chips}};

    const QList<TitleTournamentOpponent> wins = finished ? uniqueWinOpponents(card) : QList<TitleTournamentOpponent>();
    const QList<AnimeTournamentPosterItem> items = finished ? uniqueWins(card) : participantPreviews(card);
    QVariantList tiles;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const AnimeTournamentPosterItem& item = items[i];
        tiles << QVariantMap{
            {QStringLiteral("key"), QStringLiteral("anime-tournament-preview-%1-%2-%3").arg(id).arg(item.id).arg(i)},
            {QStringLiteral("image"), item.image.trimmed().isEmpty() ? QString() : normalizeMediaUrl(item.image)},
            {QStringLiteral("letter"), firstLetter(item.title)},
            {QStringLiteral("title"), item.title.isEmpty() ? translateText(QStringLiteral("Участник")) : item.title},
            {QStringLiteral("hint"), item.title.isEmpty() ? translateText(QStringLiteral("Участник турнира")) : item.title},
            {QStringLiteral("current"), item.current},
            {QStringLiteral("badge"), item.current       ? translateText(QStringLiteral("ТЕКУЩИЙ"))
                                      : item.round > 0 ? QStringLiteral("R%1").arg(item.round)
                                                       : QString()}};
    }
    const qint64 count = finished ? std::max<qint64>(card.defeatedCount, wins.size())
                                  : std::max<qint64>(card.entriesCount, items.size());
    QVariantMap strip{{QStringLiteral("header"), translateText(finished ? QStringLiteral("Побеждённые соперники")
                                                                        : QStringLiteral("Участники турнира"))},
                      {QStringLiteral("count"), double(count)},
                      {QStringLiteral("placeholder"), finished && wins.isEmpty()},
                      {QStringLiteral("placeholderText"), translateText(QStringLiteral("История побед появится после пересчёта турнира"))},
                      {QStringLiteral("items"), tiles},
                      {QStringLiteral("finished"), finished},
                      // Only a finished card's "+N" opens the full list.
                      {QStringLiteral("moreOpensSheet"), finished && !wins.isEmpty()}};

    QVariantList rows;
    for (const TitleTournamentOpponent& o : wins) {
        const QString label = opponentLabel(o);
        rows << QVariantMap{
            {QStringLiteral("key"), QStringLiteral("anime-tournament-defeated-item-%1-%2").arg(id, defeatedRowKey(o))},
            {QStringLiteral("image"), o.opponentImage.trimmed().isEmpty() ? QString() : normalizeMediaUrl(o.opponentImage)},
            {QStringLiteral("letter"), firstLetter(label)},
            {QStringLiteral("label"), label},
            {QStringLiteral("round"), o.roundNo < 1 ? translateText(QStringLiteral("Победа"))
                                                    : translateTextWith(QStringLiteral("Раунд {number}"), {{QStringLiteral("number"), o.roundNo}})},
            {QStringLiteral("votes"), defeatedVoteLine(o)}};
    }
    QVariantMap sheet{{QStringLiteral("title"), translateText(QStringLiteral("Все побеждённые соперники"))},
                      {QStringLiteral("subtitle"), card.tournamentTitle + QStringLiteral(" • ") + formatWinCount(wins.size())},
                      {QStringLiteral("rows"), rows}};

    QString voteLabel;
    QString voteIcon;
    if (active) {
        voteLabel = translateText(QStringLiteral("Голос!"));
        voteIcon = QStringLiteral("auto_awesome");
    } else if (paused) {
        voteLabel = translateText(QStringLiteral("Голосование на паузе"));
        voteIcon = QStringLiteral("pause");
    } else {
        voteLabel = card.place >= 1 ? translateTextWith(QStringLiteral("{position} место"), {{QStringLiteral("position"), card.place}})
                                    : translateText(QStringLiteral("Турнир завершён"));
        voteIcon = QStringLiteral("military_tech");
    }
    QVariantMap actions{{QStringLiteral("openLabel"), translateText(finished ? QStringLiteral("Смотреть итоги") : QStringLiteral("Открыть турнир"))},
                        {QStringLiteral("openIcon"), finished ? QStringLiteral("visibility") : QStringLiteral("arrow_forward")},
                        {QStringLiteral("voteLabel"), voteLabel},
                        {QStringLiteral("voteIcon"), voteIcon},
                        {QStringLiteral("voteEnabled"), active}};

    return {{QStringLiteral("id"), id},
            {QStringLiteral("status"), finished ? QStringLiteral("finished") : paused ? QStringLiteral("paused") : QStringLiteral("active")},
            {QStringLiteral("dial"), dial},
            {QStringLiteral("summary"), summary},
            {QStringLiteral("strip"), strip},
            {QStringLiteral("sheet"), sheet},
            {QStringLiteral("actions"), actions}};
}

}  // namespace quorvinel
