#pragma once

namespace quorvinel {

// Fills the root screen's hooks for its dashboard loads, its pages and the
// toast clicks; a start routine runs it before the first frame.
void installRootScreenHooks();

}  // namespace quorvinel
