#pragma once

// Which variant and which cards an ad break shows: rotations remembered in
// the preferences store, so they go on where they stopped after a restart.

#include "core/ads/remote_ad_config.h"
#include "core/async/task.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <random>

namespace quorvinel {

class PreferencesStore;

QString remoteAdRotationLastKey(const QString& placementName);
QString remoteAdRotationCursorKey(const QString& placementName);
QString remoteAdItemCursorKey(const QString& placementName, const QString& variantId);

// The one generator of every random pick; tests may seed it.
std::mt19937& remoteAdRandom();

// One of the active variants (none without any): the only one as it is;
// random rotation never repeats the last one shown; sequential rotation goes
// round with a stored cursor. Store failures reach the caller.
Task<std::optional<RemoteAdVariant>> pickRemoteAdVariant(RemoteAdConfig config, QString placementName,
                                                         std::shared_ptr<PreferencesStore> store, bool signedIn);

// `count` (limited to 1..n) of the variant's visible items: all when that is
// every one, else a shuffled pick (random) or the next ones after the stored
// item cursor (sequential).
Task<QList<RemoteAdItem>> pickRemoteAdItems(RemoteAdVariant variant, int count, QString placementName,
                                            std::shared_ptr<PreferencesStore> store, bool signedIn);

}  // namespace quorvinel
