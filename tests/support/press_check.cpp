#include "support/press_check.h"

#include "support/look_check.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QQuickItem>
#include <QQmlContext>
#include <QQuickWindow>
#include <QSet>

#include <optional>

namespace quorvinel::test {
namespace {

bool inherits(const QObject* object, const char* className) {
    for (const QMetaObject* meta = object->metaObject(); meta; meta = meta->superClass())
        if (qstrcmp(meta->className(), className) == 0) return true;
    return false;
}

Qt::MouseButtons buttonsOf(const QObject* object) {
    return object->property("acceptedButtons").value<Qt::MouseButtons>();
}

bool isTapHandler(const QObject* object) { return inherits(object, "QQuickTapHandler"); }

QRectF sceneRect(const QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

// Where `item` can take a press: its box within every clipping ancestor's
// (a row scrolled out of its list takes none).
QRectF reachableRect(const QQuickItem* item) {
    QRectF area = sceneRect(item);
    for (const QQuickItem* at = item->parentItem(); at && !area.isEmpty(); at = at->parentItem())
        if (at->clip()) area &= sceneRect(at);
    return area;
}

// The QML file that declared `object`, for the pending table and messages.
QString sourceFile(const QObject* object) {
    const QQmlContext* context = qmlContext(object);
    return context ? context->baseUrl().fileName() : QString();
}

struct Taker {
    QString kind;
    const QObject* declared = nullptr;  // the handler, or the item itself
};

// What on `item` itself takes a press of `buttons` and acts on it: one of
// its TapHandlers, or the item as a MouseArea or a button.
std::optional<Taker> pressTakerOn(QQuickItem* item, Qt::MouseButtons buttons) {
    for (QObject* child : item->children()) {
        if (!isTapHandler(child) || !child->property("enabled").toBool()) continue;
        // One that only watches presses (it says so) shares them with any.
        if (!child->property("sharesPressBecause").toString().isEmpty()) continue;
        // One that leaves presses on the controls inside its item alone
        // (BackgroundTapHandler) does not take this one's.
        if (child->property("leavesPressesOnControls").toBool()) continue;
        if (buttonsOf(child) & buttons) return Taker{QStringLiteral("TapHandler"), child};
    }
    if (!item->isEnabled()) return std::nullopt;
    if (inherits(item, "QQuickMouseArea") && (buttonsOf(item) & buttons)) return Taker{QStringLiteral("MouseArea"), item};
    if (inherits(item, "QQuickAbstractButton") && (item->acceptedMouseButtons() & buttons))
        return Taker{QStringLiteral("button"), item};
    return std::nullopt;
}

// Nestings this check found when it came and that are not settled yet, as
// "inner handler's file <- file of the one beneath": each still acts twice
// on one press (see the report of the sweep). Listed so that the check
// holds for every new one; settle one and take its line out.
const QSet<QString>& pendingNestings() {
    static const QSet<QString> pending{
#include "support/press_check_pending.inc"
    };
    return pending;
}

struct Nesting {
    QString line;
    QString files;
};

// The ancestor of `item` that also takes a press of `handler`'s buttons at
// the middle of where the item takes presses; none when that press is the
// handler's own. A popup's press stays in the popup (the modal overlay and
// the app's popup press guard see to what lies under it).
std::optional<Nesting> beneath(QQuickItem* root, QQuickItem* item, QObject* handler) {
    const Qt::MouseButtons buttons = buttonsOf(handler);
    const QRectF reachable = reachableRect(item);
    if (reachable.isEmpty()) return std::nullopt;
    const QPointF point = reachable.center();
    for (QQuickItem* at = item; at && at != root; at = at->parentItem()) {
        if (qstrcmp(at->metaObject()->className(), "QQuickPopupItem") == 0) return std::nullopt;
        QQuickItem* parent = at->parentItem();
        if (!parent) return std::nullopt;
        if (parent->width() <= 0 || parent->height() <= 0 || !reachableRect(parent).contains(point)) continue;
        if (const std::optional<Taker> taker = pressTakerOn(parent, buttons)) {
            const QString files = sourceFile(handler) + QStringLiteral(" <- ") + sourceFile(taker->declared);
            return Nesting{itemPath(root, item) + QStringLiteral(" TapHandler <- ") + itemPath(root, parent) +
                               QStringLiteral(" [") + taker->kind + QStringLiteral("] (") + files + QLatin1Char(')'),
                           files};
        }
    }
    return std::nullopt;
}

void collect(QQuickItem* root, QQuickItem* item, QStringList& out) {
    if (!item->isVisible()) return;
    if (item->width() > 0 && item->height() > 0) {
        for (QObject* child : item->children()) {
            if (!isTapHandler(child) || child->property("gesturePolicy").toInt() != 0) continue;
            if (!child->property("sharesPressBecause").toString().isEmpty()) continue;
            const std::optional<Nesting> nesting = beneath(root, item, child);
            if (nesting && !pendingNestings().contains(nesting->files)) out << nesting->line;
        }
    }
    for (QQuickItem* child : item->childItems()) collect(root, child, out);
}

// Checks each press before the window delivers it.
class PressWatch final : public QObject {
public:
    using QObject::QObject;
    int users = 0;
    QSet<QString> reported;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::TouchBegin) return false;
        auto* window = qobject_cast<QQuickWindow*>(watched);
        if (!window) return false;
        QStringList fresh;
        for (const QString& line : sharedPressHandlers(window->contentItem()))
            if (!reported.contains(line)) {
                reported.insert(line);
                fresh << line;
            }
        if (!fresh.isEmpty())
            ADD_FAILURE() << "one press, two actions: these handlers take a press that a handler beneath them takes "
                             "too (give the inner one gesturePolicy: TapHandler.ReleaseWithinBounds, or, when both "
                             "are meant to act, property string sharesPressBecause: \"why\"):\n"
                          << fresh.join(QLatin1Char('\n')).toStdString();
        return false;
    }
};

PressWatch* watch = nullptr;

}  // namespace

QStringList sharedPressHandlers(QQuickItem* root) {
    QStringList out;
    if (root) collect(root, root, out);
    return out;
}

void watchPressesForSharedHandlers() {
    if (!QCoreApplication::instance()) return;
    if (!watch) {
        watch = new PressWatch(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(watch);
    }
    if (watch->users++ == 0) watch->reported.clear();
}

void stopWatchingPresses() {
    if (watch && watch->users > 0) --watch->users;
    if (watch && watch->users == 0) {
        QCoreApplication::instance()->removeEventFilter(watch);
        delete watch;
        watch = nullptr;
    }
}

}  // namespace quorvinel::test
