#include "tv/player/tv_player_layout.h"

#include "core/texts/translate.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace quorvinel::tv {
namespace {

double finiteOrZero(double v) { return std::isfinite(v) ? v : 0; }

}  // namespace

TvControlBarClass tvControlBarClassFor(double width) {
    const double w = finiteOrZero(width);
    if (w >= 1180) return TvControlBarClass::Wide;
    if (w >= 920) return TvControlBarClass::Compact;
    if (w >= 560) return TvControlBarClass::Narrow;
    return TvControlBarClass::Tiny;
}

TvControlBarMetrics tvControlBarMetrics(TvControlBarClass cls) {
    switch (cls) {
    case TvControlBarClass::Wide: return {136, 84, 12, 18};
    case TvControlBarClass::Compact: return {124, 78, 12, 18};
    case TvControlBarClass::Narrow: return {112, 72, 8, 14};
    case TvControlBarClass::Tiny: break;
    }
    return {74, 52, 6, 10};
}

std::array<QString, 7> tvControlBarLabels(TvControlBarClass cls, const TvControlBarInputs& in) {
    const bool compact = isCompactBarClass(cls);
    const bool narrow = isNarrowBarClass(cls);
    const auto t = [](const char* text) { return translateText(QString::fromUtf8(text)); };
    std::array<QString, 7> labels;
    labels[0] = narrow ? t("Пред.") : t("Предыдущая");
    labels[1] = narrow ? QStringLiteral("-10") : t("-10 сек");
    labels[2] = in.playing ? t("Пауза") : (narrow ? t("Старт") : t("Смотреть"));
    labels[3] = narrow ? QStringLiteral("+10") : t("+10 сек");
    labels[4] = in.hasNext ? (narrow ? t("След.") : t("Следующая")) : t("Финал");
    if (!in.qualityEnabled) {
        labels[5] = t("Качество");
    } else if (compact) {
        labels[5] = in.qualityLabel;
    } else {
        labels[5] = translateTextWith(QStringLiteral("Качество: {quality}"), {{QStringLiteral("quality"), in.qualityLabel}});
    }
    if (in.fullscreen) {
        labels[6] = compact ? t("Окно") : t("Обычный режим");
    } else {
        labels[6] = compact ? t("Экран") : t("Во весь экран");
    }
    return labels;
}

QFont tvControlBarLabelFont(TvControlBarClass cls) {
    QFont font;
    font.setWeight(QFont::ExtraBold);
    font.setPixelSize(isCompactBarClass(cls) ? 15 : 16);
    return font;
}

double tvControlButtonWidth(double labelWidth, TvControlBarClass cls) {
    double inset = 16, icon = 22, gap = 8;
    if (cls == TvControlBarClass::Tiny) {
        inset = 8, icon = 18, gap = 4;
    } else if (cls != TvControlBarClass::Wide) {
        inset = 12, icon = 20, gap = 6;
    }
    const double width = 2 * inset + icon + gap + std::max(0.0, finiteOrZero(labelWidth)) + 4;
    return std::max(width, tvControlBarMetrics(cls).minButtonWidth);
}

double measureTvControlButtonWidth(const QString& label, TvControlBarClass cls) {
    const QFontMetricsF metrics(tvControlBarLabelFont(cls));
    return tvControlButtonWidth(metrics.horizontalAdvance(label), cls);
}

bool tvControlBarIconsOnly(const std::array<double, 7>& widths, TvControlBarClass cls, double width) {
    const TvControlBarMetrics m = tvControlBarMetrics(cls);
    double sum = 6 * m.gap;
    for (double w : widths) sum += w;
    return sum > finiteOrZero(width) - 2 * m.panelInset;
}

double tvControlBarProgress(qint64 positionMs, qint64 durationMs) {
    if (durationMs <= 0) return 0;
    return double(std::clamp<qint64>(positionMs, 0, durationMs)) / double(durationMs);
}

bool isCompactPlayerLayout(double width, double height) {
    return !(finiteOrZero(width) >= 1000) || !(finiteOrZero(height) >= 560);
}

double railWidthFor(double width, double height, bool compact) {
    Q_UNUSED(height);
    const double w = finiteOrZero(width);
    if (!compact) return std::clamp(0.225 * w, 280.0, 318.0);
    if (w < 520) return std::clamp(0.27 * w, 96.0, 130.0);
    if (w < 720) return std::clamp(0.27 * w, 128.0, 164.0);
    if (w >= 1000) return std::clamp(0.215 * w, 250.0, 305.0);
    return std::clamp(0.245 * w, 170.0, 220.0);
}

QString formatTvPlaybackTime(qint64 ms) {
    const qint64 totalSeconds = std::max<qint64>(ms, 0) / 1000;
    const qint64 hours = totalSeconds / 3600;
    const qint64 minutes = totalSeconds / 60 - 60 * hours;
    const qint64 seconds = totalSeconds - 60 * (totalSeconds / 60);
    const auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    if (hours == 0) return two(minutes) + u':' + two(seconds);
    return two(hours) + u':' + two(minutes) + u':' + two(seconds);
}

