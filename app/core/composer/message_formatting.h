#pragma once

// The formatting edits of a composer field: wrapping the selection in tags,
// inserting a link, list markers and indentation. Offsets are UTF-16 units
// as text fields count them; a selection of −1 is the caret at the end.
// Each edit is one replacement and a collapsed caret, so a field applies it
// as one change and one undo step.

#include "core/enums/app_enums.h"

#include <QSizeF>
#include <QString>

#include <optional>
#include <utility>

namespace quorvinel {

struct ComposerTextState {
    QString text;
    qsizetype selectionStart = -1;
    qsizetype selectionEnd = -1;
};

// Replace [start, end) with `replacement`, then put the caret at `caret`.
struct ComposerEdit {
    qsizetype start = 0;
    qsizetype end = 0;
    QString replacement;
    qsizetype caret = 0;

    bool operator==(const ComposerEdit&) const = default;
};

// The text after the edit (for tests and plain-text fields).
QString appliedText(const QString& text, const ComposerEdit& edit);

class MessageFormatting {
public:
    explicit MessageFormatting(ComposerTextState state) : state_(std::move(state)) {}

    // start ≤ end, both within the text and never inside a surrogate pair.
    std::pair<qsizetype, qsizetype> normalizedSelection() const;
    QString selectedText() const;

    ComposerEdit wrapSelection(const QString& open, const QString& close) const;
    // None when the address is blank.
    std::optional<ComposerEdit> insertLink(const QString& address) const;
    ComposerEdit applyListMarkers(bool numbered) const;
    ComposerEdit shiftIndent(bool increase) const;

    // The edit of every action but the link, which needs an address first.
    std::optional<ComposerEdit> editFor(MessageFormatAction action) const;

private:
    std::pair<qsizetype, qsizetype> lineBlock() const;

    ComposerTextState state_;
};

// Starts with http://, https:// or www., or holds a ".".
bool looksLikeLinkAddress(const QString& text);

// Landscape, or less than 430 high, or less than 340 wide.
bool isCompactMenuLayout(QSizeF screen);

}  // namespace quorvinel
