#pragma once

// What a tap on an attachment of a personal message opens: the gallery of
// the message's images, or the file with the system's handler and, when
// that refuses, in the app's own web page (a PDF through the outside
// document viewer). Only http and https addresses are opened; anything else
// is a failure shown as a toast.

#include "core/async/task.h"
#include "core/messages/message_body.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

namespace quorvinel {

struct AttachmentOpenPlan {
    enum class Kind { Nothing, Gallery, Launch, Toast };
    Kind kind = Kind::Nothing;
    QList<PmAttachment> images;  // Gallery
    int startIndex = 0;          // Gallery
    QUrl url;                    // Launch: the file
    QUrl pageUrl;                // Launch: what the app's page shows on a refusal
    QString toastText;           // Toast (source text)
};

// The attachment's address trimmed, moved to the current mirror when it is
// a site address, trimmed again.
QString attachmentFileUrl(const PmAttachment& attachment);
// The outside viewer's page for the PDF at `fileUrl`.
QUrl documentViewerPageUrl(const QString& fileUrl);
// `attachments` empty: the tapped one alone.
AttachmentOpenPlan planAttachmentOpen(const PmAttachment& attachment, const QList<PmAttachment>& attachments,
                                      int index);
// The images among `attachments` from `index` clamped into them; Nothing
// without images.
AttachmentOpenPlan planImageGallery(const QList<PmAttachment>& attachments, int index);

// What the plans are carried out with; the screen registers the pages.
struct AttachmentOpeners {
    std::function<Task<bool>(QUrl)> launch;  // the system handler; false: refused
    std::function<void(QUrl)> openInAppPage;
    std::function<void(QList<PmAttachment>, int)> openGallery;
    std::function<void(QString)> toast;  // translated text
};
// Runs a plan; a refused or failed launch falls back to the app's page.
Task<void> runAttachmentOpen(AttachmentOpenPlan plan, AttachmentOpeners openers);

}  // namespace quorvinel
