#pragma once

// The nine reactions for the shared message views: ChatReactions.options
// ({key, emoji, label}, labels translated) and ChatReactions.normalize.

#include <QObject>
#include <QVariantList>
#include <QtQml/qqml.h>

namespace quorvinel {

class ChatReactions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static ChatReactions* create(QQmlEngine*, QJSEngine*);
    Q_INVOKABLE static QVariantList options();
    Q_INVOKABLE static QString normalize(const QString& value);

private:
    ChatReactions() = default;
};

}  // namespace quorvinel
