#include "messages/shared/chat_reactions.h"

#include "core/messages/message_reactions.h"
#include "core/texts/translate.h"

#include <QJSEngine>

namespace quorvinel {

ChatReactions* ChatReactions::create(QQmlEngine*, QJSEngine*) {
    static ChatReactions* reactions = new ChatReactions;
    QJSEngine::setObjectOwnership(reactions, QJSEngine::CppOwnership);
    return reactions;
}

QVariantList ChatReactions::options() {
    QVariantList out;
    for (const ReactionOption& option : ReactionOption::all()) {
        out << QVariantMap{{QStringLiteral("key"), option.key},
                           {QStringLiteral("emoji"), option.emoji},
                           {QStringLiteral("label"), translateText(option.label)}};
    }
    return out;
}

QString ChatReactions::normalize(const QString& value) { return normalizeReactionKey(value); }

}  // namespace quorvinel

#include "moc_chat_reactions.cpp"
