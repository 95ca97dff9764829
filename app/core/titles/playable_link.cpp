#include "core/titles/playable_link.h"

#include "core/values/ecma_regex.h"

#include <QRegularExpression>

namespace quorvinel {

bool isPlayableVideoLink(const QString& link) {
    QString t = trimmedText(link);
    if (t.isEmpty()) return false;
    if (const qsizetype at = t.indexOf(QStringLiteral("video=")); at >= 0) t = t.mid(at + 6);
    if (const qsizetype at = t.indexOf(QStringLiteral("||")); at >= 0) t = t.left(at);
    t.remove(u']');
    t.remove(u'"');
    t = trimmedText(t);
    if (t.isEmpty()) return false;
    const QString l = t.toLower();
    if (l == u"null" || l == u"false" || l == u"#" || l.startsWith(u"javascript:")) return false;
    if (t.startsWith(u"http://") || t.startsWith(u"https://") || t.startsWith(u"//") || t.startsWith(u'/')) return true;
    static const QRegularExpression host = ecmaRegex(
        uR"(^(?:[a-z0-9-]+\.)+[a-z0-9-]+(?::\d+)?(?:/|$)|^\d{1,3}(?:\.\d{1,3}){3}(?::\d+)?(?:/|$))",
        EcmaRegexFlag::IgnoreCase);
    return host.match(t).hasMatch();
}

}  // namespace quorvinel
