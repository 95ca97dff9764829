#pragma once

// AnimeDetails::fromSitePost (declared with the record) reads one raw post;
// isMissingColumnError tells the single-title load that the server lacks the
// extended field list, so the request is repeated once without it.

#include "core/json.h"
#include "core/titles/anime_details.h"

#include <QString>

#include <exception>

namespace quorvinel {

bool isMissingColumnError(const QString& failureText);
bool isMissingColumnError(const std::exception& failure);
bool isMissingColumnError(std::exception_ptr failure);

// The step list loaders apply to each element of a reply's "result": a map
// becomes its title record; any other element is a FormatException.
AnimeDetails sitePostItemToAnimeDetails(const Json& item);

}  // namespace quorvinel
