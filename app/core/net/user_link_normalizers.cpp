#include "core/net/site_url_normalisation.h"
#include "core/startup/start_routines.h"
#include "core/users/user_url_normalizers.h"

namespace quorvinel {
namespace {

// User records read avatars and photos through the mirror registry's link
// rules; they are handed over before any record can be read.
const StartRoutineRegistration userLinkNormalizers{
    {QStringLiteral("ServerMirrors.registerUserLinkNormalizers"), StartPhase::BeforeFirstFrame, 10, [] {
         setUserUrlNormalizers({[](const Json& value) { return normalizeMediaUrl(value); },
                                [](const Json& value) { return normalizeAvatarUrl(value); }});
         return Task<void>::ready();
     }}};

}  // namespace
}  // namespace quorvinel
