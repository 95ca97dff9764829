#include "core/messages/message_body_blocks.h"

#include "core/messages/chat_records.h"
#include "core/messages/message_plain_text.h"
#include "core/texts/translate.h"
#include "core/values/ecma_regex.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

namespace quorvinel {
namespace {

QString trimTextStart(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && isTrimSpace(text[i].unicode())) ++i;
    return text.mid(i);
}

QString trimTextEnd(const QString& text) {
    qsizetype n = text.size();
    while (n > 0 && isTrimSpace(text[n - 1].unicode())) --n;
    return text.left(n);
}

QString withoutLeadingLineBreaks(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u'\r' || text[i] == u'\n')) ++i;
    return text.mid(i);
}

QString withoutTrailingLineBreaks(const QString& text) {
    qsizetype n = text.size();
    while (n > 0 && (text[n - 1] == u'\r' || text[n - 1] == u'\n')) --n;
    return text.left(n);
}

std::optional<qint64> forwardMetaInteger(const QString& text) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

int percentHexDigit(QChar c) {
    if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
    return -1;
}

const QHash<QString, QString>& emojiCodeTable() {
    static const QHash<QString, QString> table = [] {
        const QString smile = QString::fromUcs4(U"\U0001F60A");
        const QString heart = QString::fromUcs4(U"\u2764\uFE0F");
        const QString laugh = QString::fromUcs4(U"\U0001F602");
        const QString grin = QString::fromUcs4(U"\U0001F601");
        const QString wink = QString::fromUcs4(U"\U0001F609");
        const QString sad = QString::fromUcs4(U"\U0001F622");
        const QString angry = QString::fromUcs4(U"\U0001F621");
        const QString up = QString::fromUcs4(U"\U0001F44D");
        const QString down = QString::fromUcs4(U"\U0001F44E");
        const QString pray = QString::fromUcs4(U"\U0001F64F");
        return QHash<QString, QString>{
            {QStringLiteral("smile"), smile},
            {QStringLiteral("happy"), smile},
            {QStringLiteral("wink"), wink},
            {QStringLiteral("sad"), sad},
            {QStringLiteral("cry"), QString::fromUcs4(U"\U0001F62D")},
            {QStringLiteral("lol"), laugh},
            {QStringLiteral("rofl"), QString::fromUcs4(U"\U0001F923")},
            {QStringLiteral("grin"), grin},
            {QStringLiteral("ok"), QString::fromUcs4(U"\U0001F44C")},
            {QStringLiteral("cool"), QString::fromUcs4(U"\U0001F60E")},
            {QStringLiteral("kiss"), QString::fromUcs4(U"\U0001F618")},
            {QStringLiteral("love"), heart},
            {QStringLiteral("heart"), heart},
            {QStringLiteral("angry"), angry},
            {QStringLiteral("mad"), angry},
            {QStringLiteral("shock"), QString::fromUcs4(U"\U0001F631")},
            {QStringLiteral("surprise"), QString::fromUcs4(U"\U0001F632")},
            {QStringLiteral("think"), QString::fromUcs4(U"\U0001F914")},
            {QStringLiteral("sleep"), QString::fromUcs4(U"\U0001F634")},
            {QStringLiteral("sweat"), QString::fromUcs4(U"\U0001F605")},
            {QStringLiteral("facepalm"), QString::fromUcs4(U"\U0001F926\u200D\u2642\uFE0F")},
            {QStringLiteral("thumbsup"), up},
            {QStringLiteral("thumbs_up"), up},
            {QStringLiteral("thumbsdown"), down},
            {QStringLiteral("thumbs_down"), down},
            {QStringLiteral("fire"), QString::fromUcs4(U"\U0001F525")},
            {QStringLiteral("star"), QString::fromUcs4(U"\u2B50\uFE0F")},
            {QStringLiteral("gift"), QString::fromUcs4(U"\U0001F381")},
            {QStringLiteral("clap"), QString::fromUcs4(U"\U0001F44F")},
            {QStringLiteral("pray"), pray},
            {QStringLiteral("thanks"), pray},
            {QStringLiteral(":)"), smile},
            {QStringLiteral(";)"), wink},
            {QStringLiteral(":("), sad},
            {QStringLiteral(":d"), grin},
            {QStringLiteral("xd"), laugh},
            {QStringLiteral("<3"), heart},
        };
    }();
    return table;
}

// Every match of `pattern`, left to right and not overlapping, replaced by
// `replace` of it; none when it gives no text.
template <class F>
QString replaceEmojiMatches(const QString& text, const QRegularExpression& pattern, F&& replace) {
    QString out;
    qsizetype last = 0;
    auto it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        const std::optional<QString> replaced = replace(m);
        out += replaced ? *replaced : m.captured(0);
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

QString escapeQuoteMarkup(const QString& text) {
    QString out = text;
    out.replace(u'&', QStringLiteral("&amp;"));
    out.replace(u'<', QStringLiteral("&lt;"));
    out.replace(u'>', QStringLiteral("&gt;"));
    return out;
}

}  // namespace

