#pragma once

// The director ranking views' own colours and what they show of the
// director records, for QML through DirectorViews.

#include "games/tournaments/director_rating_records.h"

#include <QColor>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;

namespace quorvinel {

struct DirectorPalette {
    bool dark = false;
    QColor text, mutedText, panel, card, posterPlaceholder, chipFill, cardBorder, chipBorder, shadow;
    QColor accent, best, draw, worst;

    // The light set for a light app theme, else the dark one.
    static DirectorPalette of(bool dark);
    QVariantMap toVariantMap() const;
};

// Gold, silver and bronze for places 1 to 3; the accent for the others.
QColor directorPlaceColor(qint64 place, const QColor& accent);

QVariantMap directorRowVariant(const DirectorRatingRow& row);
QVariantMap directorResultVariant(const DirectorTournamentResult& result);

class DirectorViews : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    static DirectorViews* create(QQmlEngine*, QJSEngine*) { return new DirectorViews; }
    Q_INVOKABLE QVariantMap palette(bool dark) const { return DirectorPalette::of(dark).toVariantMap(); }
    Q_INVOKABLE QColor placeColor(qint64 place, const QColor& accent) const { return directorPlaceColor(place, accent); }
};

}  // namespace quorvinel
