#include "core/messages/message_reactions.h"

#include "core/values/json_value_readers.h"

#include <QStringList>

#include <algorithm>

namespace quorvinel {
namespace {

struct ReactionAlias {
    const char* text;
    const char* key;
};

// Compared after trimming and lower-casing.
constexpr ReactionAlias kReactionAliases[] = {
    {"\u2764\ufe0f", "heart"}, {"\u2764", "heart"}, {"heart", "heart"}, {"love", "heart"},
    {"\U0001F44D", "like"}, {"like", "like"}, {"thumbsup", "like"}, {"up", "like"},
    {"\U0001F525", "fire"}, {"fire", "fire"},
    {"\U0001F601", "smile"}, {"\U0001F600", "smile"}, {"smile", "smile"}, {"laugh", "smile"},
    {"\U0001F631", "wow"}, {"wow", "wow"}, {"shock", "wow"},
    {"\U0001F44C", "ok"}, {"ok", "ok"},
    {"\U0001F91D", "handshake"}, {"handshake", "handshake"}, {"support", "handshake"},
    {"\U0001F44E", "dislike"}, {"dislike", "dislike"}, {"thumbsdown", "dislike"}, {"down", "dislike"},
    {"\U0001F970", "hug"}, {"hug", "hug"}, {"cute", "hug"},
};

// A whole number from the value's text; 0 when it is none.
qint64 reactionCountOf(const Json& value) {
    if (value.is_null()) return 0;
    return parseIntegerText(jsonTextForm(value)).value_or(0);
}

bool reactionMineFlag(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_null()) return false;
    const QString text = jsonTextForm(value).trimmed().toLower();
    return text == u"1" || text == u"true" || text == u"yes";
}

void sortByReactionOrder(QList<MessageReaction>& list) {
    std::stable_sort(list.begin(), list.end(), [](const MessageReaction& a, const MessageReaction& b) {
        return reactionOrderOf(a.key) < reactionOrderOf(b.key);
    });
}

}  // namespace

const QList<ReactionOption>& ReactionOption::all() {
    static const QList<ReactionOption> options{
        {QStringLiteral("heart"), QStringLiteral("\u2764\ufe0f"), QStringLiteral("Сердце")},
        {QStringLiteral("like"), QStringLiteral("\U0001F44D"), QStringLiteral("Нравится")},
        {QStringLiteral("fire"), QStringLiteral("\U0001F525"), QStringLiteral("Огонь")},
        {QStringLiteral("smile"), QStringLiteral("\U0001F601"), QStringLiteral("Смешно")},
        {QStringLiteral("wow"), QStringLiteral("\U0001F631"), QStringLiteral("Вау")},
        {QStringLiteral("ok"), QStringLiteral("\U0001F44C"), QStringLiteral("Ок")},
        {QStringLiteral("handshake"), QStringLiteral("\U0001F91D"), QStringLiteral("Поддерживаю")},
        {QStringLiteral("dislike"), QStringLiteral("\U0001F44E"), QStringLiteral("Не нравится")},
        {QStringLiteral("hug"), QStringLiteral("\U0001F970"), QStringLiteral("Милота")},
    };
    return options;
}

QString normalizeReactionKey(const QString& value) {
    const QString text = value.trimmed().toLower();
    if (text.isEmpty() || text == u"0" || text == u"null" || text == u"none") return {};
    for (const ReactionAlias& alias : kReactionAliases) {
        if (text == QString::fromUtf8(alias.text)) return QString::fromLatin1(alias.key);
    }
    for (const ReactionOption& option : ReactionOption::all()) {
        if (option.key == text) return option.key;
    }
    return {};
}

QString normalizeReactionKey(const Json& value) {
    if (value.is_null()) return {};
    return normalizeReactionKey(jsonTextForm(value));
}

QString reactionEmojiFor(const QString& value) {
    const QString key = normalizeReactionKey(value);
    for (const ReactionOption& option : ReactionOption::all()) {
        if (option.key == key) return option.emoji;
    }
    return key;
}

int reactionOrderOf(const QString& key) {
    const QList<ReactionOption>& options = ReactionOption::all();
    for (int i = 0; i < options.size(); ++i) {
        if (options[i].key == key) return i;
    }
    return 999;
}

