#pragma once

// The development switch --quorvinel-test-open-tv-player=ID[:INDEX]: once the
// root shell is up, the title is looked up and the TV built-in player opens
// on it (at the episode INDEX of the title's list when given).

#include <QStringList>

#include <optional>

namespace quorvinel::tv {

struct TvPlayerTestOpen {
    qint64 animeId = 0;
    std::optional<int> episodeIndex;
};

// None without the switch, or with an id below 1 or an index that is no
// number.
std::optional<TvPlayerTestOpen> parseTvPlayerTestOpenSwitch(const QStringList& arguments);

// Does nothing without the switch.
void scheduleTvPlayerTestOpen(const QStringList& arguments);

}  // namespace quorvinel::tv
