#include "core/values/mojibake.h"

#include "core/values/ecma_regex.h"

#include <QByteArray>

#include <optional>

namespace quorvinel {
namespace {

// Malformed sequences become U+FFFD rather than failing.
QString decodeUtf8Lenient(const QByteArray& bytes) { return QString::fromUtf8(bytes); }

std::optional<QByteArray> latin1Bytes(QStringView text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() > 0xFF) return std::nullopt;
        bytes.append(char(c.unicode()));
    }
    return bytes;
}

// One byte per code point at most: ASCII, the Russian letters, Ё/ё, seven
// punctuation marks and the Latin-1 range map back; anything else is dropped.
QByteArray windows1251Bytes(QStringView text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (char32_t cp : text.toUcs4()) {
        int byte = -1;
        if (cp <= 0x7F) byte = int(cp);
        else if (cp >= 0x0410 && cp <= 0x044F) byte = int(cp) - 848;
        else if (cp == 0x0401) byte = 168;
        else if (cp == 0x0451) byte = 184;
        else if (cp == 0x2013) byte = 150;
        else if (cp == 0x2014) byte = 151;
        else if (cp == 0x2018) byte = 145;
        else if (cp == 0x2019) byte = 146;
        else if (cp == 0x201C) byte = 147;
        else if (cp == 0x201D) byte = 148;
        else if (cp == 0x2026) byte = 133;
        else if (cp <= 0xFF) byte = int(cp);
        if (byte >= 0) bytes.append(char(byte));
    }
    return bytes;
}

}  // namespace

int countCyrillicLetters(QStringView text) {
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t cp = text[i].unicode();
        if (QChar::isHighSurrogate(cp) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (cp >= 0x0400 && cp <= 0x052F) ++count;
    }
    return count;
}

QString repairMojibake(const QString& text) {
    const QString t = trimmedText(text);
    if (t.isEmpty()) return text;
    const bool latinMarked = t.contains(QChar(0x00D0)) || t.contains(QChar(0x00D1));
    const bool cp1251Marked = t.contains(QChar(0x0420)) || t.contains(QChar(0x0421));
    if (!latinMarked && !cp1251Marked) return text;

    QString best = text;
    int bestScore = countCyrillicLetters(text);
    auto consider = [&](QString candidate) {
        const int score = countCyrillicLetters(candidate);
        if (score > bestScore) {  // a tie keeps the earlier text
            best = std::move(candidate);
            bestScore = score;
        }
    };
    if (latinMarked) {
        if (const auto bytes = latin1Bytes(t)) consider(decodeUtf8Lenient(*bytes));
    }
    if (cp1251Marked) consider(decodeUtf8Lenient(windows1251Bytes(t)));
    return best;
}

}  // namespace quorvinel
