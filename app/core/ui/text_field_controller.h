#pragma once

// The text, caret and selection of one text field, held by a state object
// so the state can read, set and watch the field the view shows. The view
// reports the user's edits with updateFromView(); text set from code
// reaches the view through replaced().

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

namespace quorvinel {

class TextFieldController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    Q_PROPERTY(int cursorPosition READ cursorPosition NOTIFY changed)
    Q_PROPERTY(int selectionStart READ selectionStart NOTIFY changed)
    Q_PROPERTY(int selectionEnd READ selectionEnd NOTIFY changed)

public:
    explicit TextFieldController(QObject* parent = nullptr) : QObject(parent) {}

    const QString& text() const { return text_; }
    int cursorPosition() const { return cursor_; }
    int selectionStart() const { return selectionStart_; }
    int selectionEnd() const { return selectionEnd_; }

    // Sets the text with the caret after its last character.
    void setText(const QString& text);
    void clear() { setText(QString()); }
    // The view's state after an edit, a caret move or a selection change.
    Q_INVOKABLE void updateFromView(const QString& text, int cursorPosition, int selectionStart, int selectionEnd);
    // When the trimmed text differs from the text: the trimmed text with the
    // caret at its end. True when it changed.
    Q_INVOKABLE bool trimText();

signals:
    // Any change of text, caret or selection.
    void changed();
    // The text was set from code; the view takes text and caret from here.
    void replaced();

private:
    QString text_;
    int cursor_ = 0;
    int selectionStart_ = 0;
    int selectionEnd_ = 0;
};

}  // namespace quorvinel
