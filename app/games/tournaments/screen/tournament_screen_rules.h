#pragma once

// Small decisions of the tournaments screen, apart so they can be checked
// on their own.

#include "games/tournaments/tournament_records.h"

#include <QList>
#include <QString>

#include <exception>
#include <optional>

namespace quorvinel {

// A failure of the connection kind (time-outs, server and transport
// faults): by fragments of its text, trimmed and in lower case.
bool isTransientTournamentError(const QString& errorText);
bool isTransientTournamentError(std::exception_ptr error);
// The text the screen shows: the first "Exception: " removed.
QString tournamentErrorMessage(std::exception_ptr error);

// Whether re-read details show the round closed: the same tournament, a
// known earlier round, and now a later round or a newly finished tournament.
bool roundWasAdvanced(qint64 roundBefore, const QString& statusBefore, const TournamentDetails& reloaded,
                      qint64 tournamentId);

// Administrators and editors (user groups 1 and 2) of a signed-in account.
bool isTournamentAdmin(std::optional<qint64> userGroupId, bool signedIn);

// The date a list orders by: the finish time of a finished tournament, else
// the first of update, start and creation time above 0.
qint64 tournamentRecencyKey(const Tournament& tournament);
// The most recent tournament of a list (equal dates: the larger id); none
// for an empty list.
std::optional<Tournament> newestTournament(const QList<Tournament>& tournaments);

// The round the detail panel shows: the reply's selected round, else the
// round asked for, else the current one.
qint64 tournamentDisplayedRound(const TournamentDetails& details, std::optional<qint64> selectedRound);

bool isTournamentActiveOrPaused(const Tournament& tournament);

}  // namespace quorvinel
