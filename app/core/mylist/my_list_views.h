#pragma once

// What the my-list rows and cards show, and the colours of the my-list
// screens. Texts come translated.

#include "core/titles/anime_details.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvinel {

// The label of the title's type badge: the episode label for an ongoing
// title, "Full", "Movie", "Ova", "Anons", else empty.
QString myListTypeLabel(const AnimeDetails& title);
// The year, then the type label or up to three genres, joined by "  •  ".
QString myListMetaLine(const AnimeDetails& title);
// Whether the row or card uses the highlighted colours: an ongoing title
// with an episode label.
bool myListIsOngoingHighlight(const AnimeDetails& title);
// One decimal, without a trailing ".0".
QString formatOwnScore(double score);
// "dd.MM.yyyy в HH:mm".
QString formatListDate(const QDateTime& listDate);
// "Моя оценка {score} ({count}/3)" below three votes, else without the count;
// empty for no score or one of 0 and below.
QString myListScorePillText(const std::optional<double>& score, const std::optional<qint64>& count);
// "list" is 1 column (rows); "grid2" 2; "grid3" 3, or on the desktop by the
// width less 24: 6 from 2,200, 5 from 1,700, 4 from 1,320.
int myListGridColumns(const QString& layoutMode, bool isDesktop, double width);

// The card geometry of a grid.
struct MyListCardSize {
    double posterWidth = 0;
    double posterHeight = 0;
    double height = 0;
};
MyListCardSize myListCardSize(double cardWidth, bool compact);

// "list", "grid2" or "grid3": trimmed and lower-cased, anything else "list".
QString normalizeMyListLayoutMode(const QString& mode);
// The icon (a Material ligature), menu title and subtitle of a mode.
QString myListLayoutModeIcon(const QString& mode);
QString myListLayoutModeTitle(const QString& mode);
QString myListLayoutModeSubtitle(const QString& mode);

// The sizes of the root bar's my-list toolbar. large: not a phone layout;
// landscape: the window is wider than high; narrow: the layout is below 700
// wide.
struct MyListToolbarMetrics {
    double buttonSize = 0;
    double fieldHeight = 0;
    double searchIcon = 0;
    double clearIcon = 0;
    double sortIcon = 0;
    double layoutIcon = 0;
    double fieldRadius = 0;
    double fieldPadding = 0;
    double sortDot = 0;
};
MyListToolbarMetrics myListToolbarMetrics(bool large, bool landscape, bool narrow);

// For the views: the helpers above over a title as QML holds it.
class MyListViews : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString metaLine(const QVariant& title) const;
    Q_INVOKABLE QString typeLabel(const QVariant& title) const;
    Q_INVOKABLE bool ongoingHighlight(const QVariant& title) const;
    Q_INVOKABLE QString scorePillText(const QVariant& title) const;
    Q_INVOKABLE QString addedText(const QVariant& title) const;
    Q_INVOKABLE int gridColumns(const QString& layoutMode, bool isDesktop, double width) const;
    Q_INVOKABLE QVariantMap cardSize(double cardWidth, bool compact) const;
    // The menu's entries in order: {value, label, separator, destructive}.
    Q_INVOKABLE QVariantList menuEntries(bool pinned) const;
    Q_INVOKABLE QString normalizeLayoutMode(const QString& mode) const { return normalizeMyListLayoutMode(mode); }
    Q_INVOKABLE QString layoutModeIcon(const QString& mode) const { return myListLayoutModeIcon(mode); }
    // The three modes in menu order: {value, title, subtitle, icon, badge}.
    Q_INVOKABLE QVariantList layoutModes() const;
    // The sort labels in the order of MyListSortMode.
    Q_INVOKABLE QStringList sortModeLabels() const;
    // myListToolbarMetrics as a map keyed by the field names.
    Q_INVOKABLE QVariantMap toolbarMetrics(bool large, bool landscape, bool narrow) const;

    static AnimeDetails titleOf(const QVariant& value);
};

// The colours of the my-list screens, from the theme.
class MyListPalette : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Keys: background, surface, surfaceHighlighted, border, text, mutedText,
    // accent, accentText, selectedFill, selectedBorder, selectedText,
    // unselectedFill, unselectedText, danger.
    Q_INVOKABLE QVariantMap of(bool dark, const QColor& primary) const;
};

}  // namespace quorvinel
