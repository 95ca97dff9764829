#pragma once

// The home wheel banner's and its bubble card's small rules: the spin-count
// words, the badge, tooltip and heroine line, the bubble's place and width,
// and the card's animation worked out from the banner's two animation values.

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqml.h>

namespace quorvinel {

// "1 прокрутка", "3 прокрутки", "7 прокруток", "12 крутилок"; below 0 counts as 0.
QString dailyWheelSpinsWord(int count);

struct DailyWheelBannerLook {
    bool hasSpins = false;
    // A signed-in user's banner whose summary loaded with no spins is inactive.
    bool active = true;
    bool showBubble = false;
    QString heroineLine;
    // Untranslated; empty: no badge.
    QString badge;
    QString tooltip;
};

DailyWheelBannerLook dailyWheelBannerLook(bool guest, bool loaded, int remainingSpins, int maxSpins, bool closedToday);

// The bubble's top-left corner from the banner's: its tail points at the
// button's centre once the button is wide enough.
QPointF dailyWheelBubbleOffset(double size, bool compact);

// y of the cubic curve (x1, y1, x2, y2) at x = t, t clamped to 0..1.
double cubicCurveAt(double x1, double y1, double x2, double y2, double t);

struct DailyWheelBubbleFrame {
    double opacity = 0;
    double scale = 0.92;
    double offsetY = -10;
    // 0..1, peaks once a ring period.
    double pulse = 0;
    double sparkleAngle = 0;  // radians
};

DailyWheelBubbleFrame dailyWheelBubbleFrame(double entrance, double ring);

// Characters of a line of `length` shown at ring value `ring`: at least 1,
// all of them from 1/1.55 of the period on.
int dailyWheelTypedCount(int length, double ring);
// The "  ▾" sign's opacity once the line is typed; 0 while hidden.
double dailyWheelDoneCaretOpacity(double ring);
double dailyWheelBubbleMaxWidth(double screenWidth, bool compact);
double dailyWheelBubbleTailInset(bool compact);

// The rules for QML.
class DailyWheelBannerRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE QPointF bubbleOffset(double size, bool compact) const { return dailyWheelBubbleOffset(size, compact); }
    // { opacity, scale, offsetY, pulse, sparkleAngle }
    Q_INVOKABLE QVariantMap frame(double entrance, double ring) const;
    Q_INVOKABLE int typedCount(int length, double ring) const { return dailyWheelTypedCount(length, ring); }
    Q_INVOKABLE double doneCaretOpacity(double ring) const { return dailyWheelDoneCaretOpacity(ring); }
    Q_INVOKABLE double maxWidth(double screenWidth, bool compact) const {
        return dailyWheelBubbleMaxWidth(screenWidth, compact);
    }
    Q_INVOKABLE double tailInset(bool compact) const { return dailyWheelBubbleTailInset(compact); }
    // The card's texts: the line (or the translated fallback), the title and
    // the count chip ("" when there is none).
    Q_INVOKABLE QString cardLine(const QString& line) const;
    Q_INVOKABLE QString cardTitle(bool guest) const;
    Q_INVOKABLE QString countChip(bool guest, int remainingSpins, int maxSpins) const;
    // The typed part of `line` at `ring` as styled text with the caret in `caretColor`.
    Q_INVOKABLE QString typedMarkup(const QString& line, double ring, const QColor& caretColor) const;
};

}  // namespace quorvinel
