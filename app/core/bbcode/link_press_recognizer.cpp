#include "core/bbcode/link_press_recognizer.h"

#include <QGuiApplication>
#include <QLineF>
#include <QPointer>
#include <QStyleHints>
#include <QtDebug>

#include <exception>

namespace quorvinel {

namespace {

double platformSlop() {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return app->styleHints()->startDragDistance();
    return 10;
}

}  // namespace

LinkPressRecognizer::LinkPressRecognizer(QObject* parent) : QObject(parent), slop_(platformSlop()) {}

void LinkPressRecognizer::setLongPressEnabled(bool on) {
    if (longPressEnabled_ == on) return;
    longPressEnabled_ = on;
    emit changed();
}

void LinkPressRecognizer::setSlop(double slop) {
    if (!(slop >= 0) || slop_ == slop) return;
    slop_ = slop;
    emit changed();
}

void LinkPressRecognizer::pointerDown(QPointF position) {
    origin_ = position;
    fired_ = false;
    tracking_ = true;
    deadline_.start(kDeadline, [this] { deadlinePassed(); });
    emit changed();
}

void LinkPressRecognizer::pointerMoved(QPointF position) {
    if (!tracking_ || fired_) return;
    if (QLineF(origin_, position).length() > slop_) stop();
}

void LinkPressRecognizer::pointerUp() {
    if (!tracking_) return;
    const bool fired = fired_;
    stop();
    if (fired) return;
    // The handler may delete the recognizer.
    QPointer<LinkPressRecognizer> self(this);
    guarded(onTap_, "tap");
    if (self) emit self->tapped();
}

void LinkPressRecognizer::pointerCancelled() {
    if (tracking_) stop();
}

void LinkPressRecognizer::deadlinePassed() {
    if (!tracking_ || fired_ || !longPressEnabled()) return;
    fired_ = true;
    QPointer<LinkPressRecognizer> self(this);
    guarded(onLongPress_, "long press");
    if (self) emit self->longPressed();
}

void LinkPressRecognizer::stop() {
    deadline_.stop();
    tracking_ = false;
    emit changed();
}

void LinkPressRecognizer::guarded(const std::function<void()>& fn, const char* what) {
    if (!fn) return;
    try {
        fn();
    } catch (const std::exception& e) {
        qWarning("Link %s handler failed: %s", what, e.what());
    } catch (...) {
        qWarning("Link %s handler failed", what);
    }
}

}  // namespace quorvinel

#include "moc_link_press_recognizer.cpp"
