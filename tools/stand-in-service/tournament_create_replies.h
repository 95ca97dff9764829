#pragma once

#include "fixture_replies.h"

#include <QSet>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace standin {

// Tournament creation in the stand-in, kept for a run.
// "getAnimeTournamentCandidates" pages (offset, page_size) over the
// characters of the demo catalogue's titles, three a title, two namesakes
// "Рэй" and the new season of six titles in the current year (2026 at the
// least, so an untouched creation form finds its participants), with "search" (name or title) and "character_names"
// (matched, unmatched and ambiguous names), keeping the characters whose
// title passes the form's filters: "years" (or "year_from"/"year_to"; names
// asked with "character_names_all_years" skip them), "category_ids" (any),
// "exclude_category_ids" (none) and "genre_filter" (in the title's xfields
// or name). "createAnimeTournament" (user groups 1 and 2 only) takes its
// participants through the same filters and opens an active tournament at
// round 1, 9010 first;
// "getAnimeTournament" answers it and "getAnimeTournaments" lists it first
// among active ones, beside a saved character vote format and any new one a
// creation named. The switch "ok" answers a creation with status "ok";
// other switches leave the methods to the service's own handling.
class TournamentCreateStandIn {
public:
    explicit TournamentCreateStandIn(const FixtureReplies& fixtures);

    std::optional<Json> replyFor(const Json& request, const QSet<QString>& switches);
    // A "getAnimeTournaments" reply with the tournaments made in this run
    // first (those a status or type filter keeps) and the saved formats.
    Json listWithCreated(const Json& request, Json reply) const;

    // The catalogue of characters, in its order.
    const std::vector<Json>& characters() const { return characters_; }

private:
    struct TitleFilter {
        explicit TitleFilter(const Json& request);
        bool keeps(const Json& title, bool anyYear) const;
        QSet<long long> years{};
        long long yearFrom = 0;
        long long yearTo = 0;
        QSet<long long> included{};
        QSet<long long> excluded{};
        QString genre{};
    };
    bool keepsCharacter(const Json& character, const TitleFilter& filter, bool anyYear) const;
    Json candidates(const Json& request) const;
    Json create(const Json& request);
    Json detailsOf(long long id) const;

    const FixtureReplies& fixtures_;
    std::vector<Json> characters_;
    std::vector<Json> titles_;
    std::map<long long, Json> created_;
    std::vector<Json> newFormats_;
    long long nextId_ = 9010;
};

}  // namespace standin
