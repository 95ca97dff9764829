#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QString>
#include <QStringList>

#include "support/qt_printers.h"

#include <vector>

namespace quorvinel::test {

// Where every item below a root lies, taken before a change: `moved()` then
// names the items the change moved or resized (by type, under the nearest
// named item), at most `limit` of them, with their old and new boxes.
class ItemPlaces {
public:
    explicit ItemPlaces(QQuickItem* root) { take(root); }

    QStringList moved(int limit = 8) const {
        QStringList out;
        for (const Place& was : places_) {
            if (!was.item) continue;
            const QRectF now(was.item->position(), was.item->size());
            if (now == was.box) continue;
            if (out.size() == limit) {
                out << QStringLiteral("…");
                break;
            }
            QString under;
            for (const QQuickItem* at = was.item; at && under.isEmpty(); at = at->parentItem()) under = at->objectName();
            out << QStringLiteral("%1 under %2: %3 to %4")
                       .arg(QString::fromLatin1(was.item->metaObject()->className()), under, text(was.box), text(now));
        }
        return out;
    }

private:
    struct Place {
        QPointer<QQuickItem> item;
        QRectF box;
    };
    static QString text(const QRectF& box) {
        return QStringLiteral("%1x%2+%3+%4").arg(box.width()).arg(box.height()).arg(box.x()).arg(box.y());
    }
    void take(QQuickItem* at) {
        places_.push_back({at, QRectF(at->position(), at->size())});
        for (QQuickItem* child : at->childItems()) take(child);
    }
    std::vector<Place> places_;
};

}  // namespace quorvinel::test
