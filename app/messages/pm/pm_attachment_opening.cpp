#include "messages/pm/pm_attachment_opening.h"

#include "core/build_settings.h"
#include "core/net/server_mirrors.h"
#include "core/texts/translate.h"

#include <algorithm>

namespace quorvinel {
namespace {

// The address as a URL, encoded once more when it does not parse as it is;
// empty unless it is an absolute http or https address.
QUrl openableAttachmentUrl(const QString& text) {
    if (text.isEmpty()) return {};
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) url = QUrl::fromEncoded(QUrl::toPercentEncoding(text, "!#$&'()*+,/:;=?@[]~%"), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return {};
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https" ? url : QUrl();
}

}  // namespace

QString attachmentFileUrl(const PmAttachment& attachment) {
    return ServerMirrors::instance().normalizeSiteUrl(attachment.url.trimmed()).trimmed();
}

QUrl documentViewerPageUrl(const QString& fileUrl) {
    return QUrl::fromEncoded("https://" + QUrl::toAce(BuildSettings::documentViewerHost()) + "/gview?embedded=1&url=" +
                                 QUrl::toPercentEncoding(fileUrl),
                             QUrl::StrictMode);
}

AttachmentOpenPlan planImageGallery(const QList<PmAttachment>& attachments, int index) {
    AttachmentOpenPlan plan;
    for (const PmAttachment& a : attachments) {
        if (a.kind == PmAttachmentKind::Image) plan.images << a;
    }
    if (plan.images.isEmpty()) return plan;
    plan.kind = AttachmentOpenPlan::Kind::Gallery;
    plan.startIndex = std::clamp(index, 0, int(plan.images.size()) - 1);
    return plan;
}

AttachmentOpenPlan planAttachmentOpen(const PmAttachment& attachment, const QList<PmAttachment>& attachments,
                                      int index) {
    if (attachment.kind == PmAttachmentKind::Image) {
        const QList<PmAttachment> all = attachments.isEmpty() ? QList<PmAttachment>{attachment} : attachments;
        // The tapped image's place among the images of the message.
        int position = 0;
        for (int i = 0; i < std::min<int>(index, int(all.size())); ++i) {
            if (all[i].kind == PmAttachmentKind::Image) ++position;
        }
        return planImageGallery(all, position);
    }
    AttachmentOpenPlan plan;
    plan.url = openableAttachmentUrl(attachmentFileUrl(attachment));
    if (plan.url.isEmpty()) {
        plan.kind = AttachmentOpenPlan::Kind::Toast;
        plan.toastText = attachment.kind == PmAttachmentKind::Pdf ? QStringLiteral("Не удалось открыть PDF")
                                                                  : QStringLiteral("Не удалось открыть файл");
        return plan;
    }
    plan.kind = AttachmentOpenPlan::Kind::Launch;
    plan.pageUrl = attachment.kind == PmAttachmentKind::Pdf ? documentViewerPageUrl(plan.url.toString(QUrl::FullyEncoded))
                                                            : plan.url;
    return plan;
}

Task<void> runAttachmentOpen(AttachmentOpenPlan plan, AttachmentOpeners openers) {
    switch (plan.kind) {
    case AttachmentOpenPlan::Kind::Nothing:
        co_return;
    case AttachmentOpenPlan::Kind::Gallery:
        if (openers.openGallery) openers.openGallery(plan.images, plan.startIndex);
        co_return;
    case AttachmentOpenPlan::Kind::Toast:
        if (openers.toast) openers.toast(translateText(plan.toastText));
        co_return;
    case AttachmentOpenPlan::Kind::Launch:
        break;
    }
    bool launched = false;
    try {
        if (openers.launch) launched = co_await openers.launch(plan.url);
    } catch (...) {
        // A refusal of the system's handler is never shown: the page opens.
    }
    if (!launched && openers.openInAppPage) openers.openInAppPage(plan.pageUrl);
}

}  // namespace quorvinel
