#pragma once

// The feed's small rules for QML: FeedRules.hashtagTag("##аниме").

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

namespace quorvinel {

class FeedRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // The trimmed tag without its leading "#"; "" opens nothing.
    Q_INVOKABLE QString hashtagTag(const QString& tag) const;
    // The scroll buttons' step for the friends' news strip.
    Q_INVOKABLE double stripStep(double visibleWidth) const;
};

}  // namespace quorvinel