MessageReaction MessageReaction::fromJson(const Json& map) {
    MessageReaction reaction;
    reaction.key = normalizeReactionKey(firstNonNullValue(map, {"reaction", "key", "type", "name", "emoji"}));
    const Json& emoji = jsonValueAt(map, "emoji");
    reaction.emoji = emoji.is_null() ? reactionEmojiFor(reaction.key) : jsonTextForm(emoji);
    reaction.count = int(std::clamp<qint64>(reactionCountOf(firstNonNullValue(map, {"count", "total"})), 0, 1 << 30));
    reaction.mine = reactionMineFlag(firstNonNullValue(map, {"mine", "my", "selected", "is_mine"}));
    return reaction;
}

QString reactionsFingerprint(const QList<MessageReaction>& reactions) {
    QList<MessageReaction> sorted = reactions;
    std::stable_sort(sorted.begin(), sorted.end(), [](const MessageReaction& a, const MessageReaction& b) {
        return reactionOrderOf(normalizeReactionKey(a.key)) < reactionOrderOf(normalizeReactionKey(b.key));
    });
    QStringList parts;
    for (const MessageReaction& r : sorted) {
        parts << r.key + u':' + QString::number(r.count) + u':' +
                     (r.mine ? QStringLiteral("true") : QStringLiteral("false"));
    }
    return parts.join(u',');
}

QString readOwnReactionKey(const Json& message) {
    return normalizeReactionKey(
        firstNonNullValue(message, {"my_reaction", "myReaction", "selected_reaction", "reaction_mine", "mine_reaction"}));
}

QList<MessageReaction> readMessageReactions(const Json& value, const QString& ownKey) {
    const QString own = normalizeReactionKey(ownKey);
    QList<MessageReaction> list;
    if (value.is_array()) {
        for (const Json& element : value) {
            if (element.is_object()) {
                const MessageReaction read = MessageReaction::fromJson(element);
                if (read.key.isEmpty() || read.count < 1) continue;
                list.append({read.key, reactionEmojiFor(read.key), read.count, read.mine || read.key == own});
            } else {
                const QString key = normalizeReactionKey(element);
                if (key.isEmpty()) continue;
                list.append({key, reactionEmojiFor(key), 1, key == own});
            }
        }
    } else if (value.is_object()) {
        for (const auto& item : value.items()) {
            const QString key = normalizeReactionKey(QString::fromStdString(item.key()));
            const qint64 count = std::clamp<qint64>(reactionCountOf(item.value()), 0, 1 << 30);
            if (key.isEmpty() || count <= 0) continue;
            list.append({key, reactionEmojiFor(key), int(count), key == own});
        }
    }
    sortByReactionOrder(list);
    return list;
}

QList<MessageReaction> applyReactionChange(const QString& newKey, const QString& oldKey,
                                           const QList<MessageReaction>& reactions) {
    // Keyed, in first-seen order; a repeated key keeps its last count.
    QList<MessageReaction> list;
    for (const MessageReaction& r : reactions) {
        if (r.key.isEmpty() || r.count < 1) continue;
        const QString key = normalizeReactionKey(r.key).isEmpty() ? r.key : normalizeReactionKey(r.key);
        MessageReaction entry{key, reactionEmojiFor(key), r.count, false};
        const auto it = std::find_if(list.begin(), list.end(), [&](const MessageReaction& e) { return e.key == key; });
        if (it != list.end()) *it = entry;
        else list.append(entry);
    }
    const auto find = [&](const QString& key) {
        return std::find_if(list.begin(), list.end(), [&](const MessageReaction& e) { return e.key == key; });
    };
    if (!oldKey.isEmpty()) {
        const auto it = find(oldKey);
        if (it != list.end()) {
            if (it->count >= 2) it->count -= 1;
            else list.erase(it);
        }
    }
    if (!newKey.isEmpty()) {
        const auto it = find(newKey);
        if (it != list.end()) {
            it->count += 1;
            it->mine = true;
        } else {
            list.append({newKey, reactionEmojiFor(newKey), 1, true});
        }
    }
    sortByReactionOrder(list);
    return list;
}

}  // namespace quorvinel

#include "moc_message_reactions.cpp"
