#pragma once

// The one set of rules for a group chat's name (creating and renaming) and
// the picture formats a chat avatar may have.

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorvinel {

inline constexpr int kGroupChatNameMaxLength = 80;

// Every run of white space as one blank, then trimmed.
QString collapseGroupChatName(const QString& text);
// The folded name lower-cased is "вечерний чатик" or "вечерний чат": either
// would make the chat pass for the evening chat.
bool isReservedGroupChatName(const QString& folded);
// The refusal text for a folded name, none when it is valid: empty, then
// characters outside the class, then reserved.
std::optional<QString> validateGroupChatName(const QString& folded);
// The text with every character outside digits, Latin, Russian and
// Ukrainian letters and the blank dropped.
QString chatTitleInputFilter(const QString& text);
// What the name field keeps of an edit from `before` to `edited`: the filter
// above, and a letter typed at the start of a word in upper case (the field
// capitalises words as they are typed; a pasted text keeps its case).
QString chatTitleFieldEdit(const QString& before, const QString& edited);

// "jpg", "png" or "webp" from the signature, else from the name's ending
// (any case); none otherwise.
std::optional<QString> detectChatAvatarFormat(const QByteArray& bytes, const QString& fileName);

// A picked avatar: its bytes and extension, or the refusal to show.
struct ChatAvatarPick {
    QByteArray bytes;
    QString extension;
    std::optional<QString> failure;
};
// Reads the whole file at `path` when no bytes came with the pick; the
// picture is sent as it is, whatever its size.
ChatAvatarPick readChatAvatarFile(const QString& path, const QString& fileName, QByteArray bytes = {});

}  // namespace quorvinel
