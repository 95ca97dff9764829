#include "shell/title/tournament_card_rules_qml.h"

#include "core/titles/anime_records.h"
#include "shell/title/anime_tournament_card_texts.h"
#include "shell/title/tournament_rank_frames.h"

#include <QJSValue>

#include <algorithm>

namespace quorvinel {
namespace {

QVariantList listOf(const QVariant& value) {
    if (value.canConvert<QJSValue>()) return value.value<QJSValue>().toVariant().toList();
    return value.toList();
}

RankFrameCharacter characterOf(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<AnimeCharacter>()) {
        const auto character = value.value<AnimeCharacter>();
        return {character.name, character.imageUrl.value_or(QString())};
    }
    const QVariantMap map = value.canConvert<QJSValue>() ? value.value<QJSValue>().toVariant().toMap() : value.toMap();
    const QVariant image = map.value(QStringLiteral("imageUrl"), map.value(QStringLiteral("image")));
    return {map.value(QStringLiteral("name")).toString(), image.isNull() ? QString() : image.toString()};
}

CharacterTournamentHonour honourOf(const QVariant& value) {
    const QVariantMap map = value.toMap();
    CharacterTournamentHonour honour;
    honour.tournamentId = map.value(QStringLiteral("tournamentId")).toLongLong();
    honour.entityKey = map.value(QStringLiteral("entityKey")).toString();
    honour.characterName = map.value(QStringLiteral("name")).toString();
    honour.characterImage = map.value(QStringLiteral("image")).toString();
    honour.place = map.value(QStringLiteral("place")).toLongLong();
    honour.votesFor = map.value(QStringLiteral("votes")).toLongLong();
    honour.finishedAt = map.value(QStringLiteral("finishedAt")).toLongLong();
    return honour;
}

}  // namespace

QVariantMap TournamentCardRules::posterRowLayout(int itemCount, double count, double availableWidth, bool finished) const {
    const PosterRowLayout row = quorvinel::posterRowLayout(itemCount, qint64(count), availableWidth, finished);
    return {{QStringLiteral("shown"), row.shown},
            {QStringLiteral("hidden"), row.hidden},
            {QStringLiteral("more"), row.more},
            {QStringLiteral("width"), row.width},
            {QStringLiteral("tileWidth"), row.tileWidth}};
}

int TournamentCardRules::rankPlace(const QVariant& character, const QVariant& honours, const QVariant& characters) const {
    QList<CharacterTournamentHonour> records;
    for (const QVariant& honour : listOf(honours)) records.append(honourOf(honour));
    QList<RankFrameCharacter> others;
    for (const QVariant& other : listOf(characters)) others.append(characterOf(other));
    return int(tournamentRankPlaceOf(characterOf(character), records, others).value_or(0));
}

QString TournamentCardRules::rankFrameAsset(int place) const { return tournamentRankFrameAsset(place); }

double TournamentCardRules::clampInset(double inset) const { return std::clamp(inset, 0.0, kRankFrameMaxInset); }

}  // namespace quorvinel

#include "moc_tournament_card_rules_qml.cpp"
