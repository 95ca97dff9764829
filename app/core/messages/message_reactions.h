#pragma once

// The fixed set of nine reactions a message can carry, the reader of the
// reactions the server sends in every message form, and the recount after the
// user picks or takes back a reaction. Personal and group chat messages share
// all of it.

#include "core/json.h"

#include <QList>
#include <QMetaType>
#include <QString>

namespace quorvinel {

struct MessageReaction {
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString emoji MEMBER emoji CONSTANT)
    Q_PROPERTY(int count MEMBER count CONSTANT)
    Q_PROPERTY(bool mine MEMBER mine CONSTANT)

public:
    QString key;
    QString emoji;
    int count = 0;
    bool mine = false;

    // "reaction"/"key"/"type"/"name"/"emoji" for the key, "count"/"total"
    // clamped to 0..2^30, "mine"/"my"/"selected"/"is_mine" for the flag.
    static MessageReaction fromJson(const Json& map);
    bool operator==(const MessageReaction&) const = default;
};

struct ReactionOption {
    QString key;
    QString emoji;
    QString label;

    // heart, like, fire, smile, wow, ok, handshake, dislike, hug.
    static const QList<ReactionOption>& all();
};

// One of the nine keys or "": trimmed and lower-cased, emoji and aliases
// mapped; "", "0", "null", "none" and anything unknown give "".
QString normalizeReactionKey(const QString& value);
QString normalizeReactionKey(const Json& value);
// The emoji of the normalised key, else the normalised key itself.
QString reactionEmojiFor(const QString& value);
// The key's position in the set; 999 for a key outside it.
int reactionOrderOf(const QString& key);

// "key:count:mine" of each reaction in the set's order (mine as "true" or
// "false", keys outside the set last), joined with ","; "" for none.
QString reactionsFingerprint(const QList<MessageReaction>& reactions);

// The message map's own reaction: "my_reaction", else "myReaction",
// "selected_reaction", "reaction_mine", "mine_reaction", normalised.
QString readOwnReactionKey(const Json& message);

// A list of reaction maps or keys, or a map of key to count, as the reactions
// of a message in the set's order. Anything else gives none.
QList<MessageReaction> readMessageReactions(const Json& value, const QString& ownKey);

// The list after the own reaction moved from `oldKey` to `newKey` (either
// may be ""): the old one loses a count, the new one gains one and is the
// only own one, emptied entries dropped, in the set's order.
QList<MessageReaction> applyReactionChange(const QString& newKey, const QString& oldKey,
                                           const QList<MessageReaction>& reactions);

}  // namespace quorvinel

Q_DECLARE_METATYPE(quorvinel::MessageReaction)
