#include "shell/title/release_countdown.h"

#include "core/texts/translate.h"
#include "shell/title/title_info_rules.h"

#include <QPainter>
#include <QPointer>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace quorvinel {

QString countdownDayWord(qint64 n) {
    const qint64 lastTwo = n % 100;
    if (lastTwo >= 11 && lastTwo <= 19) return QStringLiteral("дней");
    switch (n % 10) {
    case 1: return QStringLiteral("день");
    case 2:
    case 3:
    case 4: return QStringLiteral("дня");
    default: return QStringLiteral("дней");
    }
}

CountdownUnits countdownUnitsFor(std::chrono::seconds remaining) {
    const qint64 total = std::max<qint64>(remaining.count(), 0);
    CountdownUnits u;
    u.days = total / 86400;
    u.hours = int(total / 3600 % 24);
    u.minutes = int(total / 60 % 60);
    u.seconds = int(total % 60);
    u.dayProgress = std::clamp(double(u.days) / 30.0, 0.0, 1.0);
    u.hourProgress = u.hours / 24.0;
    u.minuteProgress = u.minutes / 60.0;
    u.secondProgress = u.seconds / 60.0;
    return u;
}

bool isDenseCountdownScreen(double devicePixelRatio, double shorterSide) {
    if (!std::isfinite(devicePixelRatio) || !std::isfinite(shorterSide)) return false;
    return std::lround(devicePixelRatio * 160) >= 400 && shorterSide <= 430;
}

CountdownSizing countdownSizingFor(double width, bool dense) {
    const double w = usableWidth(width, 320);
    CountdownSizing s;
    s.narrow = w < 250;
    s.veryNarrow = w < 210;
    s.scale = w < 180 ? (dense ? 0.76 : 0.80)
              : w < 210 ? (dense ? 0.84 : 0.88)
              : w < 250 ? (dense ? 0.90 : 0.94)
                        : (dense ? 0.97 : 1.0);
    const double titleBase = w < 140 ? 14 : w < 165 ? 14.5 : w < 195 ? 15 : w < 225 ? 16 : w < 280 ? 17 : w < 460 ? 18
                             : w < 700 ? 19 : 20;
    s.titleFontSize = std::clamp(titleBase * s.scale * (dense && w < 200 ? 0.96 : 1.0), 13.5, 20.0);
    if (w >= 700) {
        s.paddingH = 18, s.paddingV = 16;
    } else if (w >= 460) {
        s.paddingH = 15, s.paddingV = 14;
    } else if (w < 155) {
        s.paddingH = 8, s.paddingV = 9;
    } else if (w >= 250) {
        s.paddingH = 12, s.paddingV = 12;
    } else {
        s.paddingH = 10, s.paddingV = 10;
    }
    const double inner = std::max(w - 2 * s.paddingH - 2, 0.0);
    s.innerWidth = inner;
    s.gap = inner < 140 ? 2 : inner < 170 ? 3 : inner < 220 ? 4 : 6;
    const double fourAcross = std::max((inner - 3 * s.gap) / 4, 0.0);
    s.grid = fourAcross < 26;
    if (s.grid) s.gap = inner >= 150 ? 8 : 6;
    const int columns = s.grid ? 2 : 4;
    s.cellWidth = std::max((inner - s.gap * (columns - 1)) / columns, 0.0);
    const double cell = s.cellWidth;
    double labelScale = dense ? 0.96 : 1.0;
    if (s.grid) {
        s.ringSize = std::max(std::min(cell * 0.92, w >= 180 ? 50.0 : 44.0), 30.0);
        s.numberFontSize = std::clamp(s.ringSize * 0.38, 12.0, 18.0);
        s.labelFontSize = std::clamp(s.ringSize * 0.22 * labelScale, 9.5, 12.0);
        s.ringGap = 4;
        s.labelHeight = 18;
        s.headingGap = 8;
    } else {
        double ring;
        double numberMax;
        double labelMax;
        if (w < 460) {
            const double cap = w < 145 ? 27 : w < 175 ? 30 : w < 205 ? 34 : 40;
            ring = std::min(cell * 0.95, cap);
            numberMax = 16, labelMax = 10.5;
        } else if (w < 700) {
            ring = std::min(cell * 0.72, 66.0);
            numberMax = 22, labelMax = 11.5;
        } else {
            ring = std::min(cell * 0.66, 84.0);
            numberMax = 27, labelMax = 12.5;
        }
        s.ringSize = std::max(ring, 22.0);
        s.numberFontSize = std::clamp(s.ringSize * 0.39, 9.5, numberMax);
        s.labelFontSize = std::clamp(s.ringSize * 0.24 * labelScale, 7.5, labelMax);
        s.ringGap = w < 460 ? (s.ringSize >= 28 ? 3 : 2) : 5;
        s.labelHeight = w < 460 ? (s.ringSize >= 30 ? 14 : 12) : 18;
        s.headingGap = w < 460 ? 6 : 12;
    }
    s.radius = s.narrow ? 18 : 20;
    return s;
}

QVariantMap lateCountdownTitleParts(const QString& episodeLabel) {
    const QString label = episodeLabel.trimmed();
    return {{QStringLiteral("template"), label.isEmpty() ? QStringLiteral("Не вышла серия") : QStringLiteral("Не вышла {episode}")},
            {QStringLiteral("episode"), label}};
}

