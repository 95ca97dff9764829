#pragma once

// Which layout the watch tab takes for a screen, the layout scope above it
// and the box it gets, and the key of its episode list view.

#include "core/enums/app_enums.h"

#include <QSizeF>
#include <QString>

#include <optional>

namespace quorvinel::watch {

enum class WatchTabLayout { PhoneLandscape, Wide, Compact, Portrait };

QString watchTabLayoutName(WatchTabLayout layout);

struct WatchTabLayoutInput {
    enums::AppFormFactor formFactor = enums::AppFormFactor::Phone;
    QSizeF screenSize;
    std::optional<QSizeF> scopeSize;  // none: the screen size
    QSizeF box;                       // the constraints' maximum size
};

struct WatchTabLayoutChoice {
    WatchTabLayout layout = WatchTabLayout::Portrait;
    bool phoneLandscape = false;
    bool screenLandscape = false;  // the orientation the list key names
};

bool isWideWatchSize(enums::AppFormFactor formFactor, QSizeF size);
WatchTabLayoutChoice chooseWatchTabLayout(const WatchTabLayoutInput& input);
// Narrower than high, with a shortest side of at most 430 or a longest side of at most 980.
bool isCompactPhonePortrait(QSizeF screenSize);

// "episodes-inner-{asc|desc}-{landscape|portrait}-inner-v{revision}-{rows}".
QString episodeListKey(bool newestFirst, bool landscape, int revision, int rows);

}  // namespace quorvinel::watch
