#include "core/session/secure_store.h"

#include "core/service_reset.h"
#include "core/session/qt_keychain_secure_store.h"

namespace quorvinel {
namespace {

std::shared_ptr<SecureStore>& processStore() {
    static std::shared_ptr<SecureStore> store;
    return store;
}

}  // namespace

std::shared_ptr<SecureStore> SecureStore::instance() {
    auto& store = processStore();
    if (!store) store = std::make_shared<QtKeychainSecureStore>();
    return store;
}

namespace {
const ServiceReset storeReset([] { SecureStore::setInstanceForTesting(nullptr); });
}  // namespace

void SecureStore::setInstanceForTesting(std::shared_ptr<SecureStore> store) { processStore() = std::move(store); }

}  // namespace quorvinel
