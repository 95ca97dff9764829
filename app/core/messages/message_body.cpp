#include "core/messages/message_body.h"

#include "core/messages/message_plain_text.h"
#include "core/net/server_mirrors.h"
#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"

#include <cmath>
#include <exception>
#include <limits>

namespace quorvinel {
namespace {

// A text field: the value's text form, "" for a missing or null value.
QString textField(const Json& value) { return value.is_null() ? QString() : jsonTextForm(value); }

qint64 intField(const Json& value) { return parseIntOrZero(value); }

const QString kRecommendationSingle = QStringLiteral("Совет аниме");
const QString kRecommendationMany = QStringLiteral("Советы аниме · ");

bool endsWithAny(const QString& s, std::initializer_list<const char16_t*> suffixes) {
    for (const char16_t* suffix : suffixes) {
        if (s.endsWith(QStringView(suffix))) return true;
    }
    return false;
}

bool containsAny(const QString& s, std::initializer_list<const char16_t*> parts) {
    for (const char16_t* part : parts) {
        if (s.contains(QStringView(part))) return true;
    }
    return false;
}

std::optional<Json> tryParseJson(const QString& text) {
    try {
        return parseJson(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

QString pmAttachmentKindWireName(PmAttachmentKind kind) {
    switch (kind) {
    case PmAttachmentKind::Image: return QStringLiteral("image");
    case PmAttachmentKind::Pdf: return QStringLiteral("pdf");
    case PmAttachmentKind::AnimeRecommendation: return QStringLiteral("anime_recommendation");
    case PmAttachmentKind::Unknown: break;
    }
    return QStringLiteral("unknown");
}

bool AnimeRecommendationItem::isValid() const { return postId > 0 && !trimmedText(title).isEmpty(); }

AnimeRecommendationItem AnimeRecommendationItem::fromJson(const Json& m) {
    AnimeRecommendationItem item;
    item.postId = parseIntLoose(firstNonNullValue(m, {"post_id", "postId", "id"}));
    item.title = trimmedText(textField(firstNonNullValue(m, {"title", "name"})));
    const QString poster = trimmedText(textField(firstNonNullValue(m, {"poster_url", "posterUrl", "poster"})));
    item.posterUrl = poster.isEmpty() ? QString() : ServerMirrors::instance().normalizeSiteUrl(poster);
    item.year = trimmedText(textField(jsonValueAt(m, "year")));
    item.episodesCount = parseIntLoose(firstNonNullValue(m, {"episodes_count", "episode_count", "episodesCount"}));
    item.episodeLabel = trimmedText(textField(firstNonNullValue(m, {"episode_label", "episodeLabel"})));
    return item;
}

Json AnimeRecommendationItem::toJson() const {
    Json m = Json::object();
    m["post_id"] = postId;
    m["title"] = title.toStdString();
    m["poster_url"] = posterUrl.toStdString();
    m["year"] = year.toStdString();
    m["episodes_count"] = episodesCount;
    m["episode_label"] = episodeLabel.toStdString();
    return m;
}

QList<AnimeRecommendationItem> normalizeRecommendationItems(const QList<AnimeRecommendationItem>& items) {
    QList<AnimeRecommendationItem> kept;
    QList<qint64> seen;
    for (const AnimeRecommendationItem& item : items) {
        if (!item.isValid() || seen.contains(item.postId)) continue;
        seen << item.postId;
        kept << item;
        if (kept.size() >= 5) break;
    }
    return kept;
}

PmAttachment PmAttachment::fromJson(const Json& m) {
    PmAttachment a;
    const QString type = trimmedText(textField(jsonValueAt(m, "type"))).toLower();
    a.url = trimmedText(textField(jsonValueAt(m, "url")));
    a.name = trimmedText(textField(jsonValueAt(m, "name")));
    a.mime = trimmedText(textField(jsonValueAt(m, "mime")));
    a.size = intField(jsonValueAt(m, "size"));
    a.width = intField(jsonValueAt(m, "width"));
    a.height = intField(jsonValueAt(m, "height"));
    a.storage = trimmedText(textField(jsonValueAt(m, "storage"))).toLower();
    a.mediaId = trimmedText(textField(firstNonNullValue(m, {"media_id", "mediaId"}))).toLower();
    a.chatId = intField(firstNonNullValue(m, {"chat_id", "chatId"}));
    a.sessionKey = trimmedText(textField(firstNonNullValue(m, {"session_key", "sessionKey"}))).toLower();
    a.expiresAt = intField(firstNonNullValue(m, {"expires_at", "expiresAt"}));
    const Json& items = jsonValueAt(m, "items");
    if (items.is_array()) {
        QList<AnimeRecommendationItem> read;
        for (const Json& element : items) {
            if (element.is_object()) read << AnimeRecommendationItem::fromJson(element);
        }
        a.items = normalizeRecommendationItems(read);
    }
    a.kind = attachmentKindOf(a.mime, a.name, type, a.url);
    return a;
}

std::optional<PmAttachment> PmAttachment::tryFromJson(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    return fromJson(value);
}

Json PmAttachment::toJson() const {
    Json m = Json::object();
    m["type"] = kindName().toStdString();
    m["url"] = url.toStdString();
    m["name"] = name.toStdString();
    m["mime"] = mime.toStdString();
    m["size"] = size;
    m["width"] = width;
    m["height"] = height;
    if (!storage.isEmpty()) m["storage"] = storage.toStdString();
    if (!mediaId.isEmpty()) m["media_id"] = mediaId.toStdString();
    if (chatId > 0) m["chat_id"] = chatId;
    if (!sessionKey.isEmpty()) m["session_key"] = sessionKey.toStdString();
    if (expiresAt > 0) m["expires_at"] = expiresAt;
    if (kind == PmAttachmentKind::AnimeRecommendation) {
        Json list = Json::array();
        for (const AnimeRecommendationItem& item : items) list.push_back(item.toJson());
        m["items"] = std::move(list);
    }
    return m;
}

QString PmAttachment::summaryLabel() const {
    switch (kind) {
    case PmAttachmentKind::Image: return QStringLiteral("Фото");
    case PmAttachmentKind::Pdf: return QStringLiteral("PDF");
    case PmAttachmentKind::AnimeRecommendation:
        return items.size() <= 1 ? kRecommendationSingle : kRecommendationMany + QString::number(items.size());
    case PmAttachmentKind::Unknown: break;
    }
    return QStringLiteral("Файл");
}

QVariantList PmAttachment::qmlItems() const {
    QVariantList list;
    for (const AnimeRecommendationItem& item : items) list << QVariant::fromValue(item);
    return list;
}

QList<PmAttachment> attachmentsFromJsonValue(const Json& value) {
    QList<PmAttachment> list;
    if (value.is_object()) {
        list << PmAttachment::fromJson(value);
    } else if (value.is_array()) {
        for (const Json& element : value) {
            if (element.is_object()) list << PmAttachment::fromJson(element);
        }
    }
    return list;
}

PmAttachmentKind attachmentKindOf(const QString& mime, const QString& name, const QString& type, const QString& url) {
    if (type == u"image") return PmAttachmentKind::Image;
    if (type == u"pdf") return PmAttachmentKind::Pdf;
    if (type == u"anime_recommendation") return PmAttachmentKind::AnimeRecommendation;
    const QString m = trimmedText(mime).toLower();
    if (m == u"application/pdf" || m.contains(u"pdf")) return PmAttachmentKind::Pdf;
    if (m.startsWith(u"image/")) return PmAttachmentKind::Image;
    if (looksLikePdfName(name) || looksLikePdfName(url)) return PmAttachmentKind::Pdf;
    if (looksLikeImageName(name) || looksLikeImageName(url)) return PmAttachmentKind::Image;
    return PmAttachmentKind::Unknown;
}

bool looksLikeImageName(const QString& text) {
    const QString s = trimmedText(text).toLower();
    if (s.isEmpty()) return false;
    return endsWithAny(s, {u".jpg", u".jpeg", u".png", u".webp", u".gif"}) ||
           containsAny(s, {u".jpg?", u".jpeg?", u".png?", u".webp?", u".gif?"});
}

bool looksLikePdfName(const QString& text) {
    const QString s = trimmedText(text).toLower();
    if (s.isEmpty()) return false;
    return s.endsWith(u".pdf") || s.contains(u".pdf?");
}

QString attachmentSummaryLabel(const QList<PmAttachment>& attachments) {
    if (attachments.isEmpty()) return {};
    if (attachments.size() == 1) return attachments.first().summaryLabel();
    auto allOf = [&](PmAttachmentKind kind) {
        for (const PmAttachment& a : attachments) {
            if (a.kind != kind) return false;
        }
        return true;
    };
    const QString count = QString::number(attachments.size());
    if (allOf(PmAttachmentKind::Image)) return QStringLiteral("Фото x") + count;
    if (allOf(PmAttachmentKind::Pdf)) return QStringLiteral("PDF x") + count;
    return QStringLiteral("Вложения x") + count;
}

QString cleanAttachmentJsonCandidate(const QString& candidate) {
    static const QRegularExpression leadingJunk = ecmaRegex(uR"(^[>\]\s]+)");
    QString s = trimmedText(candidate);
    s.remove(leadingJunk);
    for (const QString* marker : {&kAttachmentStartMarker, &kLegacyAttachmentStartMarker}) {
        if (s.startsWith(*marker)) {
            s.remove(0, marker->size());
            break;
        }
    }
    for (const QString* marker : {&kAttachmentEndMarker, &kLegacyAttachmentEndMarker}) {
        if (s.endsWith(*marker)) {
            s.chop(marker->size());
            break;
        }
    }
    s = trimmedText(s);
    while (s.endsWith(u'>')) {
        const QString rest = trimmedText(s.left(s.size() - 1));
        // Right-trimmed only; `s` is trimmed already, so its start is the same.
        if (!rest.startsWith(u'{') && !rest.startsWith(u'[')) break;
        s = rest;
    }
    return s;
}

std::optional<MessageBody> extractAttachmentBlock(const QString& text, const QString& startMarker,
                                                  const QString& endMarker) {
    const qsizetype start = text.indexOf(startMarker);
    if (start < 0) return std::nullopt;
    const qsizetype payloadStart = start + startMarker.size();
    const qsizetype end = text.indexOf(endMarker, payloadStart);
    if (end < 0) return std::nullopt;
    const auto json = tryParseJson(trimmedText(QStringView(text).mid(payloadStart, end - payloadStart)));
    if (!json) return std::nullopt;
    QList<PmAttachment> attachments = attachmentsFromJsonValue(*json);
    if (attachments.isEmpty()) return std::nullopt;
    const QString rest = text.left(start) + text.mid(end + endMarker.size());
    return MessageBody{trimmedText(rest), std::move(attachments)};
}

std::optional<MessageBody> findLooseAttachmentJson(const QString& text) {
    QString decoded = decodeHtmlEntitiesFull(text);
    decoded.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList candidates;
    const QString whole = trimmedText(decoded);
    if (!whole.isEmpty()) candidates << whole;
    for (const QString& line : decoded.split(u'\n')) {
        const QString trimmed = trimmedText(line);
        if (!trimmed.isEmpty()) candidates << trimmed;
    }
    for (const QString& candidate : candidates) {
        const QString cleaned = cleanAttachmentJsonCandidate(candidate);
        if (!cleaned.startsWith(u'{') && !cleaned.startsWith(u'[')) continue;
        if (!cleaned.contains(u"\"type\"")) continue;
        if (!cleaned.contains(u"\"url\"") && !cleaned.contains(u"\"items\"")) continue;
        const auto json = tryParseJson(cleaned);
        if (!json) continue;
        QList<PmAttachment> attachments = attachmentsFromJsonValue(*json);
        if (attachments.isEmpty()) continue;
        QString rest = decoded;
        const qsizetype at = rest.indexOf(candidate);
        if (at >= 0) rest.remove(at, candidate.size());
        return MessageBody{trimmedText(rest), std::move(attachments)};
    }
    return std::nullopt;
}

QVariantList MessageBody::qmlAttachments() const {
    QVariantList list;
    for (const PmAttachment& a : attachments) list << QVariant::fromValue(a);
    return list;
}

MessageBody MessageBody::parse(const QString& raw) {
    QString t = raw;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    auto blocks = [](const QString& text) {
        auto r = extractAttachmentBlock(text, kAttachmentStartMarker, kAttachmentEndMarker);
        if (!r) r = extractAttachmentBlock(text, kLegacyAttachmentStartMarker, kLegacyAttachmentEndMarker);
        return r;
    };
    auto r = blocks(t);
    if (!r) r = blocks(decodeHtmlEntitiesFull(t));
    if (!r) r = findLooseAttachmentJson(t);
    if (r) return MessageBody{trimmedText(r->text), std::move(r->attachments)};
    return MessageBody{trimmedText(t), {}};
}

qint64 parseIntLoose(const Json& value) {
    if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<qint64>();
    if (value.is_number_unsigned()) {
        const auto u = value.get<quint64>();
        return u <= quint64(std::numeric_limits<qint64>::max()) ? qint64(u) : 0;
    }
    if (value.is_number_float()) {
        const double truncated = std::trunc(value.get<double>());
        // 2^63 is exact as a double; a value at or beyond it has no 64-bit form.
        if (!std::isfinite(truncated) || truncated < -9223372036854775808.0 || truncated >= 9223372036854775808.0) {
            return 0;
        }
        return qint64(truncated);
    }
    if (value.is_null()) return 0;
    return parseIntegerText(trimmedText(jsonTextForm(value))).value_or(0);
}

}  // namespace quorvinel

#include "moc_message_body.cpp"
