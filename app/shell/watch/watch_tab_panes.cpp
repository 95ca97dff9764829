#include "shell/watch/watch_tab_panes.h"

#include "shell/watch/watch_tab_layout.h"

#include <algorithm>
#include <cmath>

namespace quorvinel::watch {

namespace {

double finite(double v) { return std::isfinite(v) ? v : 0.0; }

}  // namespace

bool isLandscapePhoneLayout(enums::AppFormFactor formFactor, QSizeF size) {
    const double w = size.width(), h = size.height();
    const bool landscape = std::isnan(w) || std::isnan(h) || w > h;
    return landscape && !isWideWatchSize(formFactor, QSizeF(finite(w), finite(h)));
}

LandscapePhonePanes landscapePhonePanes(QSizeF screen) {
    const double w = finite(screen.width()), h = finite(screen.height());
    LandscapePhonePanes panes;
    panes.narrow = h < 620 || w < 980;
    panes.tight = h < 520 || w < 860;
    panes.leftShare = panes.tight ? 11 : 12;
    panes.rightShare = panes.tight ? 10 : 9;
    panes.headerHeight = panes.narrow ? 60 : 82;
    panes.badgeSize = panes.narrow ? 22 : 28;
    panes.badgeIconSize = panes.narrow ? 14 : 18;
    return panes;
}

PlayerCardBlock playerCardBlock(double width, bool compactAsked, bool screenLandscape) {
    PlayerCardBlock block;
    block.compact = compactAsked || finite(width) < 360;
    block.captionAbove = block.compact && screenLandscape;
    block.dropDownMin = block.compact ? 98 : 108;
    block.dropDownMax = block.compact ? 132 : 168;
    return block;
}

PlayerBlockSizes playerBlockSizes(double width, bool compact) {
    PlayerBlockSizes sizes;
    sizes.iconSize = compact ? 20 : 24;
    sizes.dropDownMin = compact ? 100 : 108;
    sizes.dropDownMax = finite(width) < 360 ? 128 : (compact ? 146 : 176);
    return sizes;
}

EmptySelectionForm emptySelectionForm(QSizeF space, bool forceHorizontal) {
    const double w = finite(space.width()), h = finite(space.height());
    EmptySelectionForm form;
    form.horizontal = forceHorizontal || (w > h && h < 520);
    form.margin = w >= 700 ? 16 : 12;
    form.pictureHeight = form.horizontal ? std::max(200.0, h - 2 * form.margin) : 230;
    form.failedIconSize = form.horizontal ? 64 : 72;
    form.smallTexts = form.horizontal && w < 760;
    return form;
}

bool isCompactWatchBox(QSizeF box) { return finite(box.height()) < 560 || finite(box.width()) < 340; }

double compactPlayerHeight(double boxHeight) { return std::clamp(finite(boxHeight) * 0.38, 170.0, 220.0); }

TwoPaneShares twoPaneShares(QSizeF screen) {
    TwoPaneShares shares;
    shares.compact = finite(screen.height()) < 680 || finite(screen.width()) < 1120;
    shares.leftShare = shares.compact ? 11 : 3;
    shares.rightShare = shares.compact ? 9 : 2;
    return shares;
}

ContinueAndPlayerRow continueAndPlayerRow(double rowWidth, bool screenPortrait, bool phonePortrait) {
    ContinueAndPlayerRow row;
    row.narrow = finite(rowWidth) < 720;
    row.stacked = row.narrow && screenPortrait;
    row.gap = row.stacked ? 6 : 10;
    if (row.stacked) {
        row.selectorMinHeight = phonePortrait ? 54 : 58;
        row.cardMinHeight = phonePortrait ? 70 : 74;
    }
    return row;
}

}  // namespace quorvinel::watch
