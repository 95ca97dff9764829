#pragma once

// The app's own picture of an experience or bonus-spins prize: a potion or a
// scroll sized by the amount. Decorations are pictured by their own art.

#include <QString>

#include <optional>

namespace quorvinel {

// `amount` wins when at least 1, else the number ending the key ("xp_250",
// "spins_5"), else `value`. None for a decoration and for any other prize.
std::optional<QString> prizeAssetIconPath(bool isDecoration, const QString& key, const QString& type, qint64 value,
                                          qint64 amount = 0);

}  // namespace quorvinel
