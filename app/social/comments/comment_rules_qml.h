#pragma once

// The comments' small rules for QML: CommentRules.reportReasons(), the
// tile's body indent.

#include <QObject>
#include <QVariantList>
#include <QtQml/qqml.h>

namespace quorvinel {

class CommentRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // [{ value, label }], "insult" first, labels translated.
    Q_INVOKABLE QVariantList reportReasons() const;
    Q_INVOKABLE int reportNoteMaxLength() const;
    // The indent of a tile's lines under its header on a screen of that size.
    Q_INVOKABLE double bodyIndent(bool reply, double screenWidth, double screenHeight) const;
};

}  // namespace quorvinel
