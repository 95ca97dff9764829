#pragma once

#include "core/async/task.h"

#include <QString>

namespace quorvinel {

// The running build as the cache-version check reads it.
struct AppVersionInfo {
    QString versionName;
    QString buildNumber;
    // The build's own values (build_settings.h).
    static AppVersionInfo current();
};

// The boot step at 90 %: a new build number clears the offline reply cache,
// an upgrade from a legacy version with legacy downloads asks for their
// notice, and the version seen is stored. Never fails.
Task<void> checkCacheVersion();
Task<void> checkCacheVersion(AppVersionInfo running);

inline constexpr char kLastCacheVersionCodeKey[] = "last_cache_version_code";
inline constexpr char kLastCacheVersionNameKey[] = "last_cache_version_name";
inline constexpr char kLegacyDownloadsNoticeShownKey[] = "legacy_offline_downloads_notice_shown_v1";
inline constexpr char kLegacyDownloadsNoticeRequiredKey[] = "legacy_offline_downloads_notice_required_v1";

}  // namespace quorvinel
