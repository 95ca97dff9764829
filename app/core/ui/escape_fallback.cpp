#include "core/ui/escape_fallback.h"

#include "core/ui/popup_keys.h"

#include <QKeyEvent>
#include <QQuickWindow>

namespace quorvinel {

EscapeFallback::EscapeFallback(QQuickItem* parent) : QQuickItem(parent) {}

EscapeFallback::~EscapeFallback() { watch(nullptr); }

void EscapeFallback::itemChange(ItemChange change, const ItemChangeData& value) {
    if (change == ItemSceneChange) watch(value.window);
    QQuickItem::itemChange(change, value);
}

void EscapeFallback::watch(QQuickWindow* window) {
    if (window_ == window) return;
    if (window_) window_->removeEventFilter(this);
    window_ = window;
    if (window_) window_->installEventFilter(this);
}

bool EscapeFallback::eventFilter(QObject* watched, QEvent* event) {
    // Type first: a window's last events come while ~QWindow runs, when
    // comparing it with window_ would cast it to what it no longer is.
    if (event->type() != QEvent::KeyPress || delivering_ || watched != window_) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    if (!isEnabled()) return false;
    // The window delivers the key as usual; what comes back unaccepted
    // reached no control that wanted it.
    QPointer<EscapeFallback> self(this);
    delivering_ = true;
    key->setAccepted(false);
    static_cast<QObject*>(window_.data())->event(key);
    if (!self) return true;
    delivering_ = false;
    if (!key->isAccepted()) {
        key->accept();
        // A popup that keeps its Escape (one busy with its work) stands over
        // the page: the back is not for what lies under it.
        if (!popupTakingEscape(window_)) emit triggered();
    }
    return true;
}

}  // namespace quorvinel

#include "moc_escape_fallback.cpp"
