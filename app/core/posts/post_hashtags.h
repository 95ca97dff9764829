#pragma once

// The hashtag rules of the post editor: at most 5 tags of at most 20 code
// points each, without their leading "#".

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvinel {

// Tags of a text split on white space, commas and semicolons, each without
// leading "#", cut to 20 code points; duplicates (case-sensitive) skipped.
QStringList splitPostHashtags(const QString& text);

// The tidy form of the editor's hashtag field while the user types: "#tag"
// joined with blanks, one trailing blank kept when the text ended with white
// space (so the next tag can start), a comma or semicolon removed at once.
// None when nothing is to change (empty text, or already tidy).
std::optional<QString> parseHashtagInput(const QString& text);

}  // namespace quorvinel
