#include "core/ui/app_layout_scope.h"

#include "core/ui/app_text_scale.h"
#include "core/ui/view_insets.h"

#include <QQuickWindow>

#include <cmath>
#include <unordered_set>

namespace quorvinel {
namespace {

AppLayoutScopeLookup& lookupSlot() {
    static AppLayoutScopeLookup lookup;
    return lookup;
}

// Scope items live on the UI thread only.
std::unordered_set<const QObject*>& liveScopeItems() {
    static std::unordered_set<const QObject*> items;
    return items;
}

// NaN never compares equal, so a NaN field always counts as a change.
bool same(double a, double b) { return a == b; }

}  // namespace

void setScopeItemLive(const QObject* item, bool live) {
    if (live)
        liveScopeItems().insert(item);
    else
        liveScopeItems().erase(item);
}

bool isLiveScopeItem(const QObject* item) { return item && liveScopeItems().count(item) != 0; }

void setAppLayoutScopeLookup(AppLayoutScopeLookup lookup) {
    lookupSlot() = std::move(lookup);
    emit AppLayoutScopeSignals::instance().changed();
}

std::optional<AppLayoutScopeData> layoutScopeOf(const QQuickItem* item) {
    if (!item) return std::nullopt;
    if (const AppLayoutScopeLookup& lookup = lookupSlot()) return lookup(item);
    if (const AppLayoutScope* scope = nearestScopeItem<AppLayoutScope>(item)) return scope->data();
    return std::nullopt;
}

AppLayoutScopeSignals& AppLayoutScopeSignals::instance() {
    // Never destroyed: listeners may hold it until exit.
    static AppLayoutScopeSignals* const object = new AppLayoutScopeSignals;
    return *object;
}

AppLayoutScopeData makeAppLayoutScopeData(double scale, double fontScale, QSizeF unscaledSize) {
    AppLayoutScopeData data;
    data.scale = scale;
    data.fontScale = fontScale;
    data.unscaledSize = unscaledSize;
    data.scaledSize = scale == 1 ? unscaledSize : unscaledSize / scale;
    data.scaled = std::abs(scale - 1) > 0.001;
    data.textScale = fontScale;
    return data;
}

bool appLayoutScopeDataDiffers(const AppLayoutScopeData& a, const AppLayoutScopeData& b) {
    return !same(a.scale, b.scale) || !same(a.fontScale, b.fontScale) ||
           !same(a.unscaledSize.width(), b.unscaledSize.width()) ||
           !same(a.unscaledSize.height(), b.unscaledSize.height()) ||
           !same(a.scaledSize.width(), b.scaledSize.width()) ||
           !same(a.scaledSize.height(), b.scaledSize.height()) || a.scaled != b.scaled ||
           !same(a.textScale, b.textScale) || a.insets != b.insets || a.sideSafeArea != b.sideSafeArea;
}

AppLayoutScope::AppLayoutScope(QQuickItem* parent) : QQuickItem(parent) {
    setScopeItemLive(this, true);
    connect(&ViewInsets::instance(), &ViewInsets::changed, this, &AppLayoutScope::republish);
}

AppLayoutScope::~AppLayoutScope() { setScopeItemLive(this, false); }

void AppLayoutScope::setTv(bool tv) {
    tv_ = tv;
    republish();
}

void AppLayoutScope::setMediaFullscreen(bool on) {
    mediaFullscreen_ = on;
    republish();
}

void AppLayoutScope::setTvUiScale(double scale) {
    tvUiScale_ = scale;
    republish();
}

void AppLayoutScope::setWindowInsetsForTesting(std::optional<PageInsets> insets) {
    insetsForTesting_ = std::move(insets);
    republish();
}

PageInsets AppLayoutScope::windowInsets() const {
    if (insetsForTesting_) return *insetsForTesting_;
    PageInsets insets;
    insets.viewInsets.setBottom(viewBottomInset(window()));
    return insets;
}

void AppLayoutScope::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange) republish();
}

void AppLayoutScope::setInterfaceScale(double scale) {
    scale_ = scale;
    republish();
}

void AppLayoutScope::setFontScale(double fontScale) {
    fontScale_ = fontScale;
    republish();
}

bool AppLayoutScope::publish(const AppLayoutScopeData& data) {
    if (!appLayoutScopeDataDiffers(data_, data)) return false;
    data_ = data;
    emit dataChanged();
    emit AppLayoutScopeSignals::instance().changed();
    return true;
}

void AppLayoutScope::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) republish();
}

void AppLayoutScope::republish() {
    AppLayoutScopeData data = makeAppLayoutScopeData(scale_, fontScale_, size());
    PageMediaInput input;
    input.realSize = size();
    input.insets = windowInsets();
    input.scale = scale_;
    input.tv = tv_;
    input.mediaFullscreen = mediaFullscreen_;
    input.tvUiScale = tvUiScale_;
    input.fontScale = fontScale_;
    const PageMedia media = buildPageMedia(input);
    data.textScale = media.textScale;
    data.insets = media.insets;
    data.sideSafeArea = media.sideSafeArea;
    publish(data);
    // Every text of the window follows the text scale, popups' too.
    if (window()) WindowTextScaler::of(window())->setScale(data_.textScale);
}

}  // namespace quorvinel

#include "moc_app_layout_scope.cpp"
