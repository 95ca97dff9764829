#pragma once

#include "core/json.h"

#include <QMetaType>
#include <QString>

namespace quorvinel {

// One step of the service's rank ladder. The session stores the signed-in
// user's rank as the text of toJson() and reads it back with fromJson(), so
// the two must round-trip.
struct RankLevel {
    Q_GADGET
    Q_PROPERTY(qint64 id MEMBER id CONSTANT)
    Q_PROPERTY(qint64 level MEMBER level CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString description MEMBER description CONSTANT)
    Q_PROPERTY(qint64 threshold MEMBER threshold CONSTANT)

public:
    qint64 id = 0;
    // Below 1: the user has no rank. After fromJson it is at least 1 or equal to id.
    qint64 level = 0;
    QString name;
    QString description;
    // Achievement points from which the rank is reached.
    qint64 threshold = 0;

    // Reads a string-keyed map; never fails.
    static RankLevel fromJson(const Json& map);
    // {"id", "level", "name", "descr", "count"} in this order.
    Json toJson() const;

    bool operator==(const RankLevel&) const = default;
};

}  // namespace quorvinel

Q_DECLARE_METATYPE(quorvinel::RankLevel)
