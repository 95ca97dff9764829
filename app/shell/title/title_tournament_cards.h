#pragma once

// The tournaments a title takes or took part in, and the places its
// characters won: one reply ("getAnimePostTournamentCards") read with every
// key name the server has used.

#include "core/async/task.h"
#include "core/json.h"
#include "shell/title/character_honours.h"

#include <QList>
#include <QString>
#include <QVariantMap>

namespace quorvinel {

struct TitleTournamentCard {
    qint64 tournamentId = 0;
    qint64 entryId = 0;
    qint64 sourcePostId = 0;
    QString tournamentTitle;
    QString entryTitle;
    QString entryImage;
    QString status;
    QString mode;
    QString modeLabel;
    QString modeLabelRu;
    QString modeLabelUk;
    QString modeLabelEn;
    qint64 currentRound = 0;
    qint64 roundsTotal = 0;
    qint64 roundEndsAt = 0;  // unix seconds
    qint64 place = 0;
    qint64 defeatedCount = 0;
    // The opponents beaten and the preview entries stay the reply's maps: the
    // tournaments screen (a higher area) reads them with its own records.
    QList<Json> defeatedOpponents;
    qint64 votesFor = 0;
    qint64 votersCount = 0;
    qint64 serverTime = 0;
    qint64 entriesCount = 0;
    QList<Json> previewEntries;

    static TitleTournamentCard fromJson(const Json& map);
    // "active" or "paused": the tournament still runs.
    bool isRunning() const;
    QVariantMap toVariant() const;
    bool operator==(const TitleTournamentCard&) const = default;
};

struct TitleTournamentCards {
    QList<TitleTournamentCard> cards;
    QList<CharacterTournamentHonour> honours;  // already through characterHonoursForDisplay
    qint64 serverTime = 0;

    bool operator==(const TitleTournamentCards&) const = default;
};

// The payload's cards, honours (filtered, sorted, one per key) and server time.
TitleTournamentCards parseTitleTournamentCards(const Json& payload);
// Nothing is sent for ids below 1 (the empty record). Only "success" counts;
// otherwise fails with the reply's "message", else the fallback text.
Task<TitleTournamentCards> fetchAnimeTournamentCards(qint64 postId);

}  // namespace quorvinel
