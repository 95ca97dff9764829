#include "core/composer/composer_field_edits.h"

#include "core/values/ecma_regex.h"

#include <QQuickTextDocument>
#include <QTextCursor>
#include <QTextDocument>

namespace quorvinel {

ComposerTextState composerTextStateOf(const QQuickItem* field) {
    ComposerTextState state;
    if (!field) return state;
    state.text = field->property("text").toString();
    const QVariant start = field->property("selectionStart");
    const QVariant end = field->property("selectionEnd");
    if (start.isValid() && end.isValid()) {
        state.selectionStart = start.toInt();
        state.selectionEnd = end.toInt();
    }
    return state;
}

bool applyComposerEdit(QQuickItem* field, const ComposerEdit& edit) {
    if (!field) return false;
    auto* quickDocument = field->property("textDocument").value<QQuickTextDocument*>();
    QTextDocument* document = quickDocument ? quickDocument->textDocument() : nullptr;
    if (!document) return false;
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    cursor.setPosition(static_cast<int>(edit.start));
    cursor.setPosition(static_cast<int>(edit.end), QTextCursor::KeepAnchor);
    cursor.insertText(edit.replacement);
    cursor.endEditBlock();
    const int caret = static_cast<int>(edit.caret);
    QMetaObject::invokeMethod(field, "select", Q_ARG(int, caret), Q_ARG(int, caret));
    field->setProperty("cursorPosition", caret);
    return true;
}

bool MessageFormatActions::apply(QQuickItem* field, int action) const {
    if (action < 0 || action > static_cast<int>(MessageFormatAction::IndentDecrease)) return false;
    const std::optional<ComposerEdit> edit =
        MessageFormatting(composerTextStateOf(field)).editFor(static_cast<MessageFormatAction>(action));
    return edit && applyComposerEdit(field, *edit);
}

bool MessageFormatActions::insertLink(QQuickItem* field, const QString& address) const {
    const QString typed = trimmedText(address);
    if (typed.isEmpty()) return false;
    const std::optional<ComposerEdit> edit = MessageFormatting(composerTextStateOf(field)).insertLink(typed);
    return edit && applyComposerEdit(field, *edit);
}

QString MessageFormatActions::linkPrefill(QQuickItem* field) const {
    const QString selected = trimmedText(MessageFormatting(composerTextStateOf(field)).selectedText());
    return looksLikeLinkAddress(selected) ? selected : QString();
}

}  // namespace quorvinel

#include "moc_composer_field_edits.cpp"
