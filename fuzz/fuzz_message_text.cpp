// Message texts from other users through the body parser and every
// plain-text form. None may crash, hang or throw, and none may hand back a
// lone surrogate when the input had none (a half pair breaks the notification
// service and the text layout). Odd bytes of the input choose UTF-16 read as
// is, so unpaired halves reach the code too.
#include "core/messages/message_body.h"
#include "core/messages/message_plain_text.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

using namespace quorvinel;

namespace {

bool hasLoneSurrogate(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (text[i].isSurrogate()) return true;
    }
    return false;
}

void check(const char* what, const QString& input, const QString& output) {
    if (!hasLoneSurrogate(input) && hasLoneSurrogate(output)) {
        std::fprintf(stderr, "fuzz_message_text: %s gained a lone surrogate\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 16384) return 0;
    QString text;
    if (data[0] & 1) {
        text = QString(reinterpret_cast<const QChar*>(data + 1), qsizetype((size - 1) / 2));
    } else {
        text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    }
    const MessageBody body = MessageBody::parse(text);
    check("MessageBody::parse", text, body.text);
    for (const PmAttachment& a : body.attachments) {
        check("attachment url", text, a.url);
        check("attachment name", text, a.name);
    }
    check("messagePreviewText", text, messagePreviewText(text, QStringLiteral("fallback")));
    check("messageNotificationText", text, messageNotificationText(text, QStringLiteral("fallback")));
    check("bbcodeToPlainText", text, bbcodeToPlainText(text));
    check("htmlToPlainText", text, htmlToPlainText(text, false));
    check("decodeHtmlEntitiesFull", text, decodeHtmlEntitiesFull(text));
    return 0;
}
