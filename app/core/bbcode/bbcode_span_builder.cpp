#include "core/bbcode/bbcode_span_builder.h"

#include "core/values/ecma_regex.h"

namespace quorvinel {

TextDecorations combineDecoration(std::optional<TextDecorations> existing, TextDecoration added) {
    if (!existing || *existing == 0) return static_cast<int>(added);
    return *existing | static_cast<int>(added);
}

QColor withOpacity(const QColor& color, double opacity) {
    QColor c = color;
    c.setAlphaF(static_cast<float>(opacity));
    return c;
}

QString bbcodeRunsText(const BbcodeRuns& runs) {
    QString out;
    for (const BbcodeRun& run : runs) {
        out += run.text;
        out += bbcodeRunsText(run.children);
    }
    return out;
}

BbcodeSpanBuilder::BbcodeSpanBuilder(BbcodeTheme theme, std::optional<BbcodeStyle> linkStyle, QSet<int> revealedSpoilers)
    : theme_(std::move(theme)), linkStyle_(std::move(linkStyle)), revealed_(std::move(revealedSpoilers)) {}

BbcodeRuns BbcodeSpanBuilder::buildSpans(const QString& text, const BbcodeStyle& style) {
    BbcodeRuns runs;
    auto append = [&runs](BbcodeRuns more) {
        for (BbcodeRun& run : more) runs.push_back(std::move(run));
    };
    qsizetype pos = 0;
    while (pos < text.size()) {
        const std::optional<BbcodeTagMatch> tag = findNextBbcodeTag(text, pos);
        if (!tag) {
            append(plainSpans(text.mid(pos), style));
            break;
        }
        if (tag->start > pos) append(plainSpans(text.mid(pos, tag->start - pos), style));
        // The first closing tag of the same name closes it; nesting is not counted.
        const QString close = QStringLiteral("[/") + tag->name + u']';
        const qsizetype closeAt = text.indexOf(close, tag->end, Qt::CaseInsensitive);
        if (closeAt < 0) {
            append(plainSpans(text.mid(tag->start, tag->end - tag->start), style));
            pos = tag->end;
            continue;
        }
        append(buildTagSpans(*tag, text.mid(tag->end, closeAt - tag->end), style));
        pos = closeAt + close.size();
    }
    return runs;
}

BbcodeRuns BbcodeSpanBuilder::buildTagSpans(const BbcodeTagMatch& tag, const QString& inner, const BbcodeStyle& style) {
    const QString& name = tag.name;
    BbcodeStyle s = style;
    if (name == u"b") {
        s.fontWeight = 800;
        return buildSpans(inner, s);
    }
    if (name == u"i") {
        s.italic = true;
        return buildSpans(inner, s);
    }
    if (name == u"u") {
        s.decoration = combineDecoration(style.decoration, TextDecoration::Underline);
        return buildSpans(inner, s);
    }
    if (name == u"s" || name == u"strike") {
        s.decoration = combineDecoration(style.decoration, TextDecoration::LineThrough);
        return buildSpans(inner, s);
    }
    if (name == u"quote") {
        QString body = inner;
        body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        body.replace(u'\r', u'\n');
        QStringList lines = body.split(u'\n');
        for (QString& line : lines) line.prepend(QStringLiteral("\u2502 "));
        s.italic = true;
        s.color = withOpacity(colorOf(style), 0.86);
        return buildSpans(lines.join(u'\n'), s);
    }
    if (name == u"code" || name == u"mono") {
        s.fontFamily = QStringLiteral("monospace");
        s.background = withOpacity(theme_.strongestSurfaceContainer(), 0.42);
        return buildSpans(inner, s);
    }
    if (name == u"spoiler") return {spoilerSpan(inner, style)};
    if (name == u"url") {
        const QString target = trimmedText(tag.argument.value_or(inner));
        const QString address = normalizeLinkAddress(target);
        const QString shown = trimmedText(inner).isEmpty() ? target : inner;
        return {linkSpan(shown, style, address)};
    }
    return plainSpans(inner, style);
}

BbcodeRuns BbcodeSpanBuilder::plainSpans(const QString& text, const BbcodeStyle& style) const {
    static const QRegularExpression link =
        ecmaRegex(uR"(((?:https?:\/\/|www\.)[^\s<>()\[\]{}]+))", EcmaRegexFlag::IgnoreCase);
    static const QString trailing = QStringLiteral(".,;:!?)]");
    BbcodeRuns runs;
    if (text.isEmpty()) return runs;
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = link.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart() > last) runs.push_back(BbcodeRun::plain(text.mid(last, m.capturedStart() - last), style));
        QString rest = m.captured(1);
        qsizetype cut = rest.size();
        while (cut > 0 && trailing.contains(rest.at(cut - 1))) --cut;
        const QString tail = rest.mid(cut);
        rest.truncate(cut);
        if (!rest.isEmpty()) runs.push_back(linkSpan(rest, style, normalizeLinkAddress(rest)));
        if (!tail.isEmpty()) runs.push_back(BbcodeRun::plain(tail, style));
        last = m.capturedEnd();
    }
    if (last < text.size()) runs.push_back(BbcodeRun::plain(text.mid(last), style));
    return runs;
}

BbcodeRun BbcodeSpanBuilder::linkSpan(const QString& text, const BbcodeStyle& style, const QString& address) const {
    if (text.isEmpty()) return {};
    BbcodeStyle linkStyle = style;
    if (linkStyle_) {
        linkStyle = *linkStyle_;
    } else {
        linkStyle.color = theme_.primary;
        linkStyle.decoration = static_cast<int>(TextDecoration::Underline);
        linkStyle.fontWeight = 600;
    }
    BbcodeRun run = BbcodeRun::plain(text, linkStyle);
    const QString target = trimmedText(address);
    // An empty address shows as styled text without a tap action.
    if (!target.isEmpty()) {
        run.action = BbcodeRun::Action::Link;
        run.address = target;
    }
    return run;
}

BbcodeRun BbcodeSpanBuilder::spoilerSpan(const QString& inner, const BbcodeStyle& style) {
    const int n = spoilerCounter_++;
    BbcodeRun run;
    run.action = BbcodeRun::Action::Spoiler;
    run.spoiler = n;
    if (revealed_.contains(n)) {
        run.style = style;
        run.children = buildSpans(inner, style);
        return run;
    }
    const QColor c = withOpacity(colorOf(style), 0.36);
    // One block per character: a surrogate pair is one character.
    QString masked;
    masked.reserve(inner.size());
    for (qsizetype i = 0; i < inner.size(); ++i) {
        const QChar ch = inner.at(i);
        if (ch == u'\n' || ch == u' ') {
            masked += ch;
            continue;
        }
        if (ch.isHighSurrogate() && i + 1 < inner.size() && inner.at(i + 1).isLowSurrogate()) ++i;
        masked += QChar(0x2588);
    }
    run.text = masked;
    run.style = style;
    run.style.color = c;
    run.style.background = c;
    return run;
}

}  // namespace quorvinel
