#pragma once

// Styled text runs as plain data: what the BBCode renderer and the composer
// styling produce. Nothing here is markup; the view turns runs into rich text
// through bbcodeRunsToRichText, which escapes every text and attribute.

#include <QColor>
#include <QString>

#include <optional>
#include <vector>

namespace quorvinel {

enum class TextDecoration { Underline = 1, LineThrough = 2 };

// Bits of TextDecoration; 0 is "none".
using TextDecorations = int;

// The added decoration when there is none yet, else both.
TextDecorations combineDecoration(std::optional<TextDecorations> existing, TextDecoration added);

struct BbcodeStyle {
    std::optional<QColor> color;          // none: the theme's on-surface colour
    std::optional<int> fontWeight;        // none: the base weight
    bool italic = false;
    std::optional<TextDecorations> decoration;
    std::optional<QColor> background;
    QString fontFamily;                   // empty: the base family
    std::optional<double> fontSizeFactor; // relative to the base size (the composer's hidden tags)

    bool operator==(const BbcodeStyle&) const = default;
};

// The colour roles the renderer reads from the theme.
struct BbcodeTheme {
    QColor onSurface{0x1A1C1E};
    QColor onSurfaceVariant{0x43474E};
    QColor primary{0x1E88E5};
    QColor surface{0xFFFFFF};
    std::optional<QColor> surfaceContainerHighest;  // none: surface
    QColor outline{0x73777F};

    QColor strongestSurfaceContainer() const { return surfaceContainerHighest.value_or(surface); }
};

QColor withOpacity(const QColor& color, double opacity);

struct BbcodeRun {
    enum class Action { None, Link, Spoiler };

    QString text;
    BbcodeStyle style;
    Action action = Action::None;
    QString address;   // a link's address
    int spoiler = -1;  // a spoiler's number
    std::vector<BbcodeRun> children;  // a revealed spoiler's content

    static BbcodeRun plain(QString text, BbcodeStyle style) {
        BbcodeRun run;
        run.text = std::move(text);
        run.style = std::move(style);
        return run;
    }

    bool operator==(const BbcodeRun&) const = default;
};

using BbcodeRuns = std::vector<BbcodeRun>;

// The visible characters of runs, children included (tests and previews).
QString bbcodeRunsText(const BbcodeRuns& runs);

}  // namespace quorvinel
