#include "messages/shared/composer_line_break.h"

#include <algorithm>

namespace quorvinel {

ComposerTextEdit insertComposerLineBreak(const QString& text, int selectionStart, int selectionEnd) {
    const int length = int(text.size());
    int start = std::min(selectionStart, selectionEnd);
    int end = std::max(selectionStart, selectionEnd);
    if (start < 0 || end > length) start = end = length;
    return {text.left(start) + QLatin1Char('\n') + text.mid(end), start + 1};
}

}  // namespace quorvinel
