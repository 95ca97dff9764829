#include "core/session/qt_keychain_secure_store.h"

#include <qt6keychain/keychain.h>

namespace quorvinel {
namespace {

// Starts `job` and completes when it reports back. Jobs delete themselves
// after their finished signal.
template <class Job, class OnDone>
void startJob(Job* job, OnDone onDone) {
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    QObject::connect(job, &QKeychain::Job::finished, job, [job, onDone = std::move(onDone)](QKeychain::Job*) mutable {
        onDone(*job);
    });
    job->start();
}

SecureStoreException jobFailure(const QKeychain::Job& job) {
    const QString text = job.errorString();
    return SecureStoreException(text.isEmpty() ? QStringLiteral("keychain error %1").arg(int(job.error())) : text);
}

}  // namespace

QtKeychainSecureStore::QtKeychainSecureStore(QString service) : service_(std::move(service)) {}

Task<std::optional<QString>> QtKeychainSecureStore::read(const QString& key) {
    Completer<std::optional<QString>> done;
    auto* job = new QKeychain::ReadPasswordJob(service_);
    job->setKey(key);
    startJob(job, [done](QKeychain::ReadPasswordJob& finished) {
        if (finished.error() == QKeychain::NoError) done.complete(std::optional<QString>(finished.textData()));
        else if (finished.error() == QKeychain::EntryNotFound) done.complete(std::optional<QString>());
        else done.completeError(jobFailure(finished));
    });
    return done.task();
}

Task<void> QtKeychainSecureStore::write(const QString& key, const QString& value) {
    Completer<void> done;
    auto* job = new QKeychain::WritePasswordJob(service_);
    job->setKey(key);
    job->setTextData(value);
    startJob(job, [done](QKeychain::WritePasswordJob& finished) {
        if (finished.error() == QKeychain::NoError) done.complete();
        else done.completeError(jobFailure(finished));
    });
    return done.task();
}

Task<void> QtKeychainSecureStore::remove(const QString& key) {
    Completer<void> done;
    auto* job = new QKeychain::DeletePasswordJob(service_);
    job->setKey(key);
    startJob(job, [done](QKeychain::DeletePasswordJob& finished) {
        if (finished.error() == QKeychain::NoError || finished.error() == QKeychain::EntryNotFound) done.complete();
        else done.completeError(jobFailure(finished));
    });
    return done.task();
}

}  // namespace quorvinel
