#pragma once

// Hides the on-screen keyboard after a text field lost the focus. On the
// desktop no such keyboard shows, so the platform's input method usually
// ignores the call; screens call it anyway where the field is left.

#include <functional>

namespace quorvinel {

void hideSoftKeyboard();

// Tests watch the calls; an empty function restores the platform's.
void setSoftKeyboardHiderForTesting(std::function<void()> hider);

}  // namespace quorvinel
