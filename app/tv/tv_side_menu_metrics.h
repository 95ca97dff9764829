#pragma once

// The TV side menu's look for one build: the mode in effect, whether it is
// compact or tight, and every size, from the screen, the height the menu
// gets and the user's "tv_sidebar_mode".

#include "core/ui/form_factor_context.h"

#include <QObject>
#include <QSizeF>
#include <QString>

namespace quorvinel::tv {

// Small screens show the icons alone whatever the setting: a height of at
// most 600; or at most 960 × 720; or a shortest side of at most 520 with a
// longest side of at most 1100 (all bounds inclusive).
bool tvSideMenuForcedIconsOnly(QSizeF screen);

struct TvSideMenuMetrics {
    Q_GADGET
    Q_PROPERTY(QString mode MEMBER mode CONSTANT)
    Q_PROPERTY(bool iconsOnly MEMBER iconsOnly CONSTANT)
    Q_PROPERTY(bool forced MEMBER forced CONSTANT)
    Q_PROPERTY(bool compact MEMBER compact CONSTANT)
    Q_PROPERTY(bool tight MEMBER tight CONSTANT)
    Q_PROPERTY(bool showIcon MEMBER showIcon CONSTANT)
    Q_PROPERTY(bool showLabel MEMBER showLabel CONSTANT)
    Q_PROPERTY(bool welcomeShown MEMBER welcomeShown CONSTANT)
    Q_PROPERTY(double width MEMBER width CONSTANT)
    Q_PROPERTY(double horizontalPadding MEMBER horizontalPadding CONSTANT)
    Q_PROPERTY(double verticalPadding MEMBER verticalPadding CONSTANT)
    Q_PROPERTY(double itemGap MEMBER itemGap CONSTANT)
    Q_PROPERTY(double headerGap MEMBER headerGap CONSTANT)
    Q_PROPERTY(double welcomeGap MEMBER welcomeGap CONSTANT)
    Q_PROPERTY(QString headerTitle MEMBER headerTitle CONSTANT)
    Q_PROPERTY(double headerFontSize MEMBER headerFontSize CONSTANT)

public:
    QString mode;  // "standard", "icons" or "icons_only"
    bool iconsOnly = false;
    bool forced = false;  // icons only because the screen is small
    bool compact = false;
    bool tight = false;
    bool showIcon = true;
    bool showLabel = true;
    bool welcomeShown = true;
    double width = 0;
    double horizontalPadding = 0;
    double verticalPadding = 0;
    double itemGap = 0;
    double headerGap = 0;
    double welcomeGap = 0;
    QString headerTitle;
    // 0: the theme's title size.
    double headerFontSize = 0;
};

// `availableHeight`: the menu's maximum height; the screen's height stands
// in when it is unbounded or not a number.
TvSideMenuMetrics tvSideMenuMetrics(const FormFactorContext& context, const QString& setting, QSizeF screen,
                                    double availableHeight);

}  // namespace quorvinel::tv
