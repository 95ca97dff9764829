#pragma once

// The blocks a message text carries beyond plain text, read the same way for
// personal and group messages: a forwarded group chat message with its
// source, the quote at the top of a reply, a watch room invitation, and the
// short emoji codes. Every reader accepts any text: missing, misplaced or
// unbalanced markers give no block. Marker searches are plain and
// case-sensitive; positions count UTF-16 units.

#include "core/json.h"

#include <QString>

#include <optional>

namespace quorvinel {

// The source of a forwarded message.
struct ForwardMeta {
    qint64 chatId = 0;
    qint64 messageId = 0;
    qint64 userId = 0;
    QString chatTitle;
    QString userName;
    bool operator==(const ForwardMeta&) const = default;
};

struct ForwardReading {
    std::optional<ForwardMeta> meta;
    QString body;     // the forwarding user's comment, or the whole text
    QString preview;  // the forwarded message's one-line preview; "" for none
};

struct ForwardBlock {
    static inline const QString kMarker = QStringLiteral("<<<FWD>>>");
    static inline const QString kMetaStart = QStringLiteral("<<<FWD_META>>>");
    static inline const QString kMetaEnd = QStringLiteral("<<<END_FWD_META>>>");

    static ForwardReading read(const QString& text);
    // None unless chat_id is an integer of 1 or more.
    static std::optional<ForwardMeta> parseMeta(const QString& metaText);
    // The comment line (left out when blank), the marker, the preview, and
    // the meta line with the title and name percent-encoded.
    static QString write(const QString& comment, const QString& preview, const ForwardMeta& source);
};

// Every character but A–Z a–z 0–9 - _ . ! ~ * ' ( ) as the %XX escapes of its
// UTF-8 bytes.
QString percentEncodeUriComponent(const QString& text);
// The escapes decoded as UTF-8. A broken escape, or bytes that are no valid
// UTF-8, never fail: such a text is shown as it was written.
QString percentDecodeUriComponent(const QString& text);

struct QuoteReading {
    QString body;
    std::optional<QString> quote;
};

struct PmReplyQuote {
    // The first <blockquote> (any case) is the quote; both parts as plain
    // text with emoji images as their alt text and emoji codes expanded.
    static QuoteReading read(const QString& text);
    // The quote block ahead of the new text. Author and excerpt are escaped,
    // so a name or a message holding markup shows as written.
    static QString write(const QString& author, const QString& excerpt, const QString& text);
};

// An invitation to a watch room, as the server writes it into a message.
struct WatchRoomInvite {
    static inline const QString kStart = QStringLiteral("<<<WATCH_ROOM_INVITE>>>");
    static inline const QString kEnd = QStringLiteral("<<<END_WATCH_ROOM_INVITE>>>");

    QString roomId;
    QString title;
    QString playerType = QStringLiteral("internal");

    bool isValid() const { return !roomId.isEmpty(); }
    // Only the first start marker is read; its payload is base64 (either
    // alphabet) of a JSON object.
    static std::optional<WatchRoomInvite> parse(const QString& text);
    static WatchRoomInvite fromMap(const Json& map);
    // The text without any complete invite block, trimmed.
    static QString strip(const QString& text);
    // "Озвучка" for the player type "voice" exactly, else "Внутренний".
    static QString playerLabel(const WatchRoomInvite& invite);
    bool operator==(const WatchRoomInvite&) const = default;
};

// [code], :code: and stand-alone code words as their emoji.
QString expandEmojiCodes(const QString& text);

}  // namespace quorvinel
