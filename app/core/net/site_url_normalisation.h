#pragma once

// Links to images, avatars and service files arrive in many shapes (absolute
// on one of the service's site domains or mirrors, protocol-relative, site
// paths, bare upload names, HTML image tags, the site engine's image
// notation, entity- or percent-encoded text, junk). These turn them into one
// absolute URL the client can load; links to the service's own site domains
// and mirrors move onto the default API base, which serves the same paths.
//
// ServerMirrors::normalizeSiteUrl (server_mirrors.h) is the cached entry
// point the functions below end in.

#include "core/json.h"

#include <QString>

#include <optional>

namespace quorvinel {

// The default API base: the primary API mirror's origin, no trailing slash.
QString defaultApiBaseUrl();

// Any user-content link (photos, avatars, posters, attachments); the empty
// text when nothing usable is left (e-mail addresses and mailto: links too).
QString normalizeMediaUrl(const QString& value);
QString normalizeMediaUrl(const Json& value);

// The avatar field of an account; none for an empty value.
std::optional<QString> normalizeAvatarUrl(const QString& value);
std::optional<QString> normalizeAvatarUrl(const Json& value);

// A host of the service's web site: one of the fixed names, or a sub-domain
// of one of its domains.
bool isServiceSiteHost(const QString& host);
// A path (any case) that the API base serves for the web site: "/rest", the
// ad and update files, and everything under the upload, asset, engine and
// windows folders.
bool isServicePath(const QString& path);

}  // namespace quorvinel
