#pragma once

// Inside the libmpv module only.
#include "player/mpv/mpv_backend.h"

namespace quorvinel::mpv {

MpvPlayerCore* createPlayerCore(const QList<std::pair<QString, QString>>& overrides, MpvPlayerEvents events,
                                QString& error);
int liveHandleCount();

}  // namespace quorvinel::mpv
