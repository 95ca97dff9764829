#include "core/messages/title_description.h"

#include "core/messages/message_plain_text.h"
#include "core/values/ecma_regex.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace quorvinel {
namespace {

const QRegularExpression& spaceRun() {
    static const QRegularExpression re = ecmaRegex(uR"(\s+)");
    return re;
}

QStringList words(const QString& text) {
    QStringList out;
    for (const QString& piece : trimmedText(text).split(spaceRun())) {
        if (!trimmedText(piece).isEmpty()) out << piece;
    }
    return out;
}

// Pattern syntax characters escaped; letters of any script stay as they are.
QString escapePatternText(const QString& text) {
    static const QString special = QStringLiteral("\\^$.|?*+()[]{}/-");
    QString out;
    for (const QChar c : text) {
        if (special.contains(c)) out += u'\\';
        out += c;
    }
    return out;
}

int roundHalfAway(double value) { return int(std::round(value)); }

}  // namespace

QString formatAnimeDescription(const QString& description, const QString& title) {
    return splitDescriptionParagraphs(stripLeadingTitle(stripHtmlToText(description), title));
}

QString stripLeadingTitle(const QString& text, const QString& title) {
    const QString t = trimmedText(text);
    const QString n = trimmedText(stripHtmlToText(title));
    if (t.isEmpty() || n.isEmpty()) return t;
    QStringList pieces;
    for (const QString& piece : n.split(spaceRun())) {
        if (!trimmedText(piece).isEmpty()) pieces << escapePatternText(piece);
    }
    if (pieces.isEmpty()) return t;
    const QString pattern =
        QStringLiteral(R"(^\s*)") + pieces.join(QStringLiteral(R"(\s+)")) + QStringLiteral(R"(\s*(?:[-–—:：;,.!?…|]+)?\s*)");
    const QRegularExpressionMatch m = ecmaRegex(pattern, EcmaRegexFlag::IgnoreCase).match(t);
    if (!m.hasMatch() || m.capturedStart() != 0) return t;
    return trimmedText(t.mid(m.capturedEnd()));
}

int countDescriptionWords(const QString& text) { return int(words(text).size()); }

QStringList descriptionSentences(const QString& text) {
    const QString collapsed = trimmedText(QString(text).replace(spaceRun(), QStringLiteral(" ")));
    if (collapsed.isEmpty()) return {};
    static const QRegularExpression sentence = ecmaRegex(uR"([^.!?…]+(?:[.!?…]+[»"”’\)\]]*)?)");
    QStringList out;
    for (auto it = sentence.globalMatch(collapsed); it.hasNext();) {
        const QString s = trimmedText(it.next().captured(0));
        if (!s.isEmpty()) out << s;
    }
    if (out.isEmpty()) out << collapsed;
    return out;
}

int chooseFirstParagraphBreak(const QList<int>& c, int last, int minSize, int minRest, double target) {
    const int total = c.isEmpty() ? 0 : c.back();
    int best = -1;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (int j = 1; j <= last && j <= int(c.size()) - 1; ++j) {
        const int before = c[j - 1];
        if (before < minSize || total - before < minRest) continue;
        const double distance = std::abs(before - target);
        if (distance < bestDistance) {
            best = j;
            bestDistance = distance;
        }
    }
    return best;
}

int chooseSecondParagraphBreak(const QList<int>& c, int firstBreak, int minSize, double target) {
    if (firstBreak < 1) return -1;
    const int total = c.isEmpty() ? 0 : c.back();
    int best = -1;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (int j = firstBreak + 1; j <= int(c.size()) - 1; ++j) {
        const int before = c[j - 1];
        if (before - c[firstBreak - 1] < minSize || total - before < minSize) continue;
        const double distance = std::abs(before - target);
        if (distance < bestDistance) {
            best = j;
            bestDistance = distance;
        }
    }
    return best;
}

QString joinDescriptionSentences(const QStringList& sentences, int from, int to) {
    if (from >= to || from < 0 || to > sentences.size()) return {};
    return trimmedText(sentences.mid(from, to - from).join(u' '));
}

QString splitDescriptionByWords(const QString& text, int parts) {
    const QStringList w = words(text);
    const int n = int(w.size());
    if (parts >= n) return trimmedText(text);
    QStringList out;
    int start = 0;
    for (int j = 1; j <= parts; ++j) {
        const int remaining = n - start;
        const int size = j < parts ? roundHalfAway(double(remaining) / (parts - j + 1)) : remaining;
        const int end = std::clamp(start + size, std::min(start + 1, n), n);
        const QString part = w.mid(start, end - start).join(u' ');
        if (!trimmedText(part).isEmpty()) out << part;
        start = end;
    }
    return out.join(QStringLiteral("\n\n"));
}

QString splitDescriptionParagraphs(const QString& text) {
    const QString t = trimmedText(text);
    if (t.isEmpty()) return t;
    const int w = countDescriptionWords(t);
    const int k = w < 400 ? 1 : (w <= 600 ? 2 : 3);
    if (k == 1) return t;
    static const QRegularExpression blankLine = ecmaRegex(uR"(\n\s*\n)");
    if (blankLine.match(t).hasMatch()) return t;
    const QStringList s = descriptionSentences(t);
    if (s.size() >= k) {
        QList<int> c;
        int running = 0;
        for (const QString& sentence : s) {
            running += countDescriptionWords(sentence);
            c << running;
        }
        const int total = running;
        const int m = std::max(30, roundHalfAway(double(total) / (3 * k)));
        const int count = int(s.size());
        auto joined = [&](const QList<std::pair<int, int>>& ranges) {
            QStringList paragraphs;
            for (const auto& [from, to] : ranges) {
                const QString p = joinDescriptionSentences(s, from, to);
                if (!p.isEmpty()) paragraphs << p;
            }
            return paragraphs.join(QStringLiteral("\n\n"));
        };
        if (k == 2) {
            const int b = chooseFirstParagraphBreak(c, count - 1, m, m, total / 2.0);
            if (b > 0) return joined({{0, b}, {b, count}});
        } else {
            const int b = chooseFirstParagraphBreak(c, count - 2, m, 2 * m, total / 3.0);
            if (b > 0) {
                const int b2 = chooseSecondParagraphBreak(c, b, m, 2.0 * total / 3.0);
                if (b < b2) return joined({{0, b}, {b, b2}, {b2, count}});
            }
        }
    }
    return splitDescriptionByWords(t, k);
}

}  // namespace quorvinel
