#pragma once

#include "core/json.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <utility>

namespace quorvinel {

// A profile decoration the daily wheel granted for a time.
struct ProfileDecorGrant {
    Q_GADGET
    Q_PROPERTY(QString kind MEMBER kind CONSTANT)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(qint64 value MEMBER value CONSTANT)
    Q_PROPERTY(qint64 expiresAt MEMBER expiresAt CONSTANT)

public:
    // The decoration kind it is filed under ("profile_frame", ...).
    QString kind;
    QString key;  // trimmed
    qint64 value = 0;
    qint64 expiresAt = 0;  // unix seconds; 0: none

    // One grant from a map ("key"/"prize_key", "value"/"prize_value",
    // "expires_at"/"expiresAt") or from a bare key.
    static ProfileDecorGrant fromJson(const QString& kind, const Json& entry);

    bool operator==(const ProfileDecorGrant&) const = default;
};

// The active grants of an account by decoration kind, in the server's order.
// Immutable: neither the map nor its lists can be changed once read.
class DecorGrantMap {
public:
    using Entry = std::pair<QString, QList<ProfileDecorGrant>>;

    DecorGrantMap() = default;
    explicit DecorGrantMap(QList<Entry> entries);

    bool isEmpty() const { return entries().isEmpty(); }
    qsizetype kindCount() const { return entries().size(); }
    const QList<Entry>& entries() const;
    bool contains(const QString& kind) const;
    // The grants of `kind`; empty when it has none.
    QList<ProfileDecorGrant> grants(const QString& kind) const;

    // For QML: kind -> list of grant gadgets.
    QVariantMap toVariantMap() const;

    // The same map, or the same kinds each with equal grants in the same order.
    bool operator==(const DecorGrantMap& other) const;

private:
    std::shared_ptr<const QList<Entry>> entries_;
};

// The grants value of a user map: a map of kind -> grant entry or list of
// them. Blank kinds and grants without a key are dropped, and so is a kind
// left without grants. Anything but a map gives an empty map.
DecorGrantMap readDecorGrants(const Json& value);

// A decoration key: none for null, a blank text, "0" or "null" in any case;
// else the trimmed text.
std::optional<QString> readDecorKey(const Json& value);

}  // namespace quorvinel

Q_DECLARE_METATYPE(quorvinel::ProfileDecorGrant)
