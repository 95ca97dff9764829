#include "core/posts/post_hashtags.h"

#include "core/values/ecma_regex.h"

#include <QRegularExpression>

namespace quorvinel {
namespace {

constexpr int kMaxHashtags = 5;
constexpr int kMaxHashtagCodePoints = 20;

const QRegularExpression& hashtagSeparators() {
    static const QRegularExpression pattern = ecmaRegex(u"[\\s,;]+");
    return pattern;
}

// Leading "#" removed and trimmed again, then cut to its first 20 code points.
QString bareHashtag(const QString& piece) {
    QString tag = trimmedText(piece);
    qsizetype hashes = 0;
    while (hashes < tag.size() && tag[hashes] == u'#') ++hashes;
    tag = trimmedText(QStringView(tag).mid(hashes));
    const QList<uint> points = tag.toUcs4();
    if (points.size() > kMaxHashtagCodePoints) {
        tag = QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), kMaxHashtagCodePoints);
    }
    return tag;
}

// The shared steps: pieces stripped and cut, empty ones skipped, at most 5.
QStringList collectHashtags(const QStringList& pieces, bool skipDuplicates) {
    QStringList tags;
    for (const QString& piece : pieces) {
        if (tags.size() >= kMaxHashtags) break;
        const QString tag = bareHashtag(piece);
        if (tag.isEmpty()) continue;
        if (skipDuplicates && tags.contains(tag, Qt::CaseSensitive)) continue;
        tags << tag;
    }
    return tags;
}

}  // namespace

QStringList splitPostHashtags(const QString& text) {
    const QString trimmed = trimmedText(text);
    if (trimmed.isEmpty()) return {};
    return collectHashtags(trimmed.split(hashtagSeparators()), true);
}

std::optional<QString> parseHashtagInput(const QString& text) {
    if (trimmedText(text).isEmpty()) return std::nullopt;
    // Every white-space character lies in the basic plane.
    const bool endsWithBlank = isEcmaSpace(text.back().unicode());
    QStringList pieces;
    for (const QString& piece : text.split(hashtagSeparators()))
        if (!trimmedText(piece).isEmpty()) pieces << piece;
    QStringList tags = collectHashtags(pieces, false);
    for (QString& tag : tags) tag.prepend(u'#');
    QString result = tags.join(u' ');
    if (endsWithBlank && !tags.isEmpty()) result += u' ';
    if (result == text) return std::nullopt;
    return result;
}

}  // namespace quorvinel
