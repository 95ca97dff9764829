#include "shell/title/character_honours.h"

#include "core/messages/message_plain_text.h"
#include "core/values/json_value_readers.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace quorvinel {

namespace {

QString spacedLower(const QString& text) {
    static const QRegularExpression runs(QStringLiteral("\\s+"));
    return text.trimmed().toLower().replace(runs, QStringLiteral(" "));
}

QString plainName(const QString& name) { return stripHtmlToText(name).trimmed(); }

}  // namespace

CharacterTournamentHonour CharacterTournamentHonour::fromJson(const Json& m) {
    CharacterTournamentHonour h;
    h.tournamentId = toIntOrZero(firstNonNullValue(m, {"tournament_id", "tournamentId"}));
    h.tournamentTitle = readJsonString(firstNonNullValue(m, {"tournament_title", "tournamentTitle"}));
    h.entryId = toIntOrZero(firstNonNullValue(m, {"entry_id", "entryId"}));
    h.entityKey = readJsonString(firstNonNullValue(m, {"entity_key", "entityKey", "character_key", "person_key"}));
    h.characterName = readJsonString(
        firstNonNullValue(m, {"character_name", "characterName", "entry_title", "entryTitle", "title", "name"}));
    h.characterImage = readJsonString(
        firstNonNullValue(m, {"character_image", "characterImage", "entry_image", "entryImage", "image", "poster"}));
    h.place = toIntOrZero(firstNonNullValue(m, {"rank_pos", "rankPos", "place", "rank"}));
    h.votesFor = toIntOrZero(firstNonNullValue(m, {"votes_for", "votesFor", "total_votes_for", "votes", "total_votes"}));
    h.participants = toIntOrZero(firstNonNullValue(
        m, {"participants_count", "participant_count", "participantsCount", "participantCount", "entries_count",
            "entriesCount", "candidates_count", "candidatesCount", "total_participants", "totalParticipants"}));
    h.finishedAt = toIntOrZero(firstNonNullValue(m, {"finished_at", "finishedAt"}));
    return h;
}

QVariantMap CharacterTournamentHonour::toVariant() const {
    return {{QStringLiteral("tournamentId"), double(tournamentId)},
            {QStringLiteral("tournamentTitle"), plainName(tournamentTitle)},
            {QStringLiteral("entryId"), double(entryId)},
            {QStringLiteral("entityKey"), entityKey},
            {QStringLiteral("name"), plainName(characterName)},
            {QStringLiteral("image"), characterImage},
            {QStringLiteral("place"), double(place)},
            {QStringLiteral("votes"), double(std::max<qint64>(0, votesFor))},
            {QStringLiteral("participants"), double(std::max<qint64>(0, participants))},
            {QStringLiteral("finishedAt"), double(finishedAt)},
            {QStringLiteral("votesText"), votesPhrase(votesFor)},
            {QStringLiteral("color"), honourPlaceColor(place)},
            {QStringLiteral("openable"), tournamentId >= 1}};
}

QString honourDedupKey(const CharacterTournamentHonour& h) {
    const QString base =
        h.tournamentId >= 1 ? QString::number(h.tournamentId) : h.tournamentTitle.trimmed().toLower();
    const QString entity = h.entityKey.trimmed().toLower();
    if (!entity.isEmpty()) return base + QStringLiteral("|entity:") + entity;
    if (h.entryId > 0) return base + QStringLiteral("|entry:") + QString::number(h.entryId);
    return base + QStringLiteral("|name:") + spacedLower(h.characterName);
}

QList<CharacterTournamentHonour> characterHonoursForDisplay(const QList<CharacterTournamentHonour>& honours) {
    QList<CharacterTournamentHonour> kept;
    for (const CharacterTournamentHonour& h : honours) {
        if (h.place >= 1 && h.place <= 30 && !plainName(h.characterName).isEmpty()) kept << h;
    }
    std::stable_sort(kept.begin(), kept.end(), [](const CharacterTournamentHonour& a, const CharacterTournamentHonour& b) {
        if (a.place != b.place) return a.place < b.place;
        if (a.finishedAt != b.finishedAt) return a.finishedAt > b.finishedAt;
        if (a.votesFor != b.votesFor) return a.votesFor > b.votesFor;
        const int titles = QString::compare(a.tournamentTitle.toLower(), b.tournamentTitle.toLower());
        if (titles != 0) return titles < 0;
        return QString::compare(a.characterName.toLower(), b.characterName.toLower()) < 0;
    });
    QList<CharacterTournamentHonour> out;
    QSet<QString> seen;
    for (const CharacterTournamentHonour& h : kept) {
        const QString key = honourDedupKey(h);
        if (seen.contains(key)) continue;
        seen.insert(key);
        out << h;
    }
    return out;
}

QString votesPhrase(qint64 votes) {
    const qint64 n = std::max<qint64>(0, votes);
    const qint64 hundreds = n % 100;
    const qint64 tens = n % 10;
    QString word = QStringLiteral("голосов");
    if (hundreds < 11 || hundreds > 14) {
        if (tens == 1) word = QStringLiteral("голос");
        else if (tens >= 2 && tens <= 4) word = QStringLiteral("голоса");
    }
    return QString::number(n) + u' ' + word;
}

int honoursGridColumns(double width, bool compact, double textScale, bool severalColumns, int honourCount) {
    const double s = std::clamp(std::isfinite(textScale) ? textScale : 1.0, 1.0, 1.8);
    const double gap = compact ? 7 : 9;
    int columns = 1;
    if (severalColumns && std::isfinite(width) && width > 0) {
        const double base = compact ? 290 : 320;
        columns = int(std::clamp(std::floor((width + gap) / (base + (s - 1) * 42 + gap)), 1.0, 4.0));
    }
    return std::max(1, std::min(columns, honourCount));
}

QColor honourPlaceColor(qint64 place) {
    switch (place) {
    case 1: return QColor(0xF4, 0xC4, 0x4E);
    case 2: return QColor(0xB8, 0xC6, 0xD8);
    case 3: return QColor(0xD2, 0x8A, 0x56);
    default: return QColor(0x4A, 0x90, 0xFF);
    }
}

}  // namespace quorvinel
