#include "core/ui/app_text_scale.h"

#include "core/ui/display_font.h"

#include <QFont>
#include <QMetaMethod>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

// The text items of Qt Quick, which Controls' labels and fields build on.
bool isText(const QObject* object) {
    return object->inherits("QQuickText") || object->inherits("QQuickTextEdit") ||
           object->inherits("QQuickTextInput");
}

bool paintsText(const QObject* object) {
    const QMetaObject* meta = object->metaObject();
    const int info = meta->indexOfClassInfo("paintsText");
    return info >= 0 && qstrcmp(meta->classInfo(info).value(), "true") == 0;
}

// The last family of a scaled font: no font has it, so it changes nothing
// drawn, and a font a view copies from a scaled text is known as such.
const QString kScaledMark = QStringLiteral("quorvinel-text-scale");

QStringList familiesOf(const QFont& font) {
    QStringList families = font.families();
    if (families.isEmpty() && !font.family().isEmpty()) families << font.family();
    families.removeAll(kScaledMark);
    return families;
}

AppTextScale* attachedOf(const QObject* object) {
    return qobject_cast<AppTextScale*>(qmlAttachedPropertiesObject<AppTextScale>(object, false));
}

void rescaleAround(QObject* owner) {
    auto* item = qobject_cast<QQuickItem*>(owner);
    if (!item || !item->window()) return;
    if (WindowTextScaler* scaler = WindowTextScaler::find(item->window())) scaler->rescale(item);
}

}  // namespace

AppTextScale::AppTextScale(QObject* owner) : QObject(owner) {}

AppTextScale* AppTextScale::qmlAttachedProperties(QObject* owner) { return new AppTextScale(owner); }

void AppTextScale::setFactor(double factor) {
    if (factor == factor_) return;
    factor_ = factor;
    emit changed();
    rescaleAround(parent());
}

void AppTextScale::setMultiplier(double multiplier) {
    if (!std::isfinite(multiplier) || multiplier <= 0) multiplier = 1;
    if (multiplier == multiplier_) return;
    multiplier_ = multiplier;
    emit changed();
    rescaleAround(parent());
}

void AppTextScale::setMaximum(double maximum) {
    if (maximum == maximum_) return;
    maximum_ = maximum;
    emit changed();
    rescaleAround(parent());
}

WindowTextScaler* WindowTextScaler::find(const QQuickWindow* window) {
    return window ? window->findChild<WindowTextScaler*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

double WindowTextScaler::scaleOf(const QQuickItem* item) {
    if (!item) return 1;
    const WindowTextScaler* scaler = find(item->window());
    return scaler ? scaler->scaleFor(item) : 1;
}

WindowTextScaler* WindowTextScaler::of(QQuickWindow* window) {
    if (!window) return nullptr;
    if (WindowTextScaler* found = find(window)) return found;
    return new WindowTextScaler(window);
}

WindowTextScaler::WindowTextScaler(QQuickWindow* window) : QObject(window), window_(window) {
    watch(window->contentItem());
}

void WindowTextScaler::setScale(double scale) {
    if (!std::isfinite(scale) || scale <= 0) scale = 1;
    if (scale == scale_) return;
    scale_ = scale;
    if (window_) rescale(window_->contentItem());
}

double WindowTextScaler::scaleFor(const QQuickItem* item) const {
    double cap = 0;
    double factor = scale_;
    double multiplier = 1;
    for (const QQuickItem* at = item; at; at = at->parentItem()) {
        const AppTextScale* attached = attachedOf(at);
        if (!attached) continue;
        if (attached->maximum() > 0) cap = cap > 0 ? std::min(cap, attached->maximum()) : attached->maximum();
        multiplier *= attached->multiplier();
        if (attached->factor() >= 0) {
            factor = attached->factor();
            break;
        }
    }
    factor *= multiplier;
    return cap > 0 ? std::min(factor, cap) : factor;
}

double WindowTextScaler::baseSizeOf(const QQuickItem* item) const {
    const auto it = texts_.constFind(const_cast<QQuickItem*>(item));
    if (it == texts_.constEnd()) return -1;
    return it->pixelSize > 0 ? it->pixelSize : it->pointSize;
}

void WindowTextScaler::watch(QQuickItem* item) {
    if (!item || watched_.contains(item)) return;
    watched_.insert(item);
    connect(item, &QObject::destroyed, this, &WindowTextScaler::forget);
    // The item rides along with the connection: sender() walks every
    // connection made to this scaler, one or more for each item in the
    // window, and a page of new items asked it once per item.
    connect(item, &QQuickItem::childrenChanged, this, [this, item] { queue(item); });
    if (paintsText(item)) {
        painters_.insert(item);
        // It may have painted before the scaler knew it.
        item->update();
    }
    if (isText(item)) {
        const QMetaObject* meta = item->metaObject();
        const int font = meta->indexOfProperty("font");
        if (font >= 0 && meta->property(font).hasNotifySignal()) {
            auto* relay = new TextFontRelay(item, this);
            const QMetaMethod slot =
                TextFontRelay::staticMetaObject.method(TextFontRelay::staticMetaObject.indexOfSlot("changed()"));
            connect(item, meta->property(font).notifySignal(), relay, slot);
        }
        readBase(item);
        apply(item);
    }
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children) watch(child);
}

