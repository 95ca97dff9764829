#pragma once

// Threads for background work that waits on something other than the
// processor: files written and synced, folders walked, the dynamic loader,
// the frames of a window.
//
//     QFuture<bool> writing = QtConcurrent::run(&waitingWork(), [path, body] { ... });
//
// Not the shared pool (QThreadPool::globalInstance()): Qt's painting splits
// large fills and image conversions among that pool's threads and waits for
// them, so a shared thread held by a wait holds every frame painted
// meanwhile, and one that waits for a frame to end never gets it (the pool
// has one thread a core: a single-core machine has one).

#include <QThreadPool>

namespace quorvinel {

QThreadPool& waitingWork();

}  // namespace quorvinel
