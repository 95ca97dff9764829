#pragma once

#include <QString>
#include <QStringList>

namespace quorvinel {

// The room's page: a black document holding the player frame, a tap shield
// over it and a mask over the player's own control bar, followed by the
// page script with its inputs written in as literals.
struct WatchRoomKodikPageInputs {
    QString playerUrl;  // as built by buildWatchRoomKodikUrl
    bool canControl = false;
    // The hosts whose frames may talk to the page (and below them).
    QStringList allowedPlayerDomains;
};

QString watchRoomKodikPageHtml(const WatchRoomKodikPageInputs& inputs);

}  // namespace quorvinel
