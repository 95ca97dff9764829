#include "tv/tv_root_shell_hooks.h"

namespace quorvinel::tv {

TvRootShellHooks& tvRootShellHooks() {
    static TvRootShellHooks hooks;
    return hooks;
}

}  // namespace quorvinel::tv
