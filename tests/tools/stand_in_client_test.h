#pragma once

// The real client's services pointed at a stand-in on loopback: every mirror
// is the stand-in, requests are signed with its key, and the session lives in
// an in-memory keyring.

#include "core/apiclient/apiclient_test_support.h"
#include "core/net/request_signing.h"
#include "stand_in_service.h"
#include "support/fresh_services.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quorvinel::test {

inline constexpr const char* kStandInKey = "stand-in-test-key";

// A real-time wait's deadline; QUORVINEL_TEST_WAIT_SCALE stretches it on a
// slow machine.
inline std::chrono::milliseconds patience(std::chrono::milliseconds base) {
    bool ok = false;
    const double scale = qEnvironmentVariable("QUORVINEL_TEST_WAIT_SCALE").toDouble(&ok);
    return ok && scale > 1 ? std::chrono::milliseconds(qint64(double(base.count()) * scale)) : base;
}

class StandInClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.listen());
        const QByteArray base = service.baseUrl().toUtf8();
        env.set("QUORVINEL_API_MIRRORS", base + ',' + base + ',' + base + ',' + base);
        env.set("QUORVINEL_SIGNING_KEY", kStandInKey);
        test::resetServicesWithKeyring(keyring);
        AppInstallId::instance().resetForTesting();
        resetSigningKeyForTesting();
        ServerMirrors::instance().resetForTesting();
        InFlightRequests::resetForTesting();
    }
    void TearDown() override {
        resetServicesForTesting();
        resetSigningKeyForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
    }

    TempAppData appData;
    ScopedEnv env;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    standin::StandInService service{kStandInKey};
};

}  // namespace quorvinel::test
