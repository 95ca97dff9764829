#pragma once

// Formatting edits applied to a Qt Quick text field (TextArea, TextEdit):
// the edit goes into the field's document as one edit block, so it is one
// change and one undo step, and the caret is left collapsed where the edit
// says. For QML as the singleton MessageFormatActions.

#include "core/composer/message_formatting.h"

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqml.h>

namespace quorvinel {

// The field's text and selection (a collapsed selection is the caret).
ComposerTextState composerTextStateOf(const QQuickItem* field);

// False when the field has no document to edit.
bool applyComposerEdit(QQuickItem* field, const ComposerEdit& edit);

class MessageFormatActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // Every action but the link (index of MessageFormatAction); true when it edited.
    Q_INVOKABLE bool apply(QQuickItem* field, int action) const;
    // The link to the typed address over the selection; false for a blank one.
    Q_INVOKABLE bool insertLink(QQuickItem* field, const QString& address) const;
    // What the link dialog's field starts with: the trimmed selection when it
    // looks like an address, else "".
    Q_INVOKABLE QString linkPrefill(QQuickItem* field) const;
};

}  // namespace quorvinel
