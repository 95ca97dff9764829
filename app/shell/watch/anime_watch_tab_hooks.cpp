#include "shell/watch/anime_watch_tab_hooks.h"

namespace quorvinel::watch {

AnimeWatchTabHooks& AnimeWatchTabHooks::instance() {
    static AnimeWatchTabHooks hooks;
    return hooks;
}

void AnimeWatchTabHooks::resetForTesting() { instance() = AnimeWatchTabHooks(); }

}  // namespace quorvinel::watch
