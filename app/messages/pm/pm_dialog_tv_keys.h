#pragma once

// The TV layout's remote keys on the conversation screen: the focus moves
// between its Back button, the composer and its Send button.

namespace quorvinel {

// Which of the three focusable items has the focus.
enum class PmTvFocus { None, Back, Composer, Send };

enum class PmTvKeyEffect { NotHandled, FocusBack, FocusComposer, FocusSend, CloseScreen };

// The effect of a key-down of `qtKey` (a Qt::Key); `canGoBack`: the
// navigator has a route below the screen.
PmTvKeyEffect pmTvKeyEffect(int qtKey, PmTvFocus focus, bool canGoBack);

}  // namespace quorvinel
