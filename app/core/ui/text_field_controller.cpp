#include "core/ui/text_field_controller.h"

#include "core/values/ecma_regex.h"

namespace quorvinel {

void TextFieldController::setText(const QString& text) {
    const int end = int(text.size());
    if (text == text_ && cursor_ == end && selectionStart_ == end && selectionEnd_ == end) return;
    text_ = text;
    cursor_ = selectionStart_ = selectionEnd_ = end;
    emit replaced();
    emit changed();
}

void TextFieldController::updateFromView(const QString& text, int cursorPosition, int selectionStart,
                                         int selectionEnd) {
    if (text == text_ && cursorPosition == cursor_ && selectionStart == selectionStart_ &&
        selectionEnd == selectionEnd_)
        return;
    text_ = text;
    cursor_ = cursorPosition;
    selectionStart_ = selectionStart;
    selectionEnd_ = selectionEnd;
    emit changed();
}

bool TextFieldController::trimText() {
    const QString trimmed = trimmedText(text_);
    if (trimmed == text_) return false;
    setText(trimmed);
    return true;
}

}  // namespace quorvinel

#include "moc_text_field_controller.cpp"
