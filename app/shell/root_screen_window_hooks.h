#pragma once

namespace quorvinel {

// Fills the root screen's hooks of the desktop window: the messages compact
// mode, the window's revision and the top bar's navigation bridge. Runs at
// start-up before the first frame.
void installRootScreenWindowHooks();

}  // namespace quorvinel
