#include "support/look_check.h"

#include <QHash>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <cmath>

namespace quorvinel::test {
namespace {

double channel(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double luminance(const QColor& c) {
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

QString typeName(const QObject* object) {
    static const QRegularExpression suffix(QStringLiteral("(_QMLTYPE_\\d+|_QML_\\d+)$"));
    QString name = QString::fromLatin1(object->metaObject()->className());
    name.remove(suffix);
    if (name.startsWith(QLatin1String("QQuick"))) name.remove(0, 6);
    return name;
}

double shownOpacity(const QQuickItem* item) {
    double opacity = 1;
    for (const QQuickItem* at = item; at; at = at->parentItem()) opacity *= at->opacity();
    return opacity;
}

// Whether `item` or an ancestor is rotated or carries transforms (cards on
// an orbit, a tilted badge): its painted rectangle, an axis-aligned box in
// the scene, then holds the ground around the text as well as under it.
bool transformed(const QQuickItem* item) {
    for (const QQuickItem* at = item; at; at = at->parentItem()) {
        if (at->rotation() != 0) return true;
        if (QQmlListReference(const_cast<QQuickItem*>(at), "transform").count() > 0) return true;
    }
    return false;
}

// The part of `item` the window shows: its rectangle cut by every clipping
// ancestor, in scene pixels.
QRectF shownRect(const QQuickItem* item) {
    QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    for (const QQuickItem* at = item->parentItem(); at; at = at->parentItem()) {
        if (at->clip()) rect &= at->mapRectToScene(QRectF(0, 0, at->width(), at->height()));
    }
    return rect;
}

bool shown(const QQuickItem* item) {
    return item && item->isVisible() && item->width() > 0 && item->height() > 0 && shownOpacity(item) > 0.01 &&
           !shownRect(item).isEmpty();
}

bool isControl(const QObject* object) { return object->inherits("QQuickControl"); }

// Containers' content items only lay out what they hold (a tab bar's row, a
// page's body, a tumbler's wheel): the look is in their background.
bool contentIsLayout(const QObject* control) {
    return control->inherits("QQuickContainer") || control->inherits("QQuickPane") ||
           control->inherits("QQuickScrollView") || control->inherits("QQuickTumbler");
}

bool isText(const QObject* object) {
    return object->inherits("QQuickText") || object->inherits("QQuickTextEdit") || object->inherits("QQuickTextInput");
}

bool insideDisabledControl(const QQuickItem* item) {
    for (const QQuickItem* at = item; at; at = at->parentItem()) {
        if (!at->isEnabled()) return true;
    }
    return false;
}

// Where a text item draws its glyphs, in scene pixels: its content's size
// placed by its alignment and padding (a wide label's empty end is not its
// ground).
QRectF paintedRect(const QQuickItem* item) {
    const double w = item->width(), h = item->height();
    double cw = item->property("contentWidth").toDouble(), ch = item->property("contentHeight").toDouble();
    const double left = item->property("leftPadding").toDouble(), right = item->property("rightPadding").toDouble();
    const double top = item->property("topPadding").toDouble(), bottom = item->property("bottomPadding").toDouble();
    if (!(cw > 0) || !(ch > 0)) return item->mapRectToScene(QRectF(0, 0, w, h));
    cw = std::min(cw, w - left - right);
    ch = std::min(ch, h - top - bottom);
    const int ha = item->property("effectiveHorizontalAlignment").isValid()
                       ? item->property("effectiveHorizontalAlignment").toInt()
                       : item->property("horizontalAlignment").toInt();
    const int va = item->property("verticalAlignment").toInt();
    double x = left, y = top;
    if (ha & Qt::AlignRight) x = w - right - cw;
    else if (ha & Qt::AlignHCenter) x = left + (w - left - right - cw) / 2;
    if (va & Qt::AlignBottom) y = h - bottom - ch;
    else if (va & Qt::AlignVCenter) y = top + (h - top - bottom - ch) / 2;
    return item->mapRectToScene(QRectF(x, y, std::max(cw, 1.0), std::max(ch, 1.0)));
}

// Whether an opaque rectangle drawn after `item` (in a later sibling
// subtree of one of its ancestors) covers `place` whole. A ground of nine
// tenths and more (a menu's frosted one) lets no text through that a
// person could read.
bool coversPlace(const QQuickItem* at, const QRectF& place) {
    if (!shown(at)) return false;
    if (at->inherits("QQuickRectangle") && at->opacity() >= 1) {
        const QColor fill = at->property("color").value<QColor>();
        if (fill.alphaF() >= 0.9f && shownRect(at).contains(place)) return true;
    }
    const QList<QQuickItem*> children = at->childItems();
    return std::any_of(children.begin(), children.end(), [&](const QQuickItem* c) { return coversPlace(c, place); });
}

bool drawnOver(const QQuickItem* item, const QRectF& place) {
    for (const QQuickItem* child = item; child->parentItem(); child = child->parentItem()) {
        const QList<QQuickItem*> siblings = child->parentItem()->childItems();
        bool after = false;
        for (const QQuickItem* sibling : siblings) {
            if (sibling == child) {
                after = true;
                continue;
            }
            // Painted later: a higher z, or the same z and later in the list.
            const bool later = sibling->z() > child->z() || (after && sibling->z() == child->z());
            if (later && coversPlace(sibling, place)) return true;
        }
    }
    return false;
}

// The popup layer's dim, when a modal popup is open: what lies under it is
// shaded on purpose and is not looked at.
const QQuickItem* dimmedBelow(QQuickItem* root) {
    QQuickItem* scene = root->window() ? root->window()->contentItem() : root;
    for (QQuickItem* layer : scene->childItems()) {
        if (!layer->inherits("QQuickOverlay") || !layer->isVisible()) continue;
        for (QQuickItem* child : layer->childItems()) {
            if (child->isVisible() && !child->inherits("QQuickPopupItem") && child->opacity() > 0) return layer;
        }
    }
    return nullptr;
}

bool inside(const QQuickItem* item, const QQuickItem* ancestor) {
    for (const QQuickItem* at = item; at; at = at->parentItem()) {
        if (at == ancestor) return true;
    }
    return false;
}

// The popups of the layer that a later modal popup's dim lies over (a
// picker opened from a sheet shades the sheet): painted before the last
// shown dim, by z and then by their order in the layer.
QList<const QQuickItem*> popupsUnderADim(const QQuickItem* layer) {
    QList<const QQuickItem*> order;
    if (!layer) return order;
    for (const QQuickItem* child : layer->childItems()) {
        if (child->isVisible()) order << child;
    }
    std::stable_sort(order.begin(), order.end(), [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
    qsizetype lastDim = -1;
    for (qsizetype i = 0; i < order.size(); ++i) {
        if (!order[i]->inherits("QQuickPopupItem") && order[i]->opacity() > 0) lastDim = i;
    }
    QList<const QQuickItem*> under;
    for (qsizetype i = 0; i < lastDim; ++i) {
        if (order[i]->inherits("QQuickPopupItem")) under << order[i];
    }
    return under;
}

template <typename Visit>
void walk(QQuickItem* item, const Visit& visit) {
    if (!item || !item->isVisible()) return;
    visit(item);
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children) walk(child, visit);
}

QRgb quantised(QRgb c) { return qRgb(qRed(c) & 0xF0, qGreen(c) & 0xF0, qBlue(c) & 0xF0); }

int distance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

QColor over(const QColor& top, double alpha, const QColor& ground) {
    const auto mix = [alpha](double t, double g) { return t * alpha + g * (1 - alpha); };
    return QColor::fromRgbF(float(mix(top.redF(), ground.redF())), float(mix(top.greenF(), ground.greenF())),
                            float(mix(top.blueF(), ground.blueF())));
}

// Whether a busy indicator draws the toolkit's own picture, a ring of
// equal circles, in whatever file made it.
bool drawsRingOfCircles(QQuickItem* content) {
    if (!content) return false;
    int circles = 0;
    QList<QQuickItem*> pending{content};
    while (!pending.isEmpty()) {
        QQuickItem* at = pending.takeLast();
        pending += at->childItems();
        if (!at->inherits("QQuickRectangle") || at->width() <= 0 || !qFuzzyCompare(at->width(), at->height())) continue;
        if (at->property("radius").toReal() >= at->width() / 2 - 0.01) ++circles;
    }
    return circles >= 8;
}

}  // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString itemPath(const QQuickItem* root, const QQuickItem* item) {
    QStringList names;
    for (const QQuickItem* at = item->parentItem(); at && at != root; at = at->parentItem()) {
        if (!at->objectName().isEmpty()) names.prepend(at->objectName());
    }
    const QString own = item->objectName().isEmpty() ? typeName(item)
                                                     : item->objectName() + QStringLiteral(" [") + typeName(item) +
                                                           QLatin1Char(']');
    names.append(own);
    return names.join(QLatin1Char('/'));
}

bool madeByToolkitStyle(const QObject* item) {
    const QQmlContext* context = qmlContext(item);
    if (!context) return false;
    return context->baseUrl().toString().contains(QLatin1String("/QtQuick/Controls/"));
}

QStringList toolkitStyledParts(QQuickItem* root) {
    static const char* const parts[] = {"background", "indicator", "handle", "contentItem"};
    QStringList faults;
    walk(root, [&](QQuickItem* item) {
        if (!isControl(item) || !shown(item)) return;
        for (const char* part : parts) {
            if (qstrcmp(part, "contentItem") == 0 && contentIsLayout(item)) continue;
            const int index = item->metaObject()->indexOfProperty(part);
            if (index < 0) continue;
            auto* shape = qobject_cast<QQuickItem*>(item->metaObject()->property(index).read(item).value<QObject*>());
            if (!shown(shape) || !madeByToolkitStyle(shape)) continue;
            faults.append(itemPath(root, item) + QLatin1Char('.') + QLatin1String(part));
        }
        if (item->inherits("QQuickBusyIndicator") &&
            drawsRingOfCircles(item->property("contentItem").value<QQuickItem*>()))
            faults.append(itemPath(root, item) + QStringLiteral(".contentItem (the toolkit's ring of circles)"));
    });
    return faults;
}

QStringList toolkitStyledControls(QObject* root) {
    static const char* const parts[] = {"background", "indicator", "handle", "contentItem"};
    QStringList faults;
    if (!root) return faults;
    // Popups and delegates hang off the object tree, children of layouts off
    // the item tree: both are walked.
    QSet<QObject*> seen;
    QList<QObject*> pending{root};
    auto* rootItem = qobject_cast<QQuickItem*>(root);
    while (!pending.isEmpty()) {
        QObject* object = pending.takeLast();
        if (seen.contains(object)) continue;
        seen.insert(object);
        pending += object->children();
        auto* item = qobject_cast<QQuickItem*>(object);
        if (item) {
            const QList<QQuickItem*> children = item->childItems();
            for (QQuickItem* child : children) pending.append(child);
        }
        if (!item || !isControl(item)) continue;
        for (const char* part : parts) {
            if (qstrcmp(part, "contentItem") == 0 && contentIsLayout(item)) continue;
            const int index = item->metaObject()->indexOfProperty(part);
            if (index < 0) continue;
            QObject* shape = item->metaObject()->property(index).read(item).value<QObject*>();
            if (!shape || !madeByToolkitStyle(shape)) continue;
            faults.append(itemPath(rootItem, item) + QLatin1Char('.') + QLatin1String(part));
        }
    }
    return faults;
}

namespace {
QString& controlsStyle() {
    static QString style;
    return style;
}
}  // namespace

QString appControlsStyle() { return controlsStyle(); }
void setAppControlsStyle(const QString& style) { controlsStyle() = style; }

QStringList faintTexts(QQuickItem* root, const QImage& picture, double minimum, const QList<QColor>& grounds,
                       const QList<QColor>& inks) {
    QStringList faults;
    if (picture.isNull()) return faults;
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const double scale = root->window() && root->window()->width() > 0
                             ? double(image.width()) / root->window()->width()
                             : 1.0;
    const QQuickItem* overlay = dimmedBelow(root);
    const QList<const QQuickItem*> shaded = popupsUnderADim(overlay);
    walk(root, [&](QQuickItem* item) {
        if (!isText(item) || !shown(item) || insideDisabledControl(item)) return;
        // Measured on the theme's own grounds only where the place is exact.
        if (!grounds.isEmpty() && transformed(item)) return;
        if (overlay && !inside(item, overlay)) return;
        if (std::any_of(shaded.begin(), shaded.end(), [&](const QQuickItem* popup) { return inside(item, popup); }))
            return;
        if (item->property("text").toString().trimmed().isEmpty()) return;
        const QColor color = item->property("color").value<QColor>();
        // A theme ink is its whole colour: white at a quarter, fixed by a
        // view, is not the theme's white.
        if (!inks.isEmpty() && std::none_of(inks.begin(), inks.end(), [&](const QColor& own) {
                return own.rgba() == color.rgba();
            }))
            return;
        const double alpha = color.alphaF() * shownOpacity(item);
        if (alpha < 0.02) return;  // drawn to be invisible on purpose (a measure, a hidden twin)
        const QRectF place = paintedRect(item) & shownRect(item);
        const QRect area = QRectF(place.topLeft() * scale, place.size() * scale).toAlignedRect() & image.rect();
        if (area.width() < 2 || area.height() < 2) return;
        // What lies under: the text's place and a few pixels around it (a
        // glyph that fills its box, as some icons do, hides its ground),
        // without the pixels of the ink itself. All ink: the ground is the
        // ink's own colour.
        const QRect around = area.adjusted(-3, -3, 3, 3) & image.rect();
        const auto pixelsOf = [&](const QRect& r, const std::function<void(QRgb)>& take) {
            for (int y = r.top(); y <= r.bottom(); ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                for (int x = r.left(); x <= r.right(); ++x) take(line[x]);
            }
        };
        // The ink depends on the ground when it is translucent: first guess
        // the ground from everything, then take the ink over it.
        QHash<QRgb, int> counts;
        pixelsOf(around, [&](QRgb c) { ++counts[quantised(c)]; });
        const auto dominant = [](const QHash<QRgb, int>& bins, QRgb* key) {
            int most = -1;
            for (auto it = bins.cbegin(); it != bins.cend(); ++it) {
                if (it.value() > most) {
                    most = it.value();
                    *key = it.key();
                }
            }
            return most;
        };
        const auto meanOf = [&](QRgb key, const QRect& from) {
            double r = 0, g = 0, b = 0;
            int n = 0;
            pixelsOf(from, [&](QRgb c) {
                if (quantised(c) != key) return;
                r += qRed(c);
                g += qGreen(c);
                b += qBlue(c);
                ++n;
            });
            return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
        };
        QRgb firstKey = 0;
        dominant(counts, &firstKey);
        const QColor ink = over(color, std::min(1.0, alpha), meanOf(firstKey, around));
        const QRgb inkRgb = ink.rgb();
        // The text's own place tells its ground unless the ink fills it.
        int groundInside = 0, inside = 0;
        pixelsOf(area, [&](QRgb c) {
            ++inside;
            if (distance(c, inkRgb) > 40) ++groundInside;
        });
        const QRect sampled = groundInside * 100 >= inside * 15 ? area : around;
        QHash<QRgb, int> groundBins;
        int inkish = 0, total = 0;
        pixelsOf(sampled, [&](QRgb c) {
            ++total;
            if (distance(c, inkRgb) <= 40) {
                ++inkish;
                return;
            }
            ++groundBins[quantised(c)];
        });
        QColor ground = ink;
        if (inkish < total * 9 / 10 && !groundBins.isEmpty()) {
            QRgb key = 0;
            dominant(groundBins, &key);
            ground = meanOf(key, sampled);
        }
        const double ratio = contrastRatio(ink, ground);
        if (ratio >= minimum) return;
        if (!grounds.isEmpty() && std::none_of(grounds.begin(), grounds.end(), [&](const QColor& own) {
                return distance(own.rgb(), ground.rgb()) <= 12;
            }))
            return;
        // Covered by something drawn over it, or not drawn in its colour (an
        // emoji, a picture font): nothing near the ink is in its place.
        bool inkFound = false;
        pixelsOf(area, [&](QRgb c) { inkFound = inkFound || distance(c, inkRgb) <= 24; });
        if (!inkFound || drawnOver(item, place)) return;
        faults.append(QStringLiteral("%1 \"%2\" %3 on %4: %5:1")
                          .arg(itemPath(root, item), item->property("text").toString().left(40),
                               color.name(QColor::HexArgb), ground.name())
                          .arg(ratio, 0, 'f', 2));
    });
    return faults;
}

}  // namespace quorvinel::test