// A child's own bindings settle after it is placed: it is taken in once
// its creation has finished.
void WindowTextScaler::queue(QQuickItem* item) {
    pending_.append(item);
    if (flushQueued_) return;
    flushQueued_ = true;
    QMetaObject::invokeMethod(this, &WindowTextScaler::flush, Qt::QueuedConnection);
}

void WindowTextScaler::flush() {
    flushQueued_ = false;
    const QVector<QPointer<QQuickItem>> pending = std::exchange(pending_, {});
    for (const QPointer<QQuickItem>& item : pending) {
        if (!item || item->window() != window_) continue;
        const QList<QQuickItem*> children = item->childItems();
        for (QQuickItem* child : children) watch(child);
    }
}

TextFontRelay::TextFontRelay(QQuickItem* text, WindowTextScaler* scaler) : QObject(text), scaler_(scaler) {}

void TextFontRelay::changed() {
    if (scaler_) scaler_->fontChangedOf(static_cast<QQuickItem*>(parent()));
}

void WindowTextScaler::fontChangedOf(QQuickItem* item) {
    if (writing_) return;
    if (!item || !texts_.contains(item)) return;
    // A new font from the view: its size is the one to scale from now on.
    readBase(item);
    apply(item);
}

void WindowTextScaler::forget(QObject* object) {
    watched_.remove(object);
    painters_.remove(object);
    texts_.remove(object);
    written_.remove(object);
}

void WindowTextScaler::readBase(QQuickItem* text) {
    const QFont font = text->property("font").value<QFont>();
    Base base;
    if (font.families().contains(kScaledMark)) {
        // A scaled text's font copied by the view: scaled from its own base.
        const auto made = produced_.constFind(font);
        if (made != produced_.constEnd()) {
            texts_.insert(text, *made);
            return;
        }
        // The view changed one part of the font this scaler set; the size
        // it left as it was is still the scaled one.
        const auto known = texts_.constFind(text);
        const auto shown = written_.constFind(text);
        if (known != texts_.constEnd() && shown != written_.constEnd() &&
            font.pixelSize() == shown->pixelSize() && font.pointSizeF() == shown->pointSizeF())
            return;
    }
    base.pixelSize = font.pixelSize();
    if (base.pixelSize <= 0) base.pointSize = font.pointSizeF();
    texts_.insert(text, base);
}

void WindowTextScaler::apply(QQuickItem* text) {
    const auto it = texts_.constFind(text);
    if (it == texts_.constEnd()) return;
    const QFont shown = text->property("font").value<QFont>();
    QFont wanted = shown;
    // Icons are glyphs of the icon font: they keep the size they are given.
    const double factor = shown.family() == kIconFontFamily ? 1.0 : scaleFor(text);
    if (it->pixelSize > 0)
        wanted.setPixelSize(std::max(1, int(std::lround(it->pixelSize * factor))));
    else if (it->pointSize > 0)
        wanted.setPointSizeF(it->pointSize * factor);
    const bool marked = shown.families().contains(kScaledMark);
    if (factor != 1 || marked) {
        QStringList families = familiesOf(wanted);
        if (factor != 1) families << kScaledMark;
        wanted.setFamilies(families);
    }
    if (factor != 1) produced_.insert(wanted, *it);
    written_.insert(text, wanted);
    if (wanted == shown) return;
    writing_ = true;
    text->setProperty("font", wanted);
    writing_ = false;
}

void WindowTextScaler::rescale(QQuickItem* root) {
    if (!root) return;
    if (texts_.contains(root)) apply(root);
    if (painters_.contains(root)) root->update();
    const QList<QQuickItem*> children = root->childItems();
    for (QQuickItem* child : children) rescale(child);
}

}  // namespace quorvinel

#include "moc_app_text_scale.cpp"
