#pragma once

// What the send paths of personal and group chat messages share: the text
// of an attachment message, and the test that tells a network failure (the
// message may still have arrived) from a refusal.

#include "core/messages/message_body.h"

#include <QList>
#include <QString>

#include <exception>

namespace quorvinel {

// "[[[PM_ATTACHMENT]]]" + the attachment's JSON (a list for several) +
// "[[[/PM_ATTACHMENT]]]", then "\n" and the trimmed caption when there is
// one. Fails for no attachment and for a recommendation without a valid
// title.
QString composeAttachmentMessage(const QList<PmAttachment>& attachments, const QString& caption);

// A time-out, or a failure whose text names a broken connection or host
// lookup. A refusal with the server's message is not transient.
bool isTransientNetworkError(std::exception_ptr failure);

}  // namespace quorvinel
