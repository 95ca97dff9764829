#pragma once

// The comments' small rules for QML: CommentRules.reportReasons().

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
};

}  // namespace quorvinel
