#pragma once

// Links inside a user's message text, found for display: "http://…",
// "https://…" and "www.…" (which opens as https), up to white space, a
// bracket or a quote. A trailing ".,;:!?)]" belongs to the sentence, not the
// link.

#include <QList>
#include <QString>

namespace quorvinel {

struct MessageTextPart {
    QString text;
    QString link;  // empty for plain text; the address to open otherwise
    bool operator==(const MessageTextPart&) const = default;
};

QList<MessageTextPart> linkifyMessageText(const QString& text);

// The text as rich text for a Text item: everything escaped, line breaks
// kept, each link an anchor on its (escaped) address.
QString linkifiedMessageHtml(const QString& text);

}  // namespace quorvinel
