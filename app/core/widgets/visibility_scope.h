#pragma once

// The words of a "who may" choice ("all", "friends", "none") and their
// texts, for VisibilityScopeSelector.qml.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqml.h>

namespace quorvinel {

class VisibilityScopes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList words READ words CONSTANT)

public:
    using QObject::QObject;

    static QStringList words();
    // The given word when it is exactly one of the three, else "all".
    Q_INVOKABLE static QString shownValue(const QString& value);
    // The untranslated text of a word, read trimmed and lower-cased.
    Q_INVOKABLE static QString labelOf(const QString& word);
    Q_INVOKABLE static int indexOfWord(const QString& word) { return int(words().indexOf(word)); }
    // "" outside the list.
    Q_INVOKABLE static QString wordAt(int index) { return words().value(index); }
    // The word to report for a choice: "" for none or for the word shown.
    Q_INVOKABLE static QString choiceToReport(const QString& shown, const QString& chosen);
};

}  // namespace quorvinel
