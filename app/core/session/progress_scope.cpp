#include "core/session/progress_scope.h"

#include "core/session/stored_values.h"
#include "core/session/user_session.h"
#include "core/values/json_value_readers.h"

namespace quorvinel {

QString currentProgressScope() {
    const qint64 id = UserSession::instance().currentUserId();
    return id >= 1 ? QStringLiteral("u") + QString::number(id) : QString::fromLatin1(kGuestProgressScope);
}

qint64 progressScopeUserId(QStringView scope) {
    if (scope.size() < 2 || scope.front() != u'u') return 0;
    const QStringView digits = scope.mid(1);
    for (QChar c : digits) {
        if (c < u'0' || c > u'9') return 0;
    }
    bool ok = false;
    const qint64 id = digits.toLongLong(&ok);
    return ok ? id : 0;
}

QString innerScopePart(QStringView scope) { return QStringLiteral("scope_") + scope.toString() + u'_'; }

QString suffixScopePart(QStringView scope) { return QStringLiteral("_scope_") + scope.toString(); }

qint64 readGuestProjectionOwner(const PreferencesStore& store) {
    const std::optional<PreferenceValue> stored = store.get(QString::fromLatin1(kGuestProjectionOwnerKey));
    if (!stored) return 0;
    std::optional<qint64> owner;
    if (const qint64* number = stored->asInt()) {
        owner = *number;
    } else if (const QString* text = stored->asString()) {
        owner = parseIntegerText(*text);
    }
    return owner && *owner >= 1 ? *owner : 0;
}

bool guestProjectionOwnedBy(const PreferencesStore& store, QStringView scope) {
    const qint64 id = progressScopeUserId(scope);
    return id >= 1 && id == readGuestProjectionOwner(store);
}

bool guestCopyAdoptedBy(const PreferencesStore& store, const QString& adoptedKey, qint64 userId) {
    if (userId < 1 || readGuestProjectionOwner(store) != userId) return false;
    const std::optional<PreferenceValue> stored = store.get(adoptedKey);
    const qint64* by = stored ? stored->asInt() : nullptr;
    return by && *by == userId;
}

Task<void> markGuestCopyAdopted(PreferencesStore& store, const QString& adoptedKey, qint64 userId) {
    if (userId < 1) co_return;
    co_await store.setInt(adoptedKey, userId);
}

Task<void> noteGuestProgressWrite(PreferencesStore& store, const QString& adoptedKey, QStringView scope) {
    if (scope != QLatin1String(kGuestProgressScope) || !store.containsKey(adoptedKey)) co_return;
    co_await store.remove(adoptedKey);
}

bool ownsLegacyProgress(const PreferencesStore& store, QStringView scope) {
    const qint64 id = progressScopeUserId(scope);
    if (id < 1 || id != UserSession::instance().currentUserId()) return false;
    const QString migrated = QStringLiteral("device_sync_legacy_local_migration_v2_u") + QString::number(id);
    if (stored::readBool(store, migrated) == true) return false;
    const std::optional<qint64> autoOwner =
        stored::readInt(store, QStringLiteral("device_sync_legacy_auto_migration_owner_v2"));
    return !autoOwner || *autoOwner < 1 || *autoOwner == id;
}

}  // namespace quorvinel
