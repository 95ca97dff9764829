#pragma once

#include "fixture_replies.h"

#include <QString>

namespace standin {

inline constexpr long long kTrailerSeriesId = 1042;
// The title the TV title page demo opens from TV home: with names and characters.
inline constexpr long long kTvTitlePageId = 1001;

// The catalogue's titles as the service answers them: each entry of
// catalog/titles.json filled out with what a title page reads (description,
// year, type, genres, poster and screenshots, the episode list and the
// voice-over link, the badge and the current episode), computed from its id
// and categories. Announcements (84)
// and previews (338) have neither episodes nor a voice-over link; films
// (9) have one episode, the single MP4; title 1002 plays AES-128 episodes;
// title 1042 a trailer and twelve episodes (the TV player's); the others two
// to four HLS episodes. Episode links point at the service's
// own /media/ ("{stand_in_port}"), the voice-over link at the stand-in
// player ("{stand_in_player_port}").
class DemoTitles {
public:
    explicit DemoTitles(QString fixturesFolder);

    // Every catalogue title, filled out, in the list's order.
    Json titles() const;
    // The filled-out record of one catalogue entry.
    Json filledOut(const Json& entry) const;

private:
    QString folder_;
    Json categories_;  // getCategoryList.json: the genres' names
};

}  // namespace standin
