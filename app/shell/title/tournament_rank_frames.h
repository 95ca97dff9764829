#pragma once

// The frame a character's best tournament place draws round its avatar:
// which honour belongs to which character (by name, and by picture where
// names are ambiguous), and which frame picture a place wears.

#include "shell/title/character_honours.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace quorvinel {

// A character as the frame matches it: its name and picture address.
struct RankFrameCharacter {
    QString name;
    QString image;
    bool operator==(const RankFrameCharacter&) const = default;
};

// At most two keys: the words in their order and sorted, after folding
// case, "ё" and the Ukrainian letters and every separator into one space.
QSet<QString> tournamentNameKeys(const QString& text);
// Host and path of a picture address, lower-case with single slashes;
// scheme, port, query and fragment dropped.
QString tournamentImageKey(const QString& url);
// The key's last path piece; "" when it is shorter than 6 characters.
QString tournamentImageTail(const QString& url);
// Negative when `a` is the better honour: lower place, newer, more votes, lower tournament id.
int compareCharacterHonours(const CharacterTournamentHonour& a, const CharacterTournamentHonour& b);
// The character's honour among `honours`, or none when nothing or more than
// one character could be meant. `others` are all characters shown with it
// (it may be among them).
std::optional<CharacterTournamentHonour> matchTournamentEntryByName(const RankFrameCharacter& character,
                                                                    const QList<CharacterTournamentHonour>& honours,
                                                                    const QList<RankFrameCharacter>& others);
std::optional<qint64> tournamentRankPlaceOf(const RankFrameCharacter& character,
                                            const QList<CharacterTournamentHonour>& honours,
                                            const QList<RankFrameCharacter>& others);
// "qrc:/assets/tournament_rank_frames/…" for places 1 … 30, else "".
QString tournamentRankFrameAsset(qint64 place);
inline constexpr double kRankFrameMaxInset = 12;

}  // namespace quorvinel
