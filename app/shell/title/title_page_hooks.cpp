#include "shell/title/title_page_hooks.h"

namespace quorvinel {

TitlePageHooks& TitlePageHooks::instance() {
    static TitlePageHooks hooks;
    return hooks;
}

void TitlePageHooks::resetForTesting() { instance() = TitlePageHooks{}; }

}  // namespace quorvinel
