#include "social/post/post_page_rules_qml.h"

#include "social/post/post_comment_rules.h"

#include <QVariantMap>

namespace quorvinel {

QVariantList PostPageRules::reportReasons() const {
    QVariantList out;
    for (const UserPostReportReason& reason : userPostReportReasons())
        out << QVariantMap{{QStringLiteral("value"), reason.code}, {QStringLiteral("label"), reason.label}};
    return out;
}

int PostPageRules::reportNoteMaxLength() const { return kReportNoteMaxLength; }

}  // namespace quorvinel

#include "moc_post_page_rules_qml.cpp"
