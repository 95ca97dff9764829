#pragma once

// Shift+Enter in a message composer: a line break in place of the
// selection, the caret right after it.

#include <QString>

namespace quorvinel {

struct ComposerTextEdit {
    QString text;
    int cursor = 0;
};

// The selection's ends in either order; an end below 0 or past the text
// (no valid selection) puts the break at the end of the text.
ComposerTextEdit insertComposerLineBreak(const QString& text, int selectionStart, int selectionEnd);

}  // namespace quorvinel
