#include "shell/title/taxonomy_chip_fitting.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvinel {
namespace {

constexpr double kChipMinWidth = 42;
constexpr double kChipGap = 4;
constexpr double kChipFitTolerance = 0.5;

// Within lo..hi; crossed bounds give lo (a line under 42 is not laid out well anyway).
double chipWithin(double v, double lo, double hi) {
    if (std::isnan(v)) return lo;
    return hi < lo ? lo : std::min(std::max(v, lo), hi);
}

double measuredChipLabel(const ChipLabelMeasurer& measure, const QString& label) {
    const double w = measure ? measure(label) : 0;
    return std::isfinite(w) && w > 0 ? w : 0;
}

}  // namespace

TaxonomyChipFit fitTaxonomyChips(const QStringList& labels, double width, bool compact,
                                 const ChipLabelMeasurer& measure) {
    TaxonomyChipFit fit;
    const qsizetype n = labels.size();
    if (n == 0) return fit;
    const double W = std::isfinite(width) ? std::max(width, 0.0) : std::numeric_limits<double>::infinity();
    if (n == 1) {
        fit.single = true;
        fit.widths << chipWithin(std::ceil(measuredChipLabel(measure, labels[0]) + (compact ? 12 : 18)), kChipMinWidth, W);
        return fit;
    }
    const double extra = compact ? 16 : 20;
    QList<double> w;
    double sum = kChipGap * double(n - 1);
    for (const QString& label : labels) {
        w << chipWithin(measuredChipLabel(measure, label) + extra, kChipMinWidth, W);
        sum += w.last();
    }
    if (sum <= W + kChipFitTolerance) {
        fit.widths = w;
        return fit;
    }
    const auto moreWidth = [&](qsizetype hidden) {
        return chipWithin(measuredChipLabel(measure, QStringLiteral("+%1").arg(hidden)) + extra, 34, 54);
    };
    const double cap = std::max(kChipMinWidth, 0.62 * W);
    for (qsizetype k = n - 1; k >= 1; --k) {
        const double t = moreWidth(n - k);
        double need = t + kChipGap * double(k);
        QList<double> v;
        for (qsizetype i = 0; i < k; ++i) {
            v << chipWithin(w[i], kChipMinWidth, cap);
            need += v.last();
        }
        if (need <= W + kChipFitTolerance) {
            fit.widths = v;
            fit.hidden = int(n - k);
            fit.moreWidth = t;
            return fit;
        }
    }
    // Nothing fits: the first chip and a more chip for all the others.
    const double t = moreWidth(n - 1);
    fit.widths << chipWithin(w[0], kChipMinWidth, std::max(kChipMinWidth, W - t - kChipGap));
    fit.hidden = int(n - 1);
    fit.moreWidth = t;
    return fit;
}

double measureChipLabelWidth(const QFontMetricsF& metrics, const QString& label) {
    return metrics.horizontalAdvance(label);
}

QFont taxonomyChipFont(double pixelSize, int weight) {
    QFont font;
    font.setPixelSize(std::max(1, int(std::lround(std::isfinite(pixelSize) ? pixelSize : 12))));
    font.setWeight(QFont::Weight(weight));
    return font;
}

}  // namespace quorvinel
