#pragma once

// Plain-text forms of message, comment and post texts, for list previews and
// desktop notifications: attachment labels, forwarded messages, BBCode and
// HTML reduced to their words. Pure; never throws on message content.

#include <QString>

namespace quorvinel {

inline const QString kForwardMarker = QStringLiteral("<<<FWD>>>");
inline const QString kForwardMetaStart = QStringLiteral("<<<FWD_META>>>");
inline const QString kForwardMetaEnd = QStringLiteral("<<<END_FWD_META>>>");

// Attachment label, comment and forwarded text joined with " · "; the
// forward meta section is dropped. Line breaks of the message are kept.
QString messagePreviewText(const QString& raw, const QString& fallback = QString(),
                           const QString& forwardLabel = QStringLiteral("Переслано"));

// The preview on one line, at most 160 UTF-16 units ("…" after 157).
QString messageNotificationText(const QString& raw, const QString& fallback);

// HTML first, then BBCode pairs removed until nothing changes, then stray tags.
QString bbcodeToPlainText(const QString& text, bool trim = true);

// Tags removed, entities decoded, line breaks tidied, code pages repaired.
QString htmlToPlainText(const QString& text, bool trimEdgeLineBreaks = true);

// The named entities the site writes and numeric ones, in one pass. A
// numeric entity that names no character (NUL, a surrogate, beyond U+10FFFF,
// digits beyond any code point) stays as it is. Kept apart from the title and
// link decoders, which read a different set.
QString decodeHtmlEntitiesFull(const QString& text);

// The plain-text converter of site fragments (comments, descriptions, names):
// alt texts for images, line breaks for <br> and </p>, entities decoded before
// the tags go (so an encoded tag goes too), blank runs and line runs tidied,
// trimmed, code pages repaired. An empty text is returned as it is.
QString stripHtmlToText(const QString& text);

}  // namespace quorvinel
