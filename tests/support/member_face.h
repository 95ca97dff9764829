#pragma once

#include <QQuickItem>
#include <QString>

namespace quorvinel::test {

// What the first member avatar (UserAvatarView) under a root shows: its
// frame and decoration paths, and whether their views stand on screen.
struct MemberFace {
    bool found = false;
    QString frame;
    QString decoration;
    bool frameShown = false;
    bool decorationShown = false;
};

inline QQuickItem* firstMemberAvatar(QQuickItem* root) {
    if (!root) return nullptr;
    QList<QQuickItem*> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem* next = pending.takeFirst();
        if (QString::fromLatin1(next->metaObject()->className()).startsWith(u"UserAvatarView")) return next;
        pending << next->childItems();
    }
    return nullptr;
}

inline MemberFace memberFaceUnder(QQuickItem* root) {
    MemberFace face;
    QQuickItem* avatar = firstMemberAvatar(root);
    if (!avatar) return face;
    face.found = true;
    face.frame = avatar->property("frame").toString();
    face.decoration = avatar->property("decoration").toString();
    QList<QQuickItem*> pending = avatar->childItems();
    while (!pending.isEmpty()) {
        QQuickItem* next = pending.takeFirst();
        if (next->objectName() == u"userAvatarFrame") face.frameShown = next->isVisible();
        if (next->objectName() == u"userAvatarDecoration") face.decorationShown = next->isVisible();
        pending << next->childItems();
    }
    return face;
}

}  // namespace quorvinel::test
