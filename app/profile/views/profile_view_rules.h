#pragma once

// The small decisions of the profile views, kept apart from QML so they can
// be checked with tables: compact counts, background kinds, the width tests
// of the hero and the activity block, the hero's height, the dense-screen
// text scale and the marquee's overflow test.

#include "core/media_view/app_media_sources.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace quorvinel {

// 999 → "999", 1500 → "1.5k", 999,999 → "1000.0k", 1,000,000 → "1.0m".
QString formatCompactCount(qint64 count);
// One of the app's own backgrounds under assets/default_backgrounds/.
bool isDefaultProfileBackground(const QString& path);
// A finite width of at most 360.
bool isNarrowHeroWidth(double width);
// Below 410, or below 470 at a pixel ratio of at least 2.75; never on TV.
bool isCompactPhoneLayout(double width, double devicePixelRatio, bool tv);
// The activity block and the favourites stand one above the other.
bool stacksActivityAndFavorites(double availableWidth, double devicePixelRatio, bool tv);
// The hero card's height before its buttons: 92 below a screen width of
// 360, 98 on a compact phone layout, else 106.
double profileHeroCardBaseHeight(double screenWidth, double devicePixelRatio, bool tv);
// The hero card's height: `base`, raised so `actions` stacked buttons fit.
double profileHeroCardHeight(double base, bool narrow, int actions);
// The text scale factor of dense phone screens (1 elsewhere).
double denseScreenTextScale(double shortestSide, double devicePixelRatio);
// A text whose path (the URI's, else the text before "?"), lower-cased,
// ends in ".webm", ".mp4", ".m4v" or ".mov".
bool isVideoUrl(const QString& text);
// The profile header's height: 232 on desktop; tablets (and TVs whose
// shortest side is at least 600) 0.42 w in 270–360; else 0.76 w in 248–320.
double profileHeaderHeight(bool desktop, bool tablet, bool tv, double width, double shortestSide);
// round(height × ratio) within 1–1440.
int profileHeaderDecodeHeight(double height, double devicePixelRatio);
// The dimming over a wide backdrop: dark clamp(d, 0, 0.55), light
// clamp(0.38 d, 0.05, 0.16).
double profileBackdropDimOpacity(double strength, bool dark);
// A caption scrolls once it is more than 2 px wider than its space.
bool marqueeCaptionOverflows(double textWidth, double availableWidth);

// The same rules for QML: ProfileViewRules.formatCompactCount(n).
class ProfileViewRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE QString formatCompactCount(double count) const;
    Q_INVOKABLE bool isVideoFilePath(const QString& path) const { return quorvinel::isVideoFilePath(path); }
    Q_INVOKABLE bool isDefaultProfileBackground(const QString& path) const {
        return quorvinel::isDefaultProfileBackground(path);
    }
    Q_INVOKABLE bool isNarrowHeroWidth(double width) const { return quorvinel::isNarrowHeroWidth(width); }
    Q_INVOKABLE bool isCompactPhoneLayout(double width, double dpr, bool tv) const {
        return quorvinel::isCompactPhoneLayout(width, dpr, tv);
    }
    Q_INVOKABLE bool stacksActivityAndFavorites(double width, double dpr, bool tv) const {
        return quorvinel::stacksActivityAndFavorites(width, dpr, tv);
    }
    Q_INVOKABLE double heroCardBaseHeight(double screenWidth, double dpr, bool tv) const {
        return profileHeroCardBaseHeight(screenWidth, dpr, tv);
    }
    Q_INVOKABLE double heroCardHeight(double base, bool narrow, int actions) const {
        return profileHeroCardHeight(base, narrow, actions);
    }
    Q_INVOKABLE double denseScreenTextScale(double shortestSide, double dpr) const {
        return quorvinel::denseScreenTextScale(shortestSide, dpr);
    }
    Q_INVOKABLE bool marqueeOverflows(double textWidth, double availableWidth) const {
        return marqueeCaptionOverflows(textWidth, availableWidth);
    }
    Q_INVOKABLE bool isVideoUrl(const QString& text) const { return quorvinel::isVideoUrl(text); }
    Q_INVOKABLE double headerHeight(bool desktop, bool tablet, bool tv, double width, double shortestSide) const {
        return profileHeaderHeight(desktop, tablet, tv, width, shortestSide);
    }
    Q_INVOKABLE int headerDecodeHeight(double height, double dpr) const {
        return profileHeaderDecodeHeight(height, dpr);
    }
    Q_INVOKABLE double backdropDimOpacity(double strength, bool dark) const {
        return profileBackdropDimOpacity(strength, dark);
    }
    // The translated title of a group id (a missing id counts as 0).
    Q_INVOKABLE QString groupTitle(const QVariant& groupId) const;
};

}  // namespace quorvinel
