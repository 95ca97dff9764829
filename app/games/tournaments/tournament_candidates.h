#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <initializer_list>
#include <string_view>

namespace quorvinel {

// Texts from a value (lists and object values read through, at most 16
// levels deep), split at ";", "|", line breaks and "•", tags and runs of
// white space cleaned; each kept once, ignoring letter case, first spelling
// first.
QList<QString> readDistinctTextList(const Json& value);
// Whole numbers above 0 from a value: lists read through, objects by
// `objectKeys` (or, without them, each entry's value, else its key), texts
// by every run of digits; each kept once, in order. At most 16 levels deep.
QList<qint64> readPositiveIntList(const Json& value, std::initializer_list<std::string_view> objectKeys);

// An anime page a candidate comes from.
struct TournamentSourcePost {
    qint64 postId = 0;
    QString title;
    qint64 year = 0;

    static TournamentSourcePost fromJson(const Json& map);
    bool operator==(const TournamentSourcePost&) const = default;
};

// A requested name that matched several candidates.
struct TournamentEntityKeyMatch {
    QString name;

    static TournamentEntityKeyMatch fromJson(const Json& map);
    bool operator==(const TournamentEntityKeyMatch&) const = default;
};

// One character that may take part in a tournament.
struct TournamentCandidate {
    QString entityKey;
    QString title;
    QString image;
    QString subtitle;
    QList<qint64> sourcePostIds;  // the primary id first unless listed already
    QList<QString> sourceTitles;
    QList<TournamentSourcePost> sourcePosts;
    QList<qint64> years;  // newest first
    qint64 homonymCount = 1;

    static TournamentCandidate fromJson(const Json& map);
    bool operator==(const TournamentCandidate&) const = default;
};

// One page of candidates with its paging and name matching.
struct TournamentCandidatesPage {
    QList<TournamentCandidate> candidates;
    qint64 total = 0;
    qint64 maxSelected = 512;
    bool hasMore = false;
    qint64 nextOffset = 0;
    QList<QString> requestedNames;
    QList<QString> matchedNames;
    QList<QString> unmatchedNames;
    QList<QString> matchedEntityKeys;
    QList<TournamentEntityKeyMatch> ambiguousNames;

    static TournamentCandidatesPage fromJson(const Json& reply);
    bool operator==(const TournamentCandidatesPage&) const = default;
};

}  // namespace quorvinel
