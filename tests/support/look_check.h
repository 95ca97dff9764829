#pragma once

// What a reviewer looks for on a shown screen, as a test: controls still
// drawn by the toolkit's own style instead of the app's, and texts that all
// but vanish into what lies under them.

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

class QQuickItem;

namespace quorvinel::test {

// WCAG's contrast ratio of two opaque colours, 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);

// A short path of `item` for a failure message: the named ancestors from
// `root` down and the item's own name or type.
QString itemPath(const QQuickItem* root, const QQuickItem* item);

// Whether `item` was made by a file of the toolkit's styles (QtQuick.Controls
// and its Basic, Fusion, impl… modules) rather than by the app's QML.
bool madeByToolkitStyle(const QObject* item);

// Every visible control under `root` whose background, indicator, handle or
// content item is the toolkit style's own item, as "path.part" lines.
QStringList toolkitStyledParts(QQuickItem* root);

// Every control in `root`'s object and item trees, shown or not, with a part
// the toolkit's style made: drawn in the toolkit's look whenever it shows.
QStringList toolkitStyledControls(QObject* root);

// The controls style the program's views are drawn in, as the client sets it
// (support/app_look.cpp); empty in a program without the app's look.
QString appControlsStyle();
void setAppControlsStyle(const QString& style);

// Every visible text under `root` (Text, TextEdit, TextInput; icons too)
// whose colour contrasts less than `minimum` with what `picture` (the
// window's grab, same pixel size as the scene) shows under it. A text whose
// colour appears nowhere in its place is covered or not drawn and is left
// out, as are texts of disabled controls and, while a modal popup dims the
// window, everything under the dim.
// With `grounds`, only the texts whose ground is one of them (the theme's
// own surfaces) count, and with `inks` only those drawn in one of those
// colours (the theme's text roles): texts over pictures and in colours a
// view fixes itself are left out, and so are rotated or transformed ones
// (their box in the scene takes in the ground beside them).
QStringList faintTexts(QQuickItem* root, const QImage& picture, double minimum = 3.0,
                       const QList<QColor>& grounds = {}, const QList<QColor>& inks = {});

}  // namespace quorvinel::test
