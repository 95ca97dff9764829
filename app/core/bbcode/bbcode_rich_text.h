#pragma once

// Runs as Qt rich text. Every run's text and every attribute value is
// HTML-escaped, so no user text ever becomes markup: a "<img src=…>" in a
// message stays visible text and loads nothing. Tappable runs carry a short
// token as their href ("link:N", "spoiler:N"); the view resolves it through
// the target list instead of trusting any address inside the markup.

#include "core/bbcode/bbcode_runs.h"

namespace quorvinel {

struct BbcodeTapTarget {
    BbcodeRun::Action action = BbcodeRun::Action::None;
    QString address;
    int spoiler = -1;

    bool operator==(const BbcodeTapTarget&) const = default;
};

struct BbcodeRichText {
    QString html;
    std::vector<BbcodeTapTarget> targets;  // indexed by the number in the token
};

// `<`, `>`, `&`, `"` and `'` as entities.
QString escapeHtml(const QString& text);

BbcodeRichText bbcodeRunsToRichText(const BbcodeRuns& runs, const BbcodeTheme& theme);

// The target a token names; none for any other href.
std::optional<BbcodeTapTarget> tapTargetOf(const BbcodeRichText& richText, const QString& token);

}  // namespace quorvinel