QString percentEncodeUriComponent(const QString& text) {
    static const QByteArray keep = QByteArrayLiteral("-_.!~*'()");
    QString out;
    for (const char byte : text.toUtf8()) {
        const auto c = static_cast<unsigned char>(byte);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || keep.contains(char(c))) {
            out += QChar(c);
        } else {
            out += QStringLiteral("%%1").arg(c, 2, 16, QLatin1Char('0')).toUpper();
        }
    }
    return out;
}

QString percentDecodeUriComponent(const QString& text) {
    if (!text.contains(u'%')) return text;
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'%') {
            bytes += text.mid(i, 1).toUtf8();
            continue;
        }
        const int high = i + 2 < text.size() ? percentHexDigit(text[i + 1]) : -1;
        const int low = high >= 0 ? percentHexDigit(text[i + 2]) : -1;
        if (low < 0) return text;  // a broken escape: shown as written
        bytes += char(high * 16 + low);
        i += 2;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder(bytes);
    return decoder.hasError() ? text : decoded;
}

ForwardReading ForwardBlock::read(const QString& text) {
    ForwardReading reading;
    QString rest = text;
    const qsizetype a = text.indexOf(kMetaStart);
    const qsizetype e = text.indexOf(kMetaEnd);
    if (a >= 0 && a < e) {
        reading.meta = parseMeta(text.mid(a + kMetaStart.size(), e - a - kMetaStart.size()).trimmed());
        rest = (text.left(a) + text.mid(e + kMetaEnd.size())).trimmed();
    }
    const qsizetype f = rest.indexOf(kMarker);
    if (f < 0) {
        reading.body = rest;
        return reading;
    }
    reading.body = trimTextEnd(withoutTrailingLineBreaks(rest.left(f)));
    reading.preview = trimTextStart(withoutLeadingLineBreaks(rest.mid(f + kMarker.size())));
    return reading;
}

std::optional<ForwardMeta> ForwardBlock::parseMeta(const QString& metaText) {
    QHash<QString, QString> values;
    for (const QString& raw : metaText.split(u';')) {
        const QString part = raw.trimmed();
        const qsizetype eq = part.indexOf(u'=');
        if (part.isEmpty() || eq <= 0) continue;
        values.insert(part.left(eq).trimmed(), part.mid(eq + 1).trimmed());
    }
    const std::optional<qint64> chatId = forwardMetaInteger(values.value(QStringLiteral("chat_id")));
    if (!chatId || *chatId < 1) return std::nullopt;
    ForwardMeta meta;
    meta.chatId = *chatId;
    meta.messageId = forwardMetaInteger(values.value(QStringLiteral("msg_id"))).value_or(0);
    meta.userId = forwardMetaInteger(values.value(QStringLiteral("user_id"))).value_or(0);
    const QString title = values.value(QStringLiteral("chat_title"));
    const QString name = values.value(QStringLiteral("user_name"));
    meta.chatTitle = title.isEmpty() ? translateText(QStringLiteral("Беседа")) : percentDecodeUriComponent(title);
    meta.userName = name.isEmpty() ? translateText(QStringLiteral("Пользователь")) : percentDecodeUriComponent(name);
    return meta;
}

QString ForwardBlock::write(const QString& comment, const QString& preview, const ForwardMeta& source) {
    QStringList lines;
    const QString trimmedComment = comment.trimmed();
    if (!trimmedComment.isEmpty()) lines << trimmedComment;
    lines << kMarker << preview;
    lines << kMetaStart + QStringLiteral("chat_id=%1;msg_id=%2;user_id=%3;chat_title=")
                              .arg(source.chatId)
                              .arg(source.messageId)
                              .arg(source.userId) +
                 percentEncodeUriComponent(source.chatTitle) + QStringLiteral(";user_name=") +
                 percentEncodeUriComponent(source.userName) + kMetaEnd;
    return lines.join(u'\n');
}

QuoteReading PmReplyQuote::read(const QString& text) {
    static const QRegularExpression block =
        ecmaRegex(u"<blockquote>([\\s\\S]*?)</blockquote>", EcmaRegexFlag::IgnoreCase);
    static const QRegularExpression image =
        ecmaRegex(u"<img[^>]*alt=['\"]([^'\"]+)['\"][^>]*>", EcmaRegexFlag::IgnoreCase);
    QuoteReading reading;
    QString body = text;
    const QRegularExpressionMatch m = block.match(text);
    if (m.hasMatch()) {
        reading.quote = m.captured(1);
        body = (text.left(m.capturedStart()) + text.mid(m.capturedEnd())).trimmed();
    }
    const auto clean = [&](QString value) {
        value.replace(image, QStringLiteral("\\1"));
        return expandEmojiCodes(htmlToPlainText(value));
    };
    reading.body = clean(body);
    if (reading.quote) reading.quote = clean(*reading.quote);
    return reading;
}

