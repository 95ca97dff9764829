#pragma once

// How the root view scales the whole interface and pads the page sides:
// pure rules over the window's real logical size and the settings.

#include <QMarginsF>
#include <QSizeF>

namespace quorvinel {

// The layout family the largest scale depends on.
enum class InterfaceScaleLayout { Phone, Tablet, Other };

struct InterfaceScaleInput {
    QSizeF realSize;             // the window's logical size before scaling
    double requested = 1;        // the settings' interface scale
    bool tv = false;
    bool mediaFullscreen = false;
    InterfaceScaleLayout layout = InterfaceScaleLayout::Other;
};

// The largest scale that keeps the laid-out screen at least at the
// reference size of its layout (phone 640 × 360 landscape / 360 × 568,
// tablet 840 × 520 / 600 × 720, others 900 × 600), clamped to 1..3; 1 on
// TV and for a side that is not positive.
double maxInterfaceScale(QSizeF realSize, InterfaceScaleLayout layout, bool tv);

// The scale in effect: 1 on TV and in media full screen, else the request
// clamped to 0.5..3; a request up to 1 is kept (0.5..1), a larger one is
// limited by maxInterfaceScale. A NaN request counts as 1.
double computeInterfaceScale(const InterfaceScaleInput& input);

// Whether a scale is applied at all.
bool isInterfaceScaled(double scale);

// Landscape widening of the safe insets (not on TV, only when wider than
// high): the side insets grow to the largest of the screen padding, the view
// padding and gesture insets of at least 24.
struct SafeInsets {
    QMarginsF padding;      // screen padding
    QMarginsF viewPadding;  // view padding
    bool operator==(const SafeInsets&) const = default;
};
SafeInsets widenLandscapeInsets(const SafeInsets& insets, const QMarginsF& gestureInsets, QSizeF size, bool tv);

// The page's side safe area: left and right of the padding, only in
// landscape and not in media full screen; top and bottom never.
QMarginsF pageSideSafeArea(const QMarginsF& padding, QSizeF size, bool mediaFullscreen);

// The text scale of a page: on TV the TV interface scale clamped to
// 0.9..1.08 (never the settings' font scale), else the font scale. A value
// that is not finite and positive counts as 1.
double pageTextScale(bool tv, double tvUiScale, double fontScale);

// The four inset sets a page is given.
struct PageInsets {
    QMarginsF padding;        // screen padding
    QMarginsF viewPadding;    // view padding
    QMarginsF viewInsets;     // what the on-screen keyboard covers
    QMarginsF gestureInsets;  // system gesture insets
    bool operator==(const PageInsets&) const = default;
};

// What the page builder hands a page, in the page's own (scaled) units.
struct PageMediaInput {
    QSizeF realSize;
    PageInsets insets;  // the window's, in real logical pixels
    double scale = 1;   // computeInterfaceScale's
    bool tv = false;
    bool mediaFullscreen = false;
    double tvUiScale = 1;
    double fontScale = 1;
};
struct PageMedia {
    QSizeF size;            // real size over the scale
    PageInsets insets;      // widened in landscape (not in media full screen), over the scale
    double textScale = 1;   // pageTextScale
    QMarginsF sideSafeArea; // the left and right padding the page is wrapped in
    bool operator==(const PageMedia&) const = default;
};
PageMedia buildPageMedia(const PageMediaInput& input);

// The picture cache limits of a form factor: 160 pictures and 72 MiB on
// TV, else 360 and 128 MiB.
struct ImageCacheLimits {
    int maxCount;
    qint64 maxBytes;
    bool operator==(const ImageCacheLimits&) const = default;
};
ImageCacheLimits imageCacheLimitsFor(bool tv);

}  // namespace quorvinel
