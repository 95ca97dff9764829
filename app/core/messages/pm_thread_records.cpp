#include "core/messages/pm_thread_records.h"

#include "core/async/clock.h"
#include "core/messages/chat_records.h"
#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"

#include <algorithm>

namespace quorvinel {
namespace {

const QString kPmEditedMarker = QStringLiteral("<!--pm_edited-->");
const QString kPmDeletedMarker = QStringLiteral("<!--pm_deleted-->");

QDateTime pmNow() { return QDateTime::fromMSecsSinceEpoch(clock::nowMs()); }

}  // namespace

QList<qint64> readDeletedMessageIds(const Json& value) {
    QList<qint64> ids;
    if (value.is_null()) return ids;
    if (value.is_array()) {
        for (const Json& element : value) ids << parseIntText(element);
    } else {
        static const QRegularExpression separators = ecmaRegex(QStringLiteral("[\\s,;|]+"));
        for (const QString& piece : jsonTextForm(value).split(separators, Qt::SkipEmptyParts)) {
            ids << parseIntText(Json(piece.toStdString()));
        }
    }
    ids.removeIf([](qint64 id) { return id <= 0; });
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

std::optional<bool> parseOptionalBool(const Json& value) {
    if (value.is_null()) return std::nullopt;
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() != 0;
    const QString text = jsonTextForm(value).trimmed().toLower();
    if (text == u"1" || text == u"true" || text == u"yes") return true;
    if (text == u"0" || text == u"false" || text == u"no") return false;
    return std::nullopt;
}

PmMessage PmMessage::fromJson(const Json& map) {
    PmMessage m;
    m.date = dateTimeFromUnixSecondsInt(parseIntText(jsonValueAt(map, "date")));
    const QString folder = textOrEmpty(jsonValueAt(map, "folder"));
    const Json& isMine = jsonValueAt(map, "is_mine");
    m.isMine = (isMine.is_boolean() && isMine.get<bool>()) || folder == u"outbox" || folder == u"sent";
    QString text = textOrEmpty(jsonValueAt(map, "text"));
    m.isEdited = text.contains(kPmEditedMarker);
    m.isDeleted = text.contains(kPmDeletedMarker);
    text.remove(kPmEditedMarker);
    text.remove(kPmDeletedMarker);
    m.text = text;
    m.myReaction = readOwnReactionKey(map);
    m.id = parseIntText(jsonValueAt(map, "id"));
    // Only the integer 1 (as a number or a text): "2" and true are not read.
    m.isRead = parseIntText(jsonValueAt(map, "pm_read")) == 1;
    m.reactions = readMessageReactions(firstNonNullValue(map, {"reactions", "message_reactions"}), m.myReaction);
    return m;
}

QString PmMessage::changeSignature() const {
    return QStringList{QString::number(id),
                       isRead ? QStringLiteral("1") : QStringLiteral("0"),
                       isEdited ? QStringLiteral("1") : QStringLiteral("0"),
                       isDeleted ? QStringLiteral("1") : QStringLiteral("0"),
                       QString::number(date.isValid() ? date.toMSecsSinceEpoch() : 0),
                       myReaction,
                       reactionsFingerprint(reactions),
                       text}
        .join(u'|');
}

QString pmListSignature(const QList<PmMessage>& messages) {
    QStringList parts;
    parts.reserve(messages.size());
    for (const PmMessage& m : messages) parts << m.changeSignature();
    return parts.join(QStringLiteral("||"));
}

PmTypingState PmTypingState::fromJson(const Json& map) {
    const qint64 serverTime = parseIntText(jsonValueAt(map, "server_time"));
    const qint64 updatedAt = parseIntText(jsonValueAt(map, "updated_at"));
    const qint64 expiresAt = parseIntText(jsonValueAt(map, "expires_at"));
    bool raw = false;
    const Json& isTyping = jsonValueAt(map, "is_typing");
    if (isTyping.is_boolean() && isTyping.get<bool>()) {
        raw = true;
    } else {
        const Json& flag = isTyping.is_null() ? jsonValueAt(map, "typing") : isTyping;
        raw = parseIntText(flag) == 1;
    }
    const QDateTime now = pmNow();
    PmTypingState state;
    if (expiresAt >= 1) {
        if (serverTime >= 1) {
            const qint64 ahead = std::clamp<qint64>(expiresAt - serverTime, 0, 30);
            state.expiresAt = now.addSecs(ahead);
        } else {
            state.expiresAt = dateTimeFromUnixSecondsInt(expiresAt);
        }
    }
    state.isTyping = raw && (!state.expiresAt || now < *state.expiresAt);
    state.userId = parseIntText(firstNonNullValue(map, {"user_id", "peer_id"}));
    state.name = textOrEmpty(jsonValueAt(map, "name"));
    if (updatedAt > 0) state.updatedAt = dateTimeFromUnixSecondsInt(updatedAt);
    return state;
}

PmThreadPage PmThreadPage::fromJson(const Json& value) {
    PmThreadPage page;
    const bool isMap = value.is_object();
    const Json& list = isMap ? firstNonNullValue(value, {"items", "messages"}) : value;
    if (list.is_array()) {
        for (const Json& element : list) {
            if (element.is_object()) page.items << PmMessage::fromJson(element);
        }
    }
    if (isMap) {
        page.nextAfterId = parseIntText(firstNonNullValue(value, {"next_after_id", "nextAfterId", "after_id"}));
        page.deletedIds = readDeletedMessageIds(firstNonNullValue(value, {"deleted_ids", "deletedIds"}));
        const Json& typing = firstNonNullValue(value, {"typing", "typing_state", "pm_typing"});
        if (typing.is_object()) page.typing = PmTypingState::fromJson(typing);
        page.hasMore = parseOptionalBool(firstNonNullValue(value, {"has_more", "hasMore"}));
    }
    for (const PmMessage& m : page.items) page.nextAfterId = std::max(page.nextAfterId, m.id);
    return page;
}

}  // namespace quorvinel

#include "moc_pm_thread_records.cpp"
