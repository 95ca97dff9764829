#include "core/ads/remote_ad_rotation.h"

#include "core/prefs/preferences_store.h"

#include <algorithm>

namespace quorvinel {
namespace {

int wrapped(qint64 value, int n) {
    const qint64 rest = value % n;
    return int(rest < 0 ? rest + n : rest);
}

int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(remoteAdRandom()); }

}  // namespace

QString remoteAdRotationLastKey(const QString& placementName) {
    return QStringLiteral("remote_ad_rotation_last_v4_") + placementName;
}

QString remoteAdRotationCursorKey(const QString& placementName) {
    return QStringLiteral("remote_ad_rotation_cursor_v4_") + placementName;
}

QString remoteAdItemCursorKey(const QString& placementName, const QString& variantId) {
    return QStringLiteral("remote_ad_item_cursor_v4_") + placementName + QLatin1Char('_') + variantId;
}

std::mt19937& remoteAdRandom() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

Task<std::optional<RemoteAdVariant>> pickRemoteAdVariant(RemoteAdConfig config, QString placementName,
                                                         std::shared_ptr<PreferencesStore> store, bool signedIn) {
    const QList<RemoteAdVariant> active = config.activeVariantsFor(signedIn);
    const int n = int(active.size());
    if (n == 0) co_return std::nullopt;
    if (n == 1) co_return active.first();
    int index = 0;
    if (config.randomRotation) {
        const QString last = store->getString(remoteAdRotationLastKey(placementName)).value_or(QString());
        index = uniform(0, n - 1);
        if (active.at(index).id == last) index = (index + uniform(1, n - 1)) % n;
    } else {
        const qint64 cursor = store->getInt(remoteAdRotationCursorKey(placementName)).value_or(0);
        index = wrapped(cursor, n);
        co_await store->setInt(remoteAdRotationCursorKey(placementName), (index + 1) % n);
    }
    const RemoteAdVariant chosen = active.at(index);
    co_await store->setString(remoteAdRotationLastKey(placementName), chosen.id);
    co_return chosen;
}

Task<QList<RemoteAdItem>> pickRemoteAdItems(RemoteAdVariant variant, int count, QString placementName,
                                            std::shared_ptr<PreferencesStore> store, bool signedIn) {
    QList<RemoteAdItem> visible = variant.visibleItemsFor(signedIn);
    const int n = int(visible.size());
    if (n == 0) co_return QList<RemoteAdItem>{};
    const int k = std::clamp(count, 1, n);
    if (k == n) co_return visible;
    if (variant.randomItemRotation) {
        std::shuffle(visible.begin(), visible.end(), remoteAdRandom());
        co_return visible.mid(0, k);
    }
    const QString key = remoteAdItemCursorKey(placementName, variant.id);
    const int cursor = wrapped(store->getInt(key).value_or(0), n);
    QList<RemoteAdItem> picked;
    for (int j = 0; j < k; ++j) picked.append(visible.at((cursor + j) % n));
    co_await store->setInt(key, (cursor + k) % n);
    co_return picked;
}

}  // namespace quorvinel
