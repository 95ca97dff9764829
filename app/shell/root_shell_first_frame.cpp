#include "shell/root_shell_first_frame.h"

#include "core/notices/root_shell_shown.h"

namespace quorvinel {

void RootShellFirstFrame::shown() { noteRootShellShown(); }

}  // namespace quorvinel

#include "moc_root_shell_first_frame.cpp"
