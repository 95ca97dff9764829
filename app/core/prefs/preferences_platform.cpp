#include "core/prefs/preferences_platform.h"

namespace quorvinel {

Task<bool> PreferencesPlatform::setBatch(const PreferenceMap&, const PreferenceKeySet&) {
    return Task<bool>::fromError(std::make_exception_ptr(PreferencesBatchUnsupported()));
}

}  // namespace quorvinel
