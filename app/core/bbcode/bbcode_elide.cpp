#include "core/bbcode/bbcode_elide.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace quorvinel {
namespace {

const QString kEllipsis = QStringLiteral("\u2026");

void truncateInto(const BbcodeRuns& runs, qsizetype& left, BbcodeRuns& out) {
    for (const BbcodeRun& run : runs) {
        if (left <= 0) return;
        BbcodeRun copy = run;
        copy.children.clear();
        if (copy.text.size() > left) copy.text.truncate(left);
        left -= copy.text.size();
        truncateInto(run.children, left, copy.children);
        if (!copy.text.isEmpty() || !copy.children.empty()) out.push_back(std::move(copy));
    }
}

}  // namespace

BbcodeRuns truncateRuns(const BbcodeRuns& runs, qsizetype count) {
    BbcodeRuns out;
    qsizetype left = count;
    truncateInto(runs, left, out);
    return out;
}

int richTextLineCount(const QString& html, const QFont& font, qreal width) {
    QTextDocument doc;
    doc.setDefaultFont(font);
    doc.setDocumentMargin(0);
    QTextOption option = doc.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc.setDefaultTextOption(option);
    doc.setHtml(html);
    doc.setTextWidth(width);
    (void)doc.documentLayout()->documentSize();
    int lines = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        if (block.layout()) lines += block.layout()->lineCount();
    return lines;
}

BbcodeElided elidedRichText(const BbcodeRuns& runs, const BbcodeTheme& theme, const BbcodeStyle& ellipsisStyle,
                            const QFont& font, qreal width, int maxLines) {
    BbcodeElided result{bbcodeRunsToRichText(runs, theme), false};
    if (maxLines <= 0 || width <= 0 || richTextLineCount(result.rich.html, font, width) <= maxLines) return result;
    const QString visible = bbcodeRunsText(runs);
    const auto cutAt = [&](qsizetype count) {
        BbcodeRuns cut = truncateRuns(runs, count);
        cut.push_back(BbcodeRun::plain(kEllipsis, ellipsisStyle));
        return bbcodeRunsToRichText(cut, theme);
    };
    // The longest cut that fits: more characters never take fewer lines.
    qsizetype low = 0;
    qsizetype high = visible.size() - 1;
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (richTextLineCount(cutAt(mid).html, font, width) <= maxLines) low = mid;
        else high = mid - 1;
    }
    // The ellipsis follows the last word, not the space or line break after it.
    while (low > 0 && visible.at(low - 1).isSpace()) --low;
    result.rich = cutAt(low);
    result.cut = true;
    return result;
}

}  // namespace quorvinel
