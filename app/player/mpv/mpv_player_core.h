#pragma once

// Inside the libmpv module only.
#include "player/mpv/mpv_backend.h"

namespace quorvinel::mpv {

MpvPlayerCore* createPlayerCore(const QList<std::pair<QString, QString>>& overrides, bool videoOutput,
                                MpvPlayerEvents events, QString& error);
// As createPlayerCore, with libmpv's start and the video output on a thread
// of the module's; `made` runs on the calling thread.
void createPlayerCoreLater(const QList<std::pair<QString, QString>>& overrides, bool videoOutput,
                           MpvPlayerEvents events, MpvBackend::Made made);
int liveHandleCount();
int liveRenderContextCount();
int liveFrameBufferCount();
// Gives the heap that ended players freed back to the system.
void returnFreedHeap();

}  // namespace quorvinel::mpv
