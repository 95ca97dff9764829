#include "social/comments/comment_rules_qml.h"

#include "core/texts/translate.h"
#include "social/comments/anime_comment_rules.h"

namespace quorvinel {

QVariantList CommentRules::reportReasons() const {
    QVariantList out;
    for (const CommentReportReason& reason : commentReportReasons())
        out << QVariantMap{{QStringLiteral("value"), reason.key}, {QStringLiteral("label"), translateText(reason.label)}};
    return out;
}

int CommentRules::reportNoteMaxLength() const { return kCommentReportNoteMax; }

double CommentRules::bodyIndent(bool reply, double screenWidth, double screenHeight) const {
    return commentBodyIndent(reply, screenWidth, screenHeight);
}

}  // namespace quorvinel

#include "moc_comment_rules_qml.cpp"
