#include "core/net/server_mirrors.h"
#include "core/net/site_url_normalisation.h"
#include "core/startup/start_routines.h"
#include "core/titles/site_links.h"
#include "core/users/user_url_normalizers.h"

namespace quorvinel {
namespace {

// User records and title readers complete links through the mirror
// registry's rules; they are handed over before any record can be read.
const StartRoutineRegistration userLinkNormalizers{
    {QStringLiteral("ServerMirrors.registerLinkNormalizers"), StartPhase::BeforeFirstFrame, 10, [] {
         setUserUrlNormalizers({[](const Json& value) { return normalizeMediaUrl(value); },
                                [](const Json& value) { return normalizeAvatarUrl(value); }});
         installSiteLinkResolver({[] { return defaultApiBaseUrl(); },
                                  [](const QString& url) { return ServerMirrors::instance().normalizeSiteUrl(url); }});
         return Task<void>::ready();
     }}};

}  // namespace
}  // namespace quorvinel
