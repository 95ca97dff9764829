#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

namespace quorvinel {

// The wheel views' shared rules for QML (daily_wheel_view_rules.h).
class DailyWheelViews : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QColor rarityColor(const QString& rarity) const;
    Q_INVOKABLE QColor accentColor(const QString& theme, const QColor& primary) const;
    Q_INVOKABLE QString bonusPercent(double value) const;
    Q_INVOKABLE double headerTextScale(double scale) const;
    Q_INVOKABLE QString pluralForm(double count, const QString& one, const QString& few, const QString& many) const;
    // "Текущая серия входов: N день. Пропуск дня сбрасывает серию."
    Q_INVOKABLE QString streakText(double days) const;
    Q_INVOKABLE double stageHeight(double screenHeight, double insetTop, double insetBottom, double width) const;
    Q_INVOKABLE double headerFold(double scrolledAway, double fullHeight, double shrunkHeight) const;
    Q_INVOKABLE double easeOutCubic(double t) const;
    Q_INVOKABLE bool chipNarrow(double width, bool compact) const;
    Q_INVOKABLE QString placeText(double place) const;
    // Colour `from` moved `amount` of the way towards `to`.
    Q_INVOKABLE QColor mix(const QColor& from, const QColor& to, double amount) const;
    Q_INVOKABLE QColor withAlpha(const QColor& color, double alpha) const;
};

}  // namespace quorvinel
