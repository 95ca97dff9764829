#pragma once

// The texts of a row of the latest comments on the user's feed posts, and
// the relative day label of a time.

#include <QDateTime>
#include <QString>

#include <optional>

namespace quorvinel {

// The trimmed name, else "Пользователь" (translated).
QString feedCommentAuthorName(const QString& name);
// The trimmed title, else "Пост" (translated).
QString feedCommentPostTitle(const QString& title);
// The comment as plain text with every run of whitespace one space,
// trimmed; "Комментарий без текста" (translated) when nothing is left.
QString feedCommentPreview(const QString& text);

// Empty for none; "Сегодня" on the local day of `now`, "Вчера" the day
// before (both translated); another day of the same year "d MMMM" in the
// language's locale; else "dd.MM.yyyy".
QString relativeDayLabel(const std::optional<QDateTime>& time, const QDateTime& now, const QString& language);
// The same against the clock's local now and the app language.
QString relativeDayLabel(const std::optional<QDateTime>& time);

}  // namespace quorvinel