QString lateCountdownTitle(const QString& episodeLabel) {
    const QVariantMap parts = lateCountdownTitleParts(episodeLabel);
    return translateTextWith(parts.value(QStringLiteral("template")).toString(),
                             {{QStringLiteral("episode"), parts.value(QStringLiteral("episode"))}});
}

double countdownRingStroke(double boxWidth) {
    const double w = std::isfinite(boxWidth) ? boxWidth : 0;
    return std::clamp(0.07 * w, 2.6, 5.0);
}

AnimeReleaseCountdownState::AnimeReleaseCountdownState(QObject* parent) : QObject(parent) {}

AnimeReleaseCountdownState::~AnimeReleaseCountdownState() { ticker_.stop(); }

void AnimeReleaseCountdownState::setTarget(const QDateTime& target) {
    // The same instant in another time zone is a new target all the same.
    if (target == target_ && target.timeSpec() == target_.timeSpec()) return;
    target_ = target;
    emit targetChanged();
    restartTicker();
}

void AnimeReleaseCountdownState::restartTicker() {
    ticker_.stop();
    tick();
    if (remaining_.count() > 0) {
        QPointer<AnimeReleaseCountdownState> self(this);
        ticker_.start(std::chrono::seconds(1), [self] {
            if (self) self->tick();
        });
    }
}

void AnimeReleaseCountdownState::tick() {
    const qint64 left = target_.isValid() ? std::max<qint64>(target_.toMSecsSinceEpoch() - clock::nowMs(), 0) : 0;
    if (left == 0) ticker_.stop();
    remaining_ = std::chrono::milliseconds(left);
    emit remainingChanged();
}

QVariantList AnimeReleaseCountdownState::units() const {
    const CountdownUnits u = countdownUnitsFor(std::chrono::floor<std::chrono::seconds>(remaining_));
    const auto unit = [](qint64 value, const QString& label, double progress) {
        return QVariantMap{{QStringLiteral("value"), QString::number(value)},
                           {QStringLiteral("label"), label},
                           {QStringLiteral("progress"), progress}};
    };
    return {unit(u.days, countdownDayWord(u.days), u.dayProgress),
            unit(u.hours, QStringLiteral("часов"), u.hourProgress),
            unit(u.minutes, QStringLiteral("минут"), u.minuteProgress),
            unit(u.seconds, QStringLiteral("секунд"), u.secondProgress)};
}

QVariantMap AnimeReleaseCountdownState::sizing(double width, double devicePixelRatio, double shorterSide) const {
    const double side = std::isfinite(shorterSide) && shorterSide > 0 ? shorterSide : width;
    const CountdownSizing s = countdownSizingFor(width, isDenseCountdownScreen(devicePixelRatio, side));
    return {{QStringLiteral("narrow"), s.narrow},
            {QStringLiteral("veryNarrow"), s.veryNarrow},
            {QStringLiteral("scale"), s.scale},
            {QStringLiteral("titleFontSize"), s.titleFontSize},
            {QStringLiteral("paddingH"), s.paddingH},
            {QStringLiteral("paddingV"), s.paddingV},
            {QStringLiteral("gap"), s.gap},
            {QStringLiteral("grid"), s.grid},
            {QStringLiteral("cellWidth"), s.cellWidth},
            {QStringLiteral("ringSize"), s.ringSize},
            {QStringLiteral("numberFontSize"), s.numberFontSize},
            {QStringLiteral("labelFontSize"), s.labelFontSize},
            {QStringLiteral("ringGap"), s.ringGap},
            {QStringLiteral("labelHeight"), s.labelHeight},
            {QStringLiteral("headingGap"), s.headingGap},
            {QStringLiteral("radius"), s.radius}};
}

CountdownRingPainter::CountdownRingPainter(QQuickItem* parent) : ShownPainter(parent) {
    setAntialiasing(true);
}

void CountdownRingPainter::setProgress(double progress) {
    const double p = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    if (p == progress_) return;
    progress_ = p;
    emit changed();
    update();
}

void CountdownRingPainter::setAccentColor(const QColor& color) {
    if (color == accent_) return;
    accent_ = color;
    emit changed();
    update();
}

void CountdownRingPainter::setTrackColor(const QColor& color) {
    if (color == track_) return;
    track_ = color;
    emit changed();
    update();
}

void CountdownRingPainter::paint(QPainter* painter) {
    if (painter) paintRing(*painter, std::min(width(), height()), progress_, accent_, track_);
}

void CountdownRingPainter::paintRing(QPainter& painter, double side, double progress, const QColor& accent,
                                     const QColor& track) {
    if (!std::isfinite(side) || side <= 0) return;
    const double stroke = countdownRingStroke(side);
    const double radius = (side - stroke) / 2;
    if (radius <= 0) return;
    const QRectF circle(side / 2 - radius, side / 2 - radius, 2 * radius, 2 * radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(track, stroke));
    painter.drawEllipse(circle);
    const double p = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    if (p > 0) {
        painter.setPen(QPen(accent, stroke, Qt::SolidLine, Qt::RoundCap));
        // Qt counts angles counter-clockwise from three o'clock in 1/16°.
        painter.drawArc(circle, 90 * 16, -int(std::lround(p * 360 * 16)));
    }
    painter.restore();
}

}  // namespace quorvinel

#include "moc_release_countdown.cpp"
