#include "core/bbcode/bbcode_rich_text.h"

namespace quorvinel {
namespace {

QString cssColor(const QColor& color) {
    // #AARRGGBB keeps the opacity; Qt's rich text reads it as QColor does.
    return color.name(QColor::HexArgb);
}

QString cssOf(const BbcodeStyle& style, const BbcodeTheme& theme) {
    QStringList parts;
    parts << QStringLiteral("color:") + cssColor(style.color.value_or(theme.onSurface));
    if (style.fontWeight) parts << QStringLiteral("font-weight:%1").arg(*style.fontWeight);
    if (style.italic) parts << QStringLiteral("font-style:italic");
    const TextDecorations d = style.decoration.value_or(0);
    QStringList decorations;
    if (d & static_cast<int>(TextDecoration::Underline)) decorations << QStringLiteral("underline");
    if (d & static_cast<int>(TextDecoration::LineThrough)) decorations << QStringLiteral("line-through");
    parts << QStringLiteral("text-decoration:") +
                 (decorations.isEmpty() ? QStringLiteral("none") : decorations.join(u' '));
    if (style.background) parts << QStringLiteral("background-color:") + cssColor(*style.background);
    // Only the builder's own family names reach here; quoted and escaped all the same.
    if (!style.fontFamily.isEmpty())
        parts << QStringLiteral("font-family:'") + QString(style.fontFamily).remove(u'\'').remove(u'\\') + u'\'';
    return parts.join(u';');
}

QString textHtml(const QString& text) {
    QString out = escapeHtml(text);
    out.replace(u'\n', QStringLiteral("<br/>"));
    return out;
}

class Writer {
public:
    explicit Writer(const BbcodeTheme& theme) : theme_(theme) {}

    void write(const BbcodeRuns& runs, std::optional<int> spoilerTarget) {
        for (const BbcodeRun& run : runs) write(run, spoilerTarget);
    }

    void write(const BbcodeRun& run, std::optional<int> spoilerTarget) {
        std::optional<int> target = spoilerTarget;
        if (run.action == BbcodeRun::Action::Link) {
            target = addTarget({BbcodeRun::Action::Link, run.address, -1});
        } else if (run.action == BbcodeRun::Action::Spoiler) {
            target = addTarget({BbcodeRun::Action::Spoiler, QString(), run.spoiler});
        }
        if (!run.text.isEmpty()) {
            const QString css = escapeHtml(cssOf(run.style, theme_));
            if (target) {
                const BbcodeTapTarget& t = rich_.targets[static_cast<size_t>(*target)];
                const QString kind = t.action == BbcodeRun::Action::Link ? QStringLiteral("link") : QStringLiteral("spoiler");
                rich_.html += QStringLiteral("<a href=\"%1:%2\" style=\"%3\">").arg(kind).arg(*target).arg(css);
            }
            rich_.html += QStringLiteral("<span style=\"%1\">").arg(css) + textHtml(run.text) + QStringLiteral("</span>");
            if (target) rich_.html += QStringLiteral("</a>");
        }
        // A revealed spoiler's content taps to hide it again; links inside keep their own target.
        const std::optional<int> childTarget = run.action == BbcodeRun::Action::Spoiler ? target : spoilerTarget;
        write(run.children, childTarget);
    }

    BbcodeRichText take() {
        rich_.html = QStringLiteral("<span style=\"white-space:pre-wrap\">") + rich_.html + QStringLiteral("</span>");
        return std::move(rich_);
    }

private:
    int addTarget(BbcodeTapTarget target) {
        rich_.targets.push_back(std::move(target));
        return static_cast<int>(rich_.targets.size()) - 1;
    }

    const BbcodeTheme& theme_;
    BbcodeRichText rich_;
};

}  // namespace

QString escapeHtml(const QString& text) {
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'"': out += QStringLiteral("&quot;"); break;
        case u'\'': out += QStringLiteral("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}

BbcodeRichText bbcodeRunsToRichText(const BbcodeRuns& runs, const BbcodeTheme& theme) {
    Writer writer(theme);
    writer.write(runs, std::nullopt);
    return writer.take();
}

std::optional<BbcodeTapTarget> tapTargetOf(const BbcodeRichText& richText, const QString& token) {
    const qsizetype colon = token.indexOf(u':');
    if (colon <= 0) return std::nullopt;
    const QStringView kind = QStringView(token).left(colon);
    bool ok = false;
    const int index = QStringView(token).mid(colon + 1).toInt(&ok);
    if (!ok || index < 0 || index >= static_cast<int>(richText.targets.size())) return std::nullopt;
    const BbcodeTapTarget& target = richText.targets[static_cast<size_t>(index)];
    const bool link = target.action == BbcodeRun::Action::Link;
    if ((kind == u"link") != link || (!link && kind != u"spoiler")) return std::nullopt;
    return target;
}

}  // namespace quorvinel
