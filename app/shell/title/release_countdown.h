#pragma once

// The countdown to a title's next episode: the units left (days, hours,
// minutes, seconds) with their rings, the late notice once the time has
// passed, and the card's sizes for the width it gets. The state ticks once a
// second on the app clock until the target passes; the sizes are pure.

#include "core/async/clock.h"
#include "core/ui/shown_painter.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <chrono>

class QPainter;

namespace quorvinel {

// "день" / "дня" / "дней" (untranslated) for n ≥ 0; the teens take "дней".
QString countdownDayWord(qint64 n);

struct CountdownUnits {
    qint64 days = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    double dayProgress = 0;  // days / 30, at most 1
    double hourProgress = 0;
    double minuteProgress = 0;
    double secondProgress = 0;
};
CountdownUnits countdownUnitsFor(std::chrono::seconds remaining);

struct CountdownSizing {
    bool narrow = false;
    bool veryNarrow = false;  // the late card's W < 210
    double scale = 1;
    double titleFontSize = 18;
    double paddingH = 12;
    double paddingV = 12;
    double innerWidth = 0;
    double gap = 6;
    bool grid = false;  // 2 × 2 instead of four across
    double cellWidth = 0;
    double ringSize = 22;
    double numberFontSize = 9.5;
    double labelFontSize = 7.5;
    double ringGap = 2;
    double labelHeight = 12;
    double headingGap = 6;
    double radius = 20;
};
// For the card's available width (not finite counts as 320) and whether the
// screen is dense (≥ 400 dpi class and a short side of at most 430).
CountdownSizing countdownSizingFor(double width, bool denseScreen);
bool isDenseCountdownScreen(double devicePixelRatio, double shorterSide);

// "Не вышла {episode}" with the trimmed label, else "Не вышла серия" (translated).
QString lateCountdownTitle(const QString& episodeLabel);
// The same untranslated, for a view that translates as the language changes:
// {template, episode}.
QVariantMap lateCountdownTitleParts(const QString& episodeLabel);

// The ring's stroke width for a box: 0.07 × its width, clamped to 2.6 … 5.
double countdownRingStroke(double boxWidth);

class AnimeReleaseCountdownState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QDateTime target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(qint64 remainingSeconds READ remainingSeconds NOTIFY remainingChanged)
    Q_PROPERTY(bool late READ late NOTIFY remainingChanged)
    Q_PROPERTY(bool ticking READ ticking NOTIFY remainingChanged)
    // [{value, label, progress}] for days, hours, minutes, seconds; the view
    // translates the labels.
    Q_PROPERTY(QVariantList units READ units NOTIFY remainingChanged)

public:
    explicit AnimeReleaseCountdownState(QObject* parent = nullptr);
    ~AnimeReleaseCountdownState() override;

    QDateTime target() const { return target_; }
    void setTarget(const QDateTime& target);
    qint64 remainingSeconds() const { return std::chrono::floor<std::chrono::seconds>(remaining_).count(); }
    bool late() const { return remaining_.count() <= 0; }
    bool ticking() const { return ticker_.isActive(); }
    QVariantList units() const;

    // The card's sizes for the QML view.
    Q_INVOKABLE QVariantMap sizing(double width, double devicePixelRatio, double shorterSide) const;
    Q_INVOKABLE QVariantMap lateTitleParts(const QString& episodeLabel) const {
        return lateCountdownTitleParts(episodeLabel);
    }

signals:
    void targetChanged();
    void remainingChanged();

private:
    void restartTicker();
    void tick();

    QDateTime target_;
    std::chrono::milliseconds remaining_{0};
    PeriodicTimer ticker_;
};

// The ring of one countdown unit: the track circle and the progress arc from
// the top, clockwise, with round ends.
class CountdownRingPainter : public quorvinel::ShownPainter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY changed)
    Q_PROPERTY(QColor accentColor READ accentColor WRITE setAccentColor NOTIFY changed)
    Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY changed)

public:
    explicit CountdownRingPainter(QQuickItem* parent = nullptr);

    double progress() const { return progress_; }
    void setProgress(double progress);
    QColor accentColor() const { return accent_; }
    void setAccentColor(const QColor& color);
    QColor trackColor() const { return track_; }
    void setTrackColor(const QColor& color);

    void paint(QPainter* painter) override;
    // The drawing on its own, for a box of `side` × `side`.
    static void paintRing(QPainter& painter, double side, double progress, const QColor& accent, const QColor& track);

signals:
    void changed();

private:
    double progress_ = 0;
    QColor accent_{QStringLiteral("#4A90FF")};
    QColor track_{QStringLiteral("#DCE6F7")};
};

}  // namespace quorvinel
