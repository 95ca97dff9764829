#pragma once

#include "core/async/task.h"
#include "core/errors.h"
#include "core/prefs/preference_value.h"

namespace quorvinel {

// Raised by a platform that has no batch write; the store then falls back to
// one call per key.
class PreferencesBatchUnsupported : public AppException {
public:
    PreferencesBatchUnsupported()
        : AppException(QStringLiteral("UnimplementedError: the preferences platform has no batch write")) {}
};

// The operating-system side of the preferences. Keys arrive prefixed; the
// platform stores them as they are. Writes answer true when the value is
// stored, false when the platform refused (nothing changed then).
class PreferencesPlatform {
public:
    virtual ~PreferencesPlatform() = default;

    // Every stored key with its typed value.
    virtual Task<PreferenceMap> getAll() = 0;
    // `value` carries its type; the type name toward storage is its type's.
    virtual Task<bool> setValue(const QString& key, const PreferenceValue& value) = 0;
    virtual Task<bool> remove(const QString& key) = 0;
    // Removes `removed` and writes `sets` in one step, all or nothing.
    // The default has none: it fails with PreferencesBatchUnsupported.
    virtual Task<bool> setBatch(const PreferenceMap& sets, const PreferenceKeySet& removed);
};

}  // namespace quorvinel
