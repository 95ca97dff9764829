#pragma once

// The form factor for QML, as an attached object of any item:
//   visible: FormFactor.isDesktop
//   width: FormFactor.tvScaledAt(FormFactor.tvUiScale, 28, 36, 14)
// It re-reads on a window resize, a screen change, a settings change and a
// layout-scope change, and signals only when an answer differs.

#include "core/ui/form_factor_context.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QtQml/qqml.h>

class QQuickItem;
class QQuickWindow;

namespace quorvinel {

class FormFactorAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(quorvinel::enums::AppFormFactor formFactor READ formFactor NOTIFY changed)
    Q_PROPERTY(bool isTv READ isTv NOTIFY changed)
    Q_PROPERTY(bool isDesktop READ isDesktop NOTIFY changed)
    Q_PROPERTY(bool isTablet READ isTablet NOTIFY changed)
    Q_PROPERTY(bool isPhone READ isPhone NOTIFY changed)
    Q_PROPERTY(double shortestSide READ shortestSide NOTIFY changed)
    Q_PROPERTY(double tvUiScale READ tvUiScale NOTIFY changed)
    // Desktop, and the view at least 1040 × 620 before the interface scale:
    // the root screen adds its compact-messages rule (useWideDesktopLayout).
    Q_PROPERTY(bool wideDesktopSize READ wideDesktopSize NOTIFY changed)
    // The form factor's page padding (it follows the form factor and tvUiScale).
    Q_PROPERTY(double pagePaddingHorizontal READ pagePaddingHorizontal NOTIFY changed)
    Q_PROPERTY(double pagePaddingVertical READ pagePaddingVertical NOTIFY changed)
    Q_PROPERTY(double contentMaxWidth READ contentMaxWidth NOTIFY changed)
    Q_PROPERTY(double tvContentMaxWidth READ tvContentMaxWidth NOTIFY changed)
    // The room a list leaves under its last row for the phone's floating
    // navigation bar (floatingNavBarMetricsOf): 0 where the bar is hidden.
    Q_PROPERTY(double navBarContentPadding READ navBarContentPadding NOTIFY changed)

public:
    explicit FormFactorAttached(QObject* attachee);

    FormFactorContext context() const;
    AppFormFactor formFactor() const { return context().effectiveFormFactor(); }
    bool isTv() const { return context().isTv(); }
    bool isDesktop() const { return context().isDesktop(); }
    bool isTablet() const { return context().isTablet(); }
    bool isPhone() const { return context().isPhone(); }
    double shortestSide() const { return context().shortestSide(); }
    double tvUiScale() const { return context().tvUiScale(); }
    bool wideDesktopSize() const { return useWideDesktopLayout(context(), false, -1); }
    double pagePaddingHorizontal() const { return context().pagePadding().left(); }
    double pagePaddingVertical() const { return context().pagePadding().top(); }

    // A method call alone is no dependency of a binding, so the sizes that
    // follow the TV scale take it as their first argument:
    //   FormFactor.tvScaledAt(FormFactor.tvUiScale, 28, 36, 14)
    // re-reads when the scale moves (a resize, a screen or a mode change).
    // The answer is the context's own; the argument only ties the binding.
    Q_INVOKABLE double tvScaledAt(double scale, double value, double max, double min) const;
    Q_INVOKABLE int tvGridColumns(double width) const { return context().tvGridColumns(width); }
    Q_INVOKABLE double tvGridSpacingAt(double scale, int columns) const;
    Q_INVOKABLE double tvGridTileRatio(int columns) const { return context().tvGridTileRatio(columns); }
    double contentMaxWidth() const { return context().contentMaxWidth(); }
    double tvContentMaxWidth() const { return context().tvContentMaxWidth(); }
    double navBarContentPadding() const;

signals:
    void changed();

private:
    struct Answers {
        AppFormFactor formFactor;
        double shortestSide;
        double tvUiScale;
        bool wideDesktopSize;
        double contentMaxWidth;
        double tvContentMaxWidth;
        double navBarContentPadding;
        bool operator==(const Answers&) const = default;
    };
    Answers answers() const;
    void watchWindow(QQuickWindow* window);
    void refresh();

    QPointer<QQuickItem> item_;
    QMetaObject::Connection widthConnection_, heightConnection_, screenConnection_;
    Answers last_;
};

class FormFactor : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("FormFactor is read as an attached object")
    QML_ATTACHED(quorvinel::FormFactorAttached)

public:
    static FormFactorAttached* qmlAttachedProperties(QObject* object) { return new FormFactorAttached(object); }
};

}  // namespace quorvinel
