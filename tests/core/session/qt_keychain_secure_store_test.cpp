#include "core/session/qt_keychain_secure_store.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QUuid>

using quorvinel::QtKeychainSecureStore;
using quorvinel::SecureStoreException;
using quorvinel::test::runTask;

namespace {

// The keyring of the machine, if any: a read of a key nobody wrote answers
// either none or the keyring's own failure, and never hangs the caller past
// the keyring's answer.
TEST(QtKeychainSecureStore, ReadOfAnUnknownKeyAnswersNoneOrAFailureText) {
    QtKeychainSecureStore store(QStringLiteral("QuorvinelTests"));
    const QString key = QStringLiteral("probe_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    try {
        EXPECT_FALSE(runTask(store.read(key), std::chrono::seconds(60)));
    } catch (const SecureStoreException& failure) {
        EXPECT_TRUE(failure.textForm().startsWith("SecureStoreException: "));
        EXPECT_GT(failure.message().size(), 0);
    }
}

}  // namespace
