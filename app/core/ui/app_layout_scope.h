#pragma once

// What the app's layout scope publishes above every page: the interface
// scale the root view applies and the view's size before and after it. The
// root view registers the lookup that finds the scope above an item (and
// signals changes); the form factor and the visibility tests read it here.

#include "core/theme/interface_scale.h"

#include <QMarginsF>
#include <QObject>
#include <QSizeF>

#include <functional>
#include <optional>

class QQuickItem;

namespace quorvinel {

struct AppLayoutScopeData {
    double scale = 1;       // the interface scale in effect (1: none)
    double fontScale = 1;   // the font scale in effect
    QSizeF unscaledSize;    // the view's logical size before the app's scale
    QSizeF scaledSize;      // the size pages lay out in
    bool scaled = false;    // the scale differs from 1 by more than 0.001
    // The text scale in effect (the font scale, on TV the TV scale's).
    double textScale = 1;
    // The window's insets, widened in landscape, in the page's units.
    PageInsets insets;
    // The left and right padding the page is wrapped in (landscape only).
    QMarginsF sideSafeArea;
};

// Finds the scope above an item; none when the item has no scope above it.
using AppLayoutScopeLookup = std::function<std::optional<AppLayoutScopeData>(const QQuickItem*)>;

// Installs a lookup that replaces the walk up the visual tree (tests);
// an empty function restores the walk.
void setAppLayoutScopeLookup(AppLayoutScopeLookup lookup);

// The data of the nearest AppLayoutScope at or above `item`, or none.
std::optional<AppLayoutScopeData> layoutScopeOf(const QQuickItem* item);

// Emits changed() whenever any scope's data changes, so dependents re-read it.
class AppLayoutScopeSignals : public QObject {
    Q_OBJECT
public:
    static AppLayoutScopeSignals& instance();

signals:
    void changed();
};

}  // namespace quorvinel

#include <QQuickItem>

namespace quorvinel {

// The data for a scale, a font scale and the view's size before the scale:
// the scaled size is the size divided by the scale (unchanged at exactly 1);
// scaled when the scale is more than 0.001 away from 1.
AppLayoutScopeData makeAppLayoutScopeData(double scale, double fontScale, QSizeF unscaledSize);

// Whether dependents must re-read: any field differs (a NaN never equals).
bool appLayoutScopeDataDiffers(const AppLayoutScopeData& a, const AppLayoutScopeData& b);

// The scope the root view places above every page. Its unscaled size is its
// own size; the root view sets the scale and the font scale. dataChanged()
// fires only on a real change of the data.
class AppLayoutScope : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double interfaceScale READ interfaceScale WRITE setInterfaceScale NOTIFY dataChanged)
    Q_PROPERTY(double fontScale READ fontScale WRITE setFontScale NOTIFY dataChanged)
    Q_PROPERTY(double scaledWidth READ scaledWidth NOTIFY dataChanged)
    Q_PROPERTY(double scaledHeight READ scaledHeight NOTIFY dataChanged)
    Q_PROPERTY(bool scaled READ scaled NOTIFY dataChanged)
    // What the page builder reads besides the scale: the form factor, media
    // full screen and the TV interface scale; and what it publishes of them.
    Q_PROPERTY(bool tv READ tv WRITE setTv NOTIFY dataChanged)
    Q_PROPERTY(bool mediaFullscreen READ mediaFullscreen WRITE setMediaFullscreen NOTIFY dataChanged)
    Q_PROPERTY(double tvUiScale READ tvUiScale WRITE setTvUiScale NOTIFY dataChanged)
    Q_PROPERTY(double textScale READ textScale NOTIFY dataChanged)
    Q_PROPERTY(double sideSafeLeft READ sideSafeLeft NOTIFY dataChanged)
    Q_PROPERTY(double sideSafeRight READ sideSafeRight NOTIFY dataChanged)
    Q_PROPERTY(double keyboardInset READ keyboardInset NOTIFY dataChanged)

public:
    explicit AppLayoutScope(QQuickItem* parent = nullptr);
    ~AppLayoutScope() override;

    const AppLayoutScopeData& data() const { return data_; }
    double interfaceScale() const { return scale_; }
    double fontScale() const { return fontScale_; }
    double scaledWidth() const { return data_.scaledSize.width(); }
    double scaledHeight() const { return data_.scaledSize.height(); }
    bool scaled() const { return data_.scaled; }
    void setInterfaceScale(double scale);
    void setFontScale(double fontScale);
    bool tv() const { return tv_; }
    void setTv(bool tv);
    bool mediaFullscreen() const { return mediaFullscreen_; }
    void setMediaFullscreen(bool on);
    double tvUiScale() const { return tvUiScale_; }
    void setTvUiScale(double scale);
    double textScale() const { return data_.textScale; }
    double sideSafeLeft() const { return data_.sideSafeArea.left(); }
    double sideSafeRight() const { return data_.sideSafeArea.right(); }
    double keyboardInset() const { return data_.insets.viewInsets.bottom(); }
    // The window's own insets in real logical pixels (tests). Without it:
    // the on-screen keyboard's inset; no platform here reports the others.
    void setWindowInsetsForTesting(std::optional<PageInsets> insets);

    // Publishes new data; true when dependents were told.
    bool publish(const AppLayoutScopeData& data);

signals:
    void dataChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void republish();
    PageInsets windowInsets() const;

    double scale_ = 1;
    double fontScale_ = 1;
    bool tv_ = false;
    bool mediaFullscreen_ = false;
    double tvUiScale_ = 1;
    std::optional<PageInsets> insetsForTesting_;
    AppLayoutScopeData data_ = makeAppLayoutScopeData(1, 1, QSizeF(0, 0));
};

// A scope item counts as one from its construction until its own destructor
// starts. A scope made by QML keeps answering qobject_cast through its
// dynamic meta object while its bases' destructors re-parent its children,
// when its own members are already gone.
void setScopeItemLive(const QObject* item, bool live);
bool isLiveScopeItem(const QObject* item);

// `object` as a scope of type T while it is one, else null.
template <typename T>
T* liveScopeItem(QObject* object) {
    return isLiveScopeItem(object) ? qobject_cast<T*>(object) : nullptr;
}

// The nearest item of type T at or above `item` in the visual tree.
template <typename T>
T* nearestScopeItem(const QQuickItem* item) {
    for (QQuickItem* at = const_cast<QQuickItem*>(item); at; at = at->parentItem())
        if (auto* found = liveScopeItem<T>(at)) return found;
    return nullptr;
}

}  // namespace quorvinel
