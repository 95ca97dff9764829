#include "core/notices/root_shell_shown.h"

namespace quorvinel {
namespace {

int calls = 0;

}  // namespace

void noteRootShellShown() {
    ++calls;
    // A held-back notification launch would be opened here; none is ever kept.
}

bool rootShellShown() { return calls > 0; }
int rootShellShownCallsForTesting() { return calls; }
void resetRootShellShownForTesting() { calls = 0; }

}  // namespace quorvinel
