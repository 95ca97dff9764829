#include "core/boot/cache_version_check.h"

#include "core/apiclient/screen_cache.h"
#include "core/boot/app_version.h"
#include "core/boot/boot_service_hooks.h"
#include "core/build_settings.h"
#include "core/prefs/preferences_store.h"
#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"

namespace quorvinel {
namespace {

template <class T, class Read>
std::optional<T> readTolerant(Read read) {
    try {
        return read();
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace

AppVersionInfo AppVersionInfo::current() { return {BuildSettings::version(), BuildSettings::buildNumber()}; }

Task<void> checkCacheVersion() { return checkCacheVersion(AppVersionInfo::current()); }

Task<void> checkCacheVersion(AppVersionInfo running) {
    try {
        co_await BootServiceHooks::runMediaCacheEnsureDirectory();
    } catch (...) {
    }
    try {
        const qint64 code = parseIntegerText(trimmedText(running.buildNumber)).value_or(0);
        const QString name = trimmedText(running.versionName);

        std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
        const QString codeKey = QString::fromLatin1(kLastCacheVersionCodeKey);
        const QString nameKey = QString::fromLatin1(kLastCacheVersionNameKey);
        const qint64 storedCode = readTolerant<qint64>([&] { return store->getInt(codeKey); }).value_or(0);
        const QString storedName = readTolerant<QString>([&] { return store->getString(nameKey); }).value_or(QString());

        if (storedCode > 0 && storedCode != code) co_await ScreenCache::clear();

        const bool upgraded = (storedCode > 0 || !trimmedText(storedName).isEmpty()) &&
                              isBeforeLegacyCutoff(storedName, storedCode) && !isBeforeLegacyCutoff(name, code);
        const bool noticeShown =
            readTolerant<bool>([&] { return store->getBool(QString::fromLatin1(kLegacyDownloadsNoticeShownKey)); })
                .value_or(false);
        if (upgraded && !noticeShown) {
            bool legacy = false;
            try {
                legacy = co_await BootServiceHooks::runHasLegacyDownloads();
            } catch (...) {
                legacy = false;
            }
            if (legacy) co_await store->setBool(QString::fromLatin1(kLegacyDownloadsNoticeRequiredKey), true);
        }
        co_await store->setInt(codeKey, code);
        if (!name.isEmpty()) co_await store->setString(nameKey, name);
    } catch (...) {
    }
}

}  // namespace quorvinel
