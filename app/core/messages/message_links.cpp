#include "core/messages/message_links.h"

#include <QRegularExpression>

namespace quorvinel {

QList<MessageTextPart> linkifyMessageText(const QString& text) {
    // A link ends at white space or a bracket of any kind; quotes end it
    // too, so a quoted address does not swallow the closing quote.
    static const QRegularExpression link(QStringLiteral(R"((?:https?://|www\.)[^\s<>()\[\]{}"']+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QString trailing = QStringLiteral(".,;:!?)]");
    QList<MessageTextPart> parts;
    qsizetype at = 0;
    auto plain = [&](qsizetype end) {
        if (end <= at) return;
        if (!parts.isEmpty() && parts.last().link.isEmpty())
            parts.last().text += text.mid(at, end - at);
        else
            parts.append({text.mid(at, end - at), {}});
    };
    for (auto it = link.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QString found = match.captured(0);
        while (!found.isEmpty() && trailing.contains(found.back())) found.chop(1);
        const qsizetype start = match.capturedStart(0);
        if (found.size() <= 4 || found.compare(QLatin1String("www."), Qt::CaseInsensitive) == 0) continue;
        plain(start);
        const QString target = found.startsWith(QLatin1String("www."), Qt::CaseInsensitive)
                                   ? QStringLiteral("https://") + found
                                   : found;
        parts.append({found, target});
        at = start + found.size();
    }
    plain(text.size());
    return parts;
}

QString linkifiedMessageHtml(const QString& text) {
    QString html;
    for (const MessageTextPart& part : linkifyMessageText(text)) {
        const QString shown = part.text.toHtmlEscaped().replace(u'\n', QLatin1String("<br>"));
        if (part.link.isEmpty())
            html += shown;
        else
            html += QStringLiteral("<a href=\"%1\">%2</a>").arg(part.link.toHtmlEscaped(), shown);
    }
    return html;
}

}  // namespace quorvinel
