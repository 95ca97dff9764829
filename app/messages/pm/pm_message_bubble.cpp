#include "messages/pm/pm_message_bubble.h"

#include "core/messages/message_plain_text.h"
#include "core/texts/translate.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {

PmBubbleContent PmBubbleContent::of(const PmMessage& message) {
    PmBubbleContent c;
    c.forward = ForwardBlock::read(message.text);
    const MessageBody body = MessageBody::parse(c.forward.body);
    QString text = body.text;
    if (!message.isDeleted) {
        c.invite = WatchRoomInvite::parse(text);
        if (c.invite) text = WatchRoomInvite::strip(text);
    }
    const QuoteReading quoted = PmReplyQuote::read(text);
    if (!message.isDeleted) {
        c.quote = quoted.quote;
        c.attachments = body.attachments;
    }
    const bool recommends = std::any_of(c.attachments.cbegin(), c.attachments.cend(), [](const PmAttachment& a) {
        return a.kind == PmAttachmentKind::AnimeRecommendation && !a.items.isEmpty();
    });
    if (message.isDeleted) c.shownText = translateText(QStringLiteral("Пользователь удалил сообщение"));
    else if (!recommends) c.shownText = quoted.body;
    c.showForward = !message.isDeleted && c.forward.meta && !c.forward.preview.trimmed().isEmpty();
    if (c.attachments.isEmpty()) {
        c.attachmentLayout = Layout::None;
    } else if (c.attachments.size() == 1) {
        c.attachmentLayout = Layout::Single;
    } else {
        const bool images = std::all_of(c.attachments.cbegin(), c.attachments.cend(),
                                        [](const PmAttachment& a) { return a.kind == PmAttachmentKind::Image; });
        c.attachmentLayout = images ? Layout::ImageStrip : Layout::Column;
    }
    return c;
}

QString PmBubbleContent::forwardPreviewText() const { return expandEmojiCodes(htmlToPlainText(forward.preview)); }

double clampBubbleWidth(double preferred, double limit) {
    if (!std::isfinite(limit) || limit <= 0) limit = 0;
    const double floor = std::clamp(220.0, 0.0, limit);
    if (!std::isfinite(preferred)) preferred = floor;
    return std::clamp(preferred, floor, limit);
}

double bubbleMaxWidth(double screenWidth, double railWidth, bool showsRail) {
    const double beside = showsRail ? railWidth + 10 : 0;
    return clampBubbleWidth((screenWidth - beside) * 0.82, screenWidth * 0.9);
}

double bubbleImageAspect(qint64 width, qint64 height) {
    const double w = width < 1 ? 280.0 : double(width);
    const double h = height < 1 ? 180.0 : double(height);
    return std::clamp(w / h, 0.7, 2.0);
}

}  // namespace quorvinel