// Author and excerpt are escaped: a name or a quoted text holding
// "</blockquote>" or a tag would otherwise end the quote early or become
// markup; the reader's plain-text pass turns the entities back.
QString PmReplyQuote::write(const QString& author, const QString& excerpt, const QString& text) {
    QString out = QStringLiteral("<blockquote><b>") + escapeQuoteMarkup(author) + QStringLiteral(":</b> ") +
                  escapeQuoteMarkup(excerpt) + QStringLiteral("</blockquote>");
    if (!text.isEmpty()) out += u'\n' + text;
    return out;
}

WatchRoomInvite WatchRoomInvite::fromMap(const Json& map) {
    const auto valueOf = [&](const char* key, const char* alternative) -> Json {
        Json value = map.is_object() ? map.value(key, Json()) : Json();
        if (value.is_null() && alternative && map.is_object()) value = map.value(alternative, Json());
        return value;
    };
    WatchRoomInvite invite;
    invite.roomId = textOrEmpty(valueOf("room_id", "id")).trimmed();
    invite.title = textOrEmpty(valueOf("title", "anime_title")).trimmed();
    const Json player = valueOf("player_type", nullptr);
    if (!player.is_null()) invite.playerType = textOrEmpty(player).trimmed();
    return invite;
}

std::optional<WatchRoomInvite> WatchRoomInvite::parse(const QString& text) {
    const qsizetype a = text.indexOf(kStart);
    if (a < 0) return std::nullopt;
    const qsizetype from = a + kStart.size();
    const qsizetype e = text.indexOf(kEnd, from);
    if (e <= from) return std::nullopt;
    const QString payload = text.mid(from, e - from).trimmed();
    if (payload.isEmpty()) return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(
        payload.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    QByteArray bytes;
    if (decoded) {
        bytes = *decoded;
    } else {
        const auto urlSafe = QByteArray::fromBase64Encoding(
            payload.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
        if (!urlSafe) return std::nullopt;
        bytes = *urlSafe;
    }
    // Malformed UTF-8 becomes U+FFFD, as the JSON reader then sees it.
    const std::string json = QString::fromUtf8(bytes).toStdString();
    const Json value = Json::parse(json, nullptr, false);
    if (value.is_discarded() || !value.is_object()) return std::nullopt;
    WatchRoomInvite invite = fromMap(value);
    if (!invite.isValid()) return std::nullopt;
    return invite;
}

QString WatchRoomInvite::strip(const QString& text) {
    QString out = text;
    for (qsizetype a = out.indexOf(kStart); a >= 0; a = out.indexOf(kStart)) {
        const qsizetype e = out.indexOf(kEnd, a + kStart.size());
        if (e < 0) break;
        out = (out.left(a) + out.mid(e + kEnd.size())).trimmed();
    }
    return out;
}

QString WatchRoomInvite::playerLabel(const WatchRoomInvite& invite) {
    return invite.playerType == u"voice" ? QStringLiteral("Озвучка") : QStringLiteral("Внутренний");
}

QString expandEmojiCodes(const QString& text) {
    static const QRegularExpression brackets = ecmaRegex(u"\\[([a-zA-Z0-9_:+\\-]+)\\]");
    static const QRegularExpression colons = ecmaRegex(u":([a-zA-Z0-9_+\\-]+):");
    static const QRegularExpression words = ecmaRegex(u"(^|\\s)([a-zA-Z0-9_:+\\-]{2,})(\\s|$)");
    const QHash<QString, QString>& table = emojiCodeTable();
    const auto lookup = [&](const QString& key) -> std::optional<QString> {
        const auto it = table.constFind(key);
        return it == table.constEnd() ? std::nullopt : std::optional(*it);
    };
    QString out = replaceEmojiMatches(text, brackets, [&](const QRegularExpressionMatch& m) {
        return lookup(m.captured(1).trimmed().toLower());
    });
    out = replaceEmojiMatches(out, colons, [&](const QRegularExpressionMatch& m) {
        return lookup(m.captured(1).trimmed().toLower());
    });
    out = replaceEmojiMatches(out, words, [&](const QRegularExpressionMatch& m) -> std::optional<QString> {
        const std::optional<QString> emoji = lookup(m.captured(2).toLower());
        if (!emoji) return std::nullopt;
        return m.captured(1) + *emoji + m.captured(3);
    });
    return out;
}

}  // namespace quorvinel
