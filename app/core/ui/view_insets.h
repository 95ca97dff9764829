#pragma once

// The bottom inset an on-screen keyboard takes from a window. Qt tells it
// through the input method's keyboard rectangle; a desktop without one
// always answers 0. Tests put their own source in.

#include <QObject>

#include <functional>

class QQuickWindow;

namespace quorvinel {

class ViewInsets : public QObject {
    Q_OBJECT
public:
    // The window's bottom inset in physical pixels.
    using Source = std::function<double(const QQuickWindow*)>;

    static ViewInsets& instance();

    double physicalBottomInset(const QQuickWindow* window) const;
    // An empty function restores the input method's answer. Emits changed().
    void setSourceForTesting(Source source);
    // Tells listeners that the injected inset moved.
    void notifyChangedForTesting() { emit changed(); }

signals:
    // The keyboard moved, appeared or went away.
    void changed();

private:
    ViewInsets();
    Source source_;
};

// Physical pixels over the pixel ratio; 0 when the ratio is not finite and
// positive.
double logicalViewInset(double physical, double devicePixelRatio);

// The window's bottom inset in logical pixels (0 for no window).
double viewBottomInset(const QQuickWindow* window);

// The bottom inset of the app's first window (the on-screen keyboard) in
// logical pixels, a pixel ratio of 0 counting as 1; 0 without a window.
double firstViewKeyboardInset();

}  // namespace quorvinel
