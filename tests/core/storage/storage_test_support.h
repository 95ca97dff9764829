#pragma once

#include "core/media_cache/persistent_media_cache.h"
#include "core/progress/scoped_store_test_base.h"
#include "core/recent/recently_viewed_store.h"
#include "core/service_reset.h"
#include "core/session/progress_scope.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace quorvinel::test {

inline void writeBytes(const QString& path, qint64 count) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("cannot write test file");
    file.write(QByteArray(count, 'x'));
}

inline QString tempFolder() { return QStandardPaths::writableLocation(QStandardPaths::TempLocation); }
inline QString dataFolder() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }
inline QString documentsFolder() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

// A session over fake preferences in a temporary application data folder,
// with the media cache and the recently viewed store fresh.
class StorageTestBase : public ScopedStoreTestBase<RecentlyViewedStore> {
protected:
    void SetUp() override {
        resetServicesForTesting();
        ScopedStoreTestBase::SetUp();
        PersistentMediaCache::resetForTesting();
    }
    void TearDown() override {
        runTask(PersistentMediaCache::metadata().whenWritesIdle());
        ScopedStoreTestBase::TearDown();
        PersistentMediaCache::resetForTesting();
    }
    QString cacheFolder() { return PersistentMediaCache::storage().cacheFolderPath(); }
    QStringList keys() {
        QStringList all(prefs()->getKeys().begin(), prefs()->getKeys().end());
        all.sort();
        return all;
    }

    TempAppData appData;
};

}  // namespace quorvinel::test
