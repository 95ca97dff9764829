#pragma once

// The colours of a top list entry: places 1 to 3 in gold, silver and
// bronze (tints of the accent following the theme's brightness, a soft
// shadow of the accent); other places leave everything to the theme (an
// empty map).

#include <QColor>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvinel::home {

struct TopListMedalPalette {
    QColor accent, card, border, badge, badgeText, title, shadow;
};

std::optional<TopListMedalPalette> topListMedalPalette(int position, bool dark);
// The same as a map for QML ({} for other places).
QVariantMap topListPaletteValue(int position, bool dark);

// TopListPalette.forPosition(position, AppColors.dark) in the views.
class TopListPalette : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE QVariantMap forPosition(int position, bool dark) const { return topListPaletteValue(position, dark); }
};

}  // namespace quorvinel::home
