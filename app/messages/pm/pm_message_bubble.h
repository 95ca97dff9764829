#pragma once

// What one bubble of the personal conversation shows, read once from the
// message text in a fixed order (forward block, attachments, invite, reply
// quote), and the bubble's width rules. The view draws what this says.

#include "core/messages/message_body.h"
#include "core/messages/message_body_blocks.h"
#include "core/messages/pm_thread_records.h"

#include <QString>

#include <optional>

namespace quorvinel {

struct PmBubbleContent {
    ForwardReading forward;
    std::optional<WatchRoomInvite> invite;
    std::optional<QString> quote;  // none or blank: no quote box
    QList<PmAttachment> attachments;
    QString shownText;
    bool showForward = false;
    // How the attachments are laid out: none, one view, a strip of image
    // thumbnails, or a column of views.
    enum class Layout { None, Single, ImageStrip, Column };
    Layout attachmentLayout = Layout::None;

    static PmBubbleContent of(const PmMessage& message);
    bool showsQuote() const { return quote && !quote->trimmed().isEmpty(); }
    bool showsText() const { return !shownText.trimmed().isEmpty(); }
    // The forward preview as shown: plain text with emoji codes expanded.
    QString forwardPreviewText() const;
};

// The preferred width clamped to [floor, limit], floor being 220 within
// [0, limit]; a limit that is no positive number counts as 0, a preferred
// value that is no number as the floor.
double clampBubbleWidth(double preferred, double limit);
// 82 % of the screen width beside the rail (and 10), at most 90 % of it.
double bubbleMaxWidth(double screenWidth, double railWidth, bool showsRail);
// Width over height within 0.7..2.0; a side below 1 counts as 280 × 180.
double bubbleImageAspect(qint64 width, qint64 height);

}  // namespace quorvinel
