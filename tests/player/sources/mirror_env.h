#pragma once

// Three player mirrors on made-up hosts for the tests of this folder, and
// a fresh mirror registry; the environment is put back afterwards.

#include "core/net/server_mirrors.h"

#include <QByteArray>
#include <QtGlobal>

namespace quorvinel::test {

class PlayerMirrorsEnv {
public:
    explicit PlayerMirrorsEnv(const QByteArray& mirrors = "https://p0.test,https://p1.test:8443,https://p2.test")
        : saved_(qgetenv(kName)), had_(qEnvironmentVariableIsSet(kName)) {
        qputenv(kName, mirrors);
        ServerMirrors::instance().resetForTesting();
    }
    ~PlayerMirrorsEnv() {
        if (had_) qputenv(kName, saved_);
        else qunsetenv(kName);
        ServerMirrors::instance().resetForTesting();
    }
    PlayerMirrorsEnv(const PlayerMirrorsEnv&) = delete;
    PlayerMirrorsEnv& operator=(const PlayerMirrorsEnv&) = delete;

private:
    static constexpr const char* kName = "QUORVINEL_PLAYER_MIRRORS";
    QByteArray saved_;
    bool had_;
};

}  // namespace quorvinel::test
