#pragma once

// Qt's rich text ignores a Text's elide and line limit, so a limited view
// cuts its runs itself: at the last position where the cut text and an
// ellipsis still fit the lines, measured with the rich-text layout.

#include "core/bbcode/bbcode_rich_text.h"

#include <QFont>

namespace quorvinel {

// The first `count` visible characters of the runs (children included),
// each kept with its style and action.
BbcodeRuns truncateRuns(const BbcodeRuns& runs, qsizetype count);

// The lines the rich text takes at this font and width, wrapped as the view
// wraps (at word boundaries, else anywhere).
int richTextLineCount(const QString& html, const QFont& font, qreal width);

struct BbcodeElided {
    BbcodeRichText rich;
    bool cut = false;
};

// The rich text of the runs within `maxLines` lines; when they take more,
// cut with a trailing ellipsis in `ellipsisStyle`.
BbcodeElided elidedRichText(const BbcodeRuns& runs, const BbcodeTheme& theme, const BbcodeStyle& ellipsisStyle,
                            const QFont& font, qreal width, int maxLines);

}  // namespace quorvinel
