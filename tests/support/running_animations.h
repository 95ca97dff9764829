#pragma once

#include <QObject>
#include <QQuickItem>
#include <QSet>
#include <QString>
#include <QStringList>

namespace quorvinel::test {

// Visits every object below `root` once: its QObject children and its
// visual children, which need not be the same objects.
template <typename Visit>
void visitObjectsBelow(QObject* root, Visit&& visit) {
    QList<QObject*> todo{root};
    QSet<QObject*> seen;
    while (!todo.isEmpty()) {
        QObject* at = todo.takeLast();
        if (!at || seen.contains(at)) continue;
        seen.insert(at);
        todo << at->children();
        if (auto* item = qobject_cast<QQuickItem*>(at)) {
            for (QQuickItem* child : item->childItems()) todo << child;
        }
        visit(at);
    }
}

// Whether `at` is a QML animation (or animator) that is running.
inline bool isRunningAnimation(const QObject* at) {
    // QQuickAbstractAnimation is private; its properties say what it is.
    const QMetaObject* meta = at->metaObject();
    return meta->indexOfProperty("loops") >= 0 && meta->indexOfProperty("alwaysRunToEnd") >= 0 &&
           at->property("running").toBool();
}

// The QML animations (and animators) below `root` that are running, by
// class name: each keeps the animation timer ticking at the frame rate,
// whether or not the window draws anything.
inline QStringList runningAnimations(QQuickItem* root) {
    QStringList running;
    visitObjectsBelow(root, [&](QObject* at) {
        if (isRunningAnimation(at)) running << QString::fromLatin1(at->metaObject()->className());
    });
    return running;
}

}  // namespace quorvinel::test
