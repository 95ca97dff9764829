#pragma once

// Sizes of the navigation bar's items and the unread counter.

#include <QString>

namespace quorvinel {

// Below this width an item uses its compact sizes whatever its flag.
constexpr double kNavCompactWidth = 360;

struct NavBarItemMetrics {
    bool compactSizes = false;
    double iconSize = 22;
    double labelSize = 10;
    double topInset = 10;
    double bottomInset = 8;
};

// availableWidth: the layout scope's unscaled width, else the screen's.
NavBarItemMetrics navBarItemMetrics(double availableWidth, bool compact);

struct NavBarProfileItemMetrics {
    bool compactSizes = false;
    double frameExtra = 7;
    double boxWidth = 0;
    double boxHeight = 0;
    double height = 70;
    double lvlSize = 7;
    double levelSize = 10;
    double labelSize = 10;
};

NavBarProfileItemMetrics navBarProfileItemMetrics(double avatarSize, bool hasFrame, bool compact,
                                                  double availableWidth);

// "LVL" pill tooltip: the level title, " · LVL " and the level.
QString navBarProfileTooltip(const QString& levelTitle, int level);

// The counter text: none at 0 or below, "99+" above 99.
QString unreadCountBadgeText(int count);

}  // namespace quorvinel
