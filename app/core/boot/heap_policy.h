#pragma once

// How the process's heap treats large blocks and threads' arenas;
// header-only, so the libmpv module (which links nothing of the app) shares
// it with the start-up.

#include <malloc.h>

namespace quorvinel {

// Decoded frames, images and the render thread's buffers are large blocks
// freed on threads of their own. glibc raises its mmap threshold each time
// such a block is freed, so after the first few they come from the threads'
// arenas instead and stay there, fragmented, once freed. A fixed threshold
// keeps them mapped on their own, and freeing one gives it back. The start
// sets it once its first frame is drawn: before that, the graphics contexts,
// fonts and first buffers reuse their large blocks from the heap instead of
// faulting in fresh pages for each (a start's peak stays within a few MiB).
inline void keepLargeBlocksMapped() {
    static const bool once = [] { return mallopt(M_MMAP_THRESHOLD, 128 * 1024) == 1; }();
    (void)once;
}

// glibc gives each new thread an arena of its own, up to eight per core, and
// what a thread frees stays resident in its arena: a player's decoder,
// demuxer and output threads end with every episode, so each episode spread
// the heap over more arenas. Four are enough for the few threads that
// allocate much. Takes effect only before the process has nine arenas: set
// before the first thread starts.
inline void limitMallocArenas() {
    static const bool once = [] { return mallopt(M_ARENA_MAX, 4) == 1; }();
    (void)once;
}

}  // namespace quorvinel
