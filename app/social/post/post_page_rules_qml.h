#pragma once

// The post page's small rules for QML: PostPageRules.reportReasons().

#include <QObject>
#include <QVariantList>
#include <QtQml/qqml.h>

namespace quorvinel {

class PostPageRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // [{ value, label }], "insult" first.
    Q_INVOKABLE QVariantList reportReasons() const;
    Q_INVOKABLE int reportNoteMaxLength() const;
};

}  // namespace quorvinel
