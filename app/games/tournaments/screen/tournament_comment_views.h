#pragma once

// What the discussion of an open tournament shows: one comment row, the
// scope selector's options, the panel with its threads and the composer's
// texts, derived from the details and the thread state. QML reads them as
// maps through the screen state.

#include "tournament_comment_threads.h"

#include "games/tournaments/tournament_records.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace quorvinel {

// Local "dd.MM.yyyy HH:mm"; empty for 0 or less.
QString formatTournamentCommentDate(qint64 createdAt);
// "Все" below round 1, else "R" and the round.
QString tournamentCommentRoundLabel(const TournamentComment& comment);

// One row: {id, name, nameColor, groupLabel, xp ("" for none), date,
// replyTo ("" for none), text, signature ("" for none), avatarUrl,
// avatarPath, framePath, isAdmin, roundLabel}.
QVariantMap tournamentCommentRowVariant(const TournamentComment& comment);

struct TournamentCommentScopeOptions {
    QStringList keys;    // "all" when allowed, then "round:N" in the given order
    QStringList labels;  // "Все", "R1", ...
    QString selected;    // empty when no key is offered
};
TournamentCommentScopeOptions tournamentCommentScopeOptions(const QString& selectedKey,
                                                            const QList<TournamentRound>& rounds, bool allowAll);

struct TournamentCommentsPanelInputs {
    const TournamentDetails* details = nullptr;
    const TournamentCommentThreads* threads = nullptr;
    bool signedIn = false;
    bool isLoading = false;
    bool isBusy = false;
    bool loadingMoreComments = false;
};
// The panel: {scopeKey, allScope, subtitle, scope {keys, labels, selected,
// enabled}, composerOffered, closedText, composer {...}, threadsSupported,
// threads [...], emptyText, hasMore, loadingMore, loadMoreEnabled}.
QVariantMap tournamentCommentsPanelVariant(const TournamentCommentsPanelInputs& in);

// The composer lays out in one line below 520 px.
inline bool tournamentComposerCompact(double width) { return !(width >= 520); }

// The text cut to `limit` Unicode code points (a pair is never split).
QString limitToCodePoints(const QString& text, qsizetype limit);

}  // namespace quorvinel
