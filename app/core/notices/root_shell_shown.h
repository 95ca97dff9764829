#pragma once

// The root shell's first frame: a notification launch that arrived before the
// shell could show it waits for this. This system never holds one back, so
// the call only records that the shell is up.

namespace quorvinel {

void noteRootShellShown();
// Whether noteRootShellShown ran, and how often (for tests).
bool rootShellShown();
int rootShellShownCallsForTesting();
void resetRootShellShownForTesting();

}  // namespace quorvinel
