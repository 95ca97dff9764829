#pragma once

// Points the API and player mirrors at one loopback origin while it lives,
// so what a test leaves to the real services (a source prepared ahead, a
// profile refreshed) never waits on a host lookup or the system's proxy
// settings: a busy machine makes those slow, a loopback answer is at once.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <utility>

namespace quorvinel::test {

class LocalMirrors {
public:
    explicit LocalMirrors(const QString& origin) {
        for (auto& [name, previous] : saved_) {
            previous = qgetenv(name);
            const int count = QByteArrayView(name) == "QUORVINEL_API_MIRRORS" ? 4 : 3;
            QStringList origins;
            for (int i = 0; i < count; ++i) origins << origin;
            qputenv(name, origins.join(u',').toUtf8());
        }
    }
    ~LocalMirrors() {
        for (const auto& [name, previous] : saved_) {
            if (previous.isNull()) qunsetenv(name);
            else qputenv(name, previous);
        }
    }
    LocalMirrors(const LocalMirrors&) = delete;
    LocalMirrors& operator=(const LocalMirrors&) = delete;

private:
    std::array<std::pair<const char*, QByteArray>, 2> saved_{
        {{"QUORVINEL_API_MIRRORS", {}}, {"QUORVINEL_PLAYER_MIRRORS", {}}}};
};

}  // namespace quorvinel::test