QString episodeNumberDigits(const QString& text) {
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') digits.append(c);
        if (digits.size() == 5) break;
    }
    return digits;
}

TvCountdownPanelGeometry tvCountdownPanelGeometry(double width, double height) {
    const double w = std::max(0.0, finiteOrZero(width));
    const double h = std::max(0.0, finiteOrZero(height));
    const double s = std::min(w, h);
    TvCountdownPanelGeometry g;
    const bool tiny = s < 290 || w < 560;
    const bool small = tiny || s < 430 || w < 820;
    g.cls = tiny ? TvCountdownPanelClass::Tiny : small ? TvCountdownPanelClass::Small : TvCountdownPanelClass::Large;
    const bool large = !small;
    g.marginX = tiny ? 14 : small ? 22 : 30;
    g.marginY = tiny ? 8 : 12;
    g.panelWidth = std::clamp(std::min(w - 2 * g.marginX, small ? 640.0 : 780.0), 280.0, 800.0);
    g.inset = tiny ? 14 : small ? 20 : 28;
    const auto content = [&] { return std::clamp(g.panelWidth - 2 * g.inset, 0.0, g.panelWidth); };
    g.contentWidth = content();
    g.stacked = g.contentWidth < 300;
    if (!g.stacked && g.contentWidth < 380) {
        g.inset = 14;
        g.contentWidth = content();
    }
    const double c = g.contentWidth;
    g.compactButtons = !g.stacked && c < 420;
    if (g.stacked) {
        g.columnWidth = c;
        g.columnGap = 0;
        g.ringSize = tiny ? 88 : small ? 108 : 128;
    } else {
        g.columnWidth = c < 360 ? 104 : c >= 420 ? (large ? 198 : 168) : 124;
        g.columnGap = c < 360 ? 12 : g.compactButtons ? 16 : (large ? 32 : 24);
        g.ringSize = c < 360 ? 76 : c >= 420 ? (large ? 128 : 108) : 88;
    }
    if (g.compactButtons) {
        g.buttonHeight = tiny ? 46 : 50;
    } else {
        g.buttonHeight = tiny ? 52 : small ? 58 : 64;
    }
    g.buttonGap = tiny ? 8 : small ? 11 : 13;
    g.radius = tiny ? 24 : small ? 28 : 32;
    return g;
}

QVariantMap TvPlayerLayout::controlBar(double width, bool playing, bool hasNext, bool qualityEnabled,
                                       const QString& qualityLabel, bool fullscreen) const {
    const TvControlBarClass cls = tvControlBarClassFor(width);
    const TvControlBarMetrics m = tvControlBarMetrics(cls);
    const std::array<QString, 7> labels =
        tvControlBarLabels(cls, {playing, hasNext, qualityEnabled, qualityLabel, fullscreen});
    std::array<double, 7> widths{};
    QStringList labelList;
    for (int i = 0; i < 7; ++i) {
        widths[i] = measureTvControlButtonWidth(labels[i], cls);
        labelList << labels[i];
    }
    static const char* names[] = {"wide", "compact", "narrow", "tiny"};
    return {{QStringLiteral("widthClass"), QString::fromLatin1(names[int(cls)])},
            {QStringLiteral("minButtonWidth"), m.minButtonWidth},
            {QStringLiteral("iconOnlyWidth"), m.iconOnlyWidth},
            {QStringLiteral("gap"), m.gap},
            {QStringLiteral("inset"), m.panelInset},
            {QStringLiteral("compact"), isCompactBarClass(cls)},
            {QStringLiteral("narrow"), isNarrowBarClass(cls)},
            {QStringLiteral("iconsOnly"), tvControlBarIconsOnly(widths, cls, width)},
            {QStringLiteral("labels"), labelList}};
}

double TvPlayerLayout::progress(double positionMs, double durationMs) const {
    return tvControlBarProgress(qint64(finiteOrZero(positionMs)), qint64(finiteOrZero(durationMs)));
}

QVariantMap TvPlayerLayout::countdownPanel(double width, double height) const {
    const TvCountdownPanelGeometry g = tvCountdownPanelGeometry(width, height);
    return {{QStringLiteral("tiny"), g.cls == TvCountdownPanelClass::Tiny},
            {QStringLiteral("small"), g.cls != TvCountdownPanelClass::Large},
            {QStringLiteral("marginX"), g.marginX},
            {QStringLiteral("marginY"), g.marginY},
            {QStringLiteral("panelWidth"), g.panelWidth},
            {QStringLiteral("inset"), g.inset},
            {QStringLiteral("contentWidth"), g.contentWidth},
            {QStringLiteral("stacked"), g.stacked},
            {QStringLiteral("compactButtons"), g.compactButtons},
            {QStringLiteral("columnWidth"), g.columnWidth},
            {QStringLiteral("columnGap"), g.columnGap},
            {QStringLiteral("ringSize"), g.ringSize},
            {QStringLiteral("buttonHeight"), g.buttonHeight},
            {QStringLiteral("buttonGap"), g.buttonGap},
            {QStringLiteral("radius"), g.radius}};
}

}  // namespace quorvinel::tv

#include "moc_tv_player_layout.cpp"
