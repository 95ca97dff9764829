#pragma once

// One line of theme or genre chips: how many fit the line, at which widths,
// and how wide the more chip for the rest is. The label widths come from a
// measurer, so tests can give exact numbers.

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace quorvinel {

using ChipLabelMeasurer = std::function<double(const QString& label)>;

struct TaxonomyChipFit {
    QList<double> widths;  // of the visible chips, in order
    int hidden = 0;        // chips behind the more chip
    double moreWidth = 0;  // 0 without a more chip
    bool single = false;   // the row holds exactly one chip
    bool operator==(const TaxonomyChipFit&) const = default;
};

// `width` is the line's maximal width; not finite counts as unbounded.
TaxonomyChipFit fitTaxonomyChips(const QStringList& labels, double width, bool compact,
                                 const ChipLabelMeasurer& measure);

// The one-line width of `label` in the chips' text (weight 700 of `font`).
double measureChipLabelWidth(const QFontMetricsF& metrics, const QString& label);
// The chips' font at a pixel size, already scaled by the text scale.
QFont taxonomyChipFont(double pixelSize, int weight = 700);

}  // namespace quorvinel
