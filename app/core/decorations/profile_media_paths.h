#pragma once

// Where a user's header and background decoration keys point: pure
// functions over the key and the decoration catalogue. Paths are built only
// from keys of letters, digits, "_" and "-", so a server key can never climb
// out of its asset folder.

#include "core/decorations/decor_asset_item.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvinel {

inline const QString kLightDefaultBackground = QStringLiteral("assets/default_backgrounds/gintama_light_2560x1440.webp");
inline const QString kDarkDefaultBackground = QStringLiteral("assets/default_backgrounds/gintama_dark_2560x1440.webp");

// The first item whose key equals `key`.
std::optional<DecorAssetItem> findDecorItemByKey(const QList<DecorAssetItem>& items, const QString& key);

// The picture or clip of a header key; none for an empty key, "none" or a
// key it cannot place.
std::optional<QString> resolveProfileHeaderPath(const QString& key);
// The picture or clip of a background key for the brightness (none: dark
// for the defaults, the item's own path for catalogue entries).
std::optional<QString> resolveProfileBackgroundPath(const QString& key,
                                                    std::optional<DecorBrightness> brightness = std::nullopt);
// The app's own default background of a brightness.
QString defaultBackgroundPath(bool dark);
// One of the app's own backgrounds under assets/default_backgrounds/.
bool isDefaultBackgroundPath(const QString& path);
// The key stands for a decoration background (a prize family or a
// catalogue background).
bool isDecorationBackdropKey(const QString& key);

}  // namespace quorvinel
