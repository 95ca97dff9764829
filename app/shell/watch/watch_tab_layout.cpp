#include "shell/watch/watch_tab_layout.h"

#include "shell/watch/watch_tab_panes.h"

#include <algorithm>

namespace quorvinel::watch {

using enums::AppFormFactor;

QString watchTabLayoutName(WatchTabLayout layout) {
    switch (layout) {
    case WatchTabLayout::PhoneLandscape: return QStringLiteral("phoneLandscape");
    case WatchTabLayout::Wide: return QStringLiteral("wide");
    case WatchTabLayout::Compact: return QStringLiteral("compact");
    case WatchTabLayout::Portrait: break;
    }
    return QStringLiteral("portrait");
}

bool isWideWatchSize(AppFormFactor formFactor, QSizeF size) {
    if (formFactor != AppFormFactor::Phone) return true;
    const double w = size.width(), h = size.height();
    const bool landscape = w > h;
    return w >= 1280 || (std::min(w, h) >= 600 && w >= 900) || (landscape && w >= 900 && h >= 500) ||
           (!landscape && w >= 860);
}

WatchTabLayoutChoice chooseWatchTabLayout(const WatchTabLayoutInput& input) {
    const QSizeF scope = input.scopeSize.value_or(input.screenSize);
    const bool scopeLandscape = scope.width() > scope.height();
    const bool scopeWide = isWideWatchSize(input.formFactor, scope);
    WatchTabLayoutChoice choice;
    // The one landscape-phone rule, with its "not measurable" case.
    choice.phoneLandscape = isLandscapePhoneLayout(input.formFactor, scope);
    const bool wide = scopeLandscape && (scopeWide || isWideWatchSize(input.formFactor, input.screenSize));
    choice.screenLandscape = input.screenSize.width() > input.screenSize.height();
    const bool compactBox = input.box.height() < 560 || input.box.width() < 340;
    if (choice.phoneLandscape) choice.layout = WatchTabLayout::PhoneLandscape;
    else if (wide) choice.layout = WatchTabLayout::Wide;
    else if (compactBox) choice.layout = WatchTabLayout::Compact;
    else if (!scopeLandscape) choice.layout = WatchTabLayout::Portrait;
    else choice.layout = WatchTabLayout::Wide;
    return choice;
}

bool isCompactPhonePortrait(QSizeF screenSize) {
    const double w = screenSize.width(), h = screenSize.height();
    if (w >= h) return false;
    return std::min(w, h) <= 430 || std::max(w, h) <= 980;
}

QString episodeListKey(bool newestFirst, bool landscape, int revision, int rows) {
    return QStringLiteral("episodes-inner-%1-%2-inner-v%3-%4")
        .arg(newestFirst ? QStringLiteral("desc") : QStringLiteral("asc"),
             landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"))
        .arg(revision)
        .arg(rows);
}

}  // namespace quorvinel::watch
