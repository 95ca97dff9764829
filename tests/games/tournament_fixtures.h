#pragma once

// The stand-in service's tournament fixtures as the view tests read them:
// one method's file, and one tournament's details with the pictures left out
// (the tests have no network).

#include "games/tournaments/tournament_records.h"

#include <gtest/gtest.h>

#include <QFile>

namespace quorvinel::test {

inline Json tournamentFixture(const char* method) {
    QFile file(QStringLiteral(QUORVINEL_STAND_IN_FIXTURES "/") + QString::fromUtf8(method) + QStringLiteral(".json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << method;
    return Json::parse(file.readAll().toStdString());
}

inline void dropPictures(TournamentEntry& e) {
    e.image.clear();
    for (TournamentOpponentResult& o : e.opponents) o.opponentImage.clear();
}

// The details of tournament `id` as it opens, or at round `round`.
inline TournamentDetails standInTournamentDetails(const char* id, const char* round = nullptr) {
    const Json file = tournamentFixture("getAnimeTournament");
    for (const Json& c : file["cases"]) {
        const Json& when = c["when"];
        if (when["tournament_id"] != id) continue;
        if (round ? (!when.contains("round_no") || when["round_no"] != round) : when.contains("round_no")) continue;
        TournamentDetails d = TournamentDetails::fromJson(c["reply"]["result"]);
        for (TournamentMatch& m : d.matches) {
            for (std::optional<TournamentEntry>* e : {&m.entryA, &m.entryB}) {
                if (*e) dropPictures(**e);
            }
        }
        for (TournamentEntry& e : d.entries) dropPictures(e);
        for (TournamentEntry& e : d.standings) dropPictures(e);
        for (TournamentComment& c : d.comments) c.avatar.clear();
        return d;
    }
    ADD_FAILURE() << id;
    return {};
}

inline TournamentListPage standInTournamentList() {
    TournamentListPage page = TournamentListPage::fromJson(tournamentFixture("getAnimeTournaments")["result"]);
    for (Tournament& t : page.tournaments) {
        if (t.leader) t.leader->image.clear();
    }
    return page;
}

}  // namespace quorvinel::test
