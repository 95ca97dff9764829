#pragma once

// Turns a BBCode text into styled runs for display: tags nest by recursion,
// links are detected in plain parts, spoilers are numbered in document order
// and masked until revealed. Made anew for every build of a view.

#include "core/bbcode/bbcode_runs.h"
#include "core/bbcode/bbcode_tags.h"

#include <QSet>

namespace quorvinel {

class BbcodeSpanBuilder {
public:
    BbcodeSpanBuilder(BbcodeTheme theme, std::optional<BbcodeStyle> linkStyle, QSet<int> revealedSpoilers);

    BbcodeRuns buildSpans(const QString& text, const BbcodeStyle& style);
    BbcodeRuns buildTagSpans(const BbcodeTagMatch& tag, const QString& inner, const BbcodeStyle& style);
    BbcodeRuns plainSpans(const QString& text, const BbcodeStyle& style) const;
    BbcodeRun linkSpan(const QString& text, const BbcodeStyle& style, const QString& address) const;
    BbcodeRun spoilerSpan(const QString& inner, const BbcodeStyle& style);

    // How many spoilers the builds so far numbered.
    int spoilerCount() const { return spoilerCounter_; }

private:
    QColor colorOf(const BbcodeStyle& style) const { return style.color.value_or(theme_.onSurface); }

    BbcodeTheme theme_;
    std::optional<BbcodeStyle> linkStyle_;
    QSet<int> revealed_;
    int spoilerCounter_ = 0;
};

}  // namespace quorvinel
