#pragma once

// Lists and labels of a site post written in HTML and BBCode: the franchise
// list ("animelist"), the alternative names ("names") and the release badge
// ("badge"), with the markup strippers they share.

#include "core/json.h"
#include "core/titles/anime_records.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvinel {

// Tags removed, "&nbsp;" as a space, trimmed, entities decoded.
QString stripTagsAndDecode(const QString& text);
// BBCode links as their text, formatting tags and "[*]" as spaces, then tags stripped.
QString stripSitePostMarkup(const QString& text);
// One clean line of a list item: no markup, bullets, list numbers or edge punctuation.
QString cleanListItemText(const QString& text);

struct SitePostLink {
    std::optional<QString> url;
    std::optional<QString> text;
};
// The first HTML anchor with an address, else the first BBCode link.
SitePostLink readFirstLink(const QString& text);
std::optional<qint64> extractPostIdFromUrl(const QString& url);
// A year (1900-2199) standing at the end of a text, closing marks aside.
std::optional<QString> extractTrailingYear(const QString& text);
// What follows the link's text inside the title.
std::optional<QString> textAfterLinkText(const QString& title, const std::optional<QString>& linkText);

QList<FranchiseEntry> parseFranchiseEntries(const Json& raw);
// The alternative names, without the title itself and without repeats.
QStringList readNameList(const Json& raw, const std::optional<QString>& exclude);
// "ongoing", "movie", "ova", "full" or "anons"; none for anything else.
std::optional<QString> readReleaseBadge(const Json& raw);

}  // namespace quorvinel
