#pragma once

// The site's spoiler markup in comment texts: BBCode-like tags, spoiler
// blocks of the site's templates and the captions of their toggle buttons.

#include <QString>

#include <optional>

namespace quorvinel {

bool hasSpoilerMarkup(const QString& text);
// The text without spoiler tags and spoiler titles (the content stays);
// none when it carries no spoiler markup.
std::optional<QString> stripSpoilerMarkup(const QString& text);
// The text without the captions of spoiler show/hide buttons.
QString stripSpoilerToggleCaptions(const QString& text);

}  // namespace quorvinel
