#pragma once

// The tournament places a title's characters won: the record read from the
// title's tournament reply, the one filter every view shows them through
// (places 1 … 30 with a name, sorted, one per tournament and character), the
// votes text and the grid's columns.

#include "core/json.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace quorvinel {

struct CharacterTournamentHonour {
    qint64 tournamentId = 0;
    QString tournamentTitle;
    qint64 entryId = 0;
    QString entityKey;
    QString characterName;
    QString characterImage;
    qint64 place = 0;
    qint64 votesFor = 0;
    qint64 participants = 0;
    qint64 finishedAt = 0;  // unix seconds

    static CharacterTournamentHonour fromJson(const Json& map);
    QVariantMap toVariant() const;
    bool operator==(const CharacterTournamentHonour&) const = default;
};

// One key per tournament and character: the tournament (id, else its title)
// with the entity key, else the entry id, else the name.
QString honourDedupKey(const CharacterTournamentHonour& honour);
// Places 1 … 30 whose name, as plain text, is not blank; by place, newest
// finish, most votes, tournament title, name; the first of every key.
QList<CharacterTournamentHonour> characterHonoursForDisplay(const QList<CharacterTournamentHonour>& honours);

// "1 голос", "3 голоса", "5 голосов"; a negative count is 0.
QString votesPhrase(qint64 votes);
// The grid's columns at width `width`, within 1 … 4 and never more than the honours.
int honoursGridColumns(double width, bool compact, double textScale, bool severalColumns, int honourCount);
// Gold, silver, bronze, else the accent blue.
QColor honourPlaceColor(qint64 place);

}  // namespace quorvinel
