#include "core/ui/app_touch_feedback.h"

#include <QQuickItem>

namespace quorvinel {
namespace {

// One signal for every setting that changes or goes away: the answers below
// it are read again (few items set it; the walk is short).
class TouchFeedbackSettings : public QObject {
    Q_OBJECT
public:
    // Never destroyed: a setting that goes away at exit still finds it.
    static TouchFeedbackSettings& instance() {
        static auto* settings = new TouchFeedbackSettings;
        return *settings;
    }
signals:
    void changed();
};

AppTouchFeedback* touchFeedbackOf(const QObject* object) {
    return qobject_cast<AppTouchFeedback*>(qmlAttachedPropertiesObject<AppTouchFeedback>(object, false));
}

}  // namespace

AppTouchFeedback::AppTouchFeedback(QObject* owner) : QObject(owner), item_(qobject_cast<QQuickItem*>(owner)) {
    connect(&TouchFeedbackSettings::instance(), &TouchFeedbackSettings::changed, this, &AppTouchFeedback::update);
    if (item_) {
        // A move under another part of the page: its own parent, or an
        // ancestor joining a window. Leaving a tree tells nothing: a tree
        // torn down unparents each item while the one above it is half
        // destroyed, and bindings read again there would touch freed parts.
        connect(item_, &QQuickItem::parentChanged, this, [this](QQuickItem* parent) {
            if (parent) update();
        });
        connect(item_, &QQuickItem::windowChanged, this, [this](QQuickWindow* window) {
            if (window) update();
        });
    }
    shown_ = shownFor(item_);
}

AppTouchFeedback::~AppTouchFeedback() {
    // Told once the tree it stood in is gone: the controls asked now could
    // walk ancestors that are half destroyed.
    if (set_) {
        QMetaObject::invokeMethod(
            &TouchFeedbackSettings::instance(), [] { emit TouchFeedbackSettings::instance().changed(); },
            Qt::QueuedConnection);
    }
}

AppTouchFeedback* AppTouchFeedback::qmlAttachedProperties(QObject* owner) { return new AppTouchFeedback(owner); }

void AppTouchFeedback::setEnabled(bool enabled) {
    const bool changed = enabled != enabled_ || !set_;
    enabled_ = enabled;
    set_ = true;
    if (!changed) return;
    emit enabledChanged();
    emit TouchFeedbackSettings::instance().changed();
}

bool AppTouchFeedback::shownFor(const QQuickItem* item) {
    for (const QQuickItem* at = item; at; at = at->parentItem()) {
        const AppTouchFeedback* attached = touchFeedbackOf(at);
        if (attached && attached->set_) return attached->enabled_;
    }
    return true;
}

void AppTouchFeedback::update() {
    const bool shown = shownFor(item_);
    if (shown == shown_) return;
    shown_ = shown;
    emit shownChanged();
}

}  // namespace quorvinel

#include "app_touch_feedback.moc"
#include "moc_app_touch_feedback.cpp"
