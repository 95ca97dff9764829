#pragma once

#include "core/json.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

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
    Q_PROPERTY(qint64 effectiveLevel READ effectiveLevel CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString shortLabel READ shortLabel CONSTANT)
    Q_PROPERTY(QString fullLabel READ fullLabel CONSTANT)
    Q_PROPERTY(double tierFraction READ tierFraction CONSTANT)
    Q_PROPERTY(bool valid READ isValid CONSTANT)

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
    // fromJson of a map; none for any other value.
    static std::optional<RankLevel> tryFromJson(const Json& value);
    // {"id", "level", "name", "descr", "count"} in this order.
    Json toJson() const;

    // level when it is at least 1, else id.
    qint64 effectiveLevel() const { return level >= 1 ? level : id; }
    // A rank the server really named: an id above 0 or a name.
    bool isValid() const { return id > 0 || !name.isEmpty(); }
    // The labels come untranslated; the view that shows them translates.
    QString fullLabel() const;
    QString title() const;
    QString shortLabel() const;
    // The place on a 25-step scale, 0 at level 1 and below, 1 from level 25.
    double tierFraction() const;

    bool operator==(const RankLevel&) const = default;
};

}  // namespace quorvinel

Q_DECLARE_METATYPE(quorvinel::RankLevel)
