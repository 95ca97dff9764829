#pragma once

// The composer field's own selection items under the formatting panel:
// which are shown, in which order and under which label, and the edits the
// menu makes itself (clear formatting, delete).

#include "core/composer/message_formatting.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace quorvinel {

enum class ComposerMenuItemKind { Cut, Copy, Paste, SelectAll, Delete, LookUp, SearchWeb, Share, ScanText, Custom };

struct ComposerMenuItem {
    ComposerMenuItemKind kind = ComposerMenuItemKind::Custom;
    std::optional<QString> label;
    std::function<void()> action;  // the field's own action; empty for none
};

// Custom and share items go; the rest in the order select all, cut, copy,
// paste, delete, search web, look up, scan text, then any others as given.
std::vector<ComposerMenuItem> orderComposerMenuItems(const std::vector<ComposerMenuItem>& items);

// A delete item ("Удалить", no action) after copy, else before paste, else
// at the end, unless there is one already.
std::vector<ComposerMenuItem> addDeleteMenuItem(const std::vector<ComposerMenuItem>& items);

// Source text of the button (views translate it): cut always "Очистить";
// else the platform label when not blank, else the table's.
QString composerMenuItemLabel(const ComposerMenuItem& item, const QString& platformLabel);

// "Очистить": the selection, grown over the tag pairs right around it (the
// whole text when nothing is selected), as plain text without list markers
// and indentation. None for an empty text.
std::optional<ComposerEdit> clearMessageFormatting(const ComposerTextState& state);

// Puts a non-empty selection on the system clipboard; false when there was
// nothing to copy (the field's own copy action then runs).
bool copySelectionToClipboard(const ComposerTextState& state);

// The selection removed, the caret at its start; none when it is empty.
std::optional<ComposerEdit> deleteSelection(const ComposerTextState& state);

}  // namespace quorvinel
