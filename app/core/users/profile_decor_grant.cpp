#include "core/users/profile_decor_grant.h"

#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"

#include <QVariantList>

namespace quorvinel {

ProfileDecorGrant ProfileDecorGrant::fromJson(const QString& kind, const Json& entry) {
    ProfileDecorGrant grant;
    grant.kind = kind;
    if (!entry.is_object()) {
        grant.key = readJsonString(entry);
        return grant;
    }
    grant.key = readJsonString(firstNonNullValue(entry, {"key", "prize_key"}));
    grant.value = parseIntOrZero(firstNonNullValue(entry, {"value", "prize_value"}));
    grant.expiresAt = parseIntOrZero(firstNonNullValue(entry, {"expires_at", "expiresAt"}));
    return grant;
}

DecorGrantMap::DecorGrantMap(QList<Entry> entries)
    : entries_(std::make_shared<const QList<Entry>>(std::move(entries))) {}

const QList<DecorGrantMap::Entry>& DecorGrantMap::entries() const {
    static const QList<Entry> none;
    return entries_ ? *entries_ : none;
}

bool DecorGrantMap::contains(const QString& kind) const {
    for (const Entry& entry : entries()) {
        if (entry.first == kind) return true;
    }
    return false;
}

QList<ProfileDecorGrant> DecorGrantMap::grants(const QString& kind) const {
    for (const Entry& entry : entries()) {
        if (entry.first == kind) return entry.second;
    }
    return {};
}

QVariantMap DecorGrantMap::toVariantMap() const {
    QVariantMap map;
    for (const Entry& entry : entries()) {
        QVariantList list;
        for (const ProfileDecorGrant& grant : entry.second) list.append(QVariant::fromValue(grant));
        map.insert(entry.first, list);
    }
    return map;
}

bool DecorGrantMap::operator==(const DecorGrantMap& other) const {
    if (entries_ == other.entries_) return true;
    if (kindCount() != other.kindCount()) return false;
    for (const Entry& entry : entries()) {
        if (!other.contains(entry.first) || other.grants(entry.first) != entry.second) return false;
    }
    return true;
}

DecorGrantMap readDecorGrants(const Json& value) {
    if (!value.is_object()) return {};
    QList<DecorGrantMap::Entry> entries;
    for (const auto& [rawKind, items] : value.items()) {
        const QString kind = trimmedText(QString::fromStdString(rawKind));
        if (kind.isEmpty()) continue;
        QList<ProfileDecorGrant> grants;
        auto add = [&](const Json& item) {
            ProfileDecorGrant grant = ProfileDecorGrant::fromJson(kind, item);
            if (!grant.key.isEmpty()) grants.append(std::move(grant));
        };
        if (items.is_array()) {
            for (const Json& item : items) add(item);
        } else {
            add(items);
        }
        if (grants.isEmpty()) continue;
        // JSON object keys are unique, but two may trim to the same kind: the
        // later one wins, as a map insert would.
        bool replaced = false;
        for (DecorGrantMap::Entry& entry : entries) {
            if (entry.first == kind) {
                entry.second = grants;
                replaced = true;
            }
        }
        if (!replaced) entries.append({kind, std::move(grants)});
    }
    return DecorGrantMap(std::move(entries));
}

std::optional<QString> readDecorKey(const Json& value) {
    if (value.is_null()) return std::nullopt;
    const QString text = readJsonString(value);
    if (text.isEmpty() || text == u"0" || text.compare(u"null", Qt::CaseInsensitive) == 0) return std::nullopt;
    return text;
}

}  // namespace quorvinel

#include "moc_profile_decor_grant.cpp"
