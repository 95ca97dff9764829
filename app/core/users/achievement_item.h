#pragma once

// One achievement of the catalogue, and the picture its card shows.

#include "core/json.h"

#include <QList>
#include <QMetaType>
#include <QString>

namespace quorvinel {

struct AchievementItem {
    Q_GADGET
    Q_PROPERTY(qint64 id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(qint64 points MEMBER points CONSTANT)
    Q_PROPERTY(QString imageUrl MEMBER imageUrl CONSTANT)
    Q_PROPERTY(QString openImageUrl MEMBER openImageUrl CONSTANT)
    Q_PROPERTY(QString closedImageUrl MEMBER closedImageUrl CONSTANT)
    Q_PROPERTY(QString description MEMBER description CONSTANT)

public:
    qint64 id = 0;
    QString name;
    qint64 points = 0;
    // "image_url", else "image_open_url".
    QString imageUrl;
    // "image_open_url", else "image_url".
    QString openImageUrl;
    QString closedImageUrl;
    QString description;

    static AchievementItem fromJson(const Json& map);
    // The map elements of a list; none for any other value.
    static QList<AchievementItem> listFromJson(const Json& value);

    bool operator==(const AchievementItem&) const = default;
};

// The first non-empty trimmed picture: open, plain, closed for an earned
// item; closed, open, plain for a missing one; empty when there is none.
QString achievementImageUrl(const AchievementItem& item, bool earned);

}  // namespace quorvinel

Q_DECLARE_METATYPE(quorvinel::AchievementItem)
