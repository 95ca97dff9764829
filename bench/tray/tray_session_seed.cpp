// Saves the stand-in's demo account as the client's signed-in session, the
// way the client itself saves one after signing in: the fields in the
// preferences file, the hash in the Secret Service keyring of the session
// bus. The tray bench runs it before it starts the client, so the client
// restores the session and runs its signed-in polls while hidden.
//
//   quorvinel-tray-session-seed    (XDG_DATA_HOME and the session bus as the client will have them)

#include "core/async/task.h"
#include "core/prefs/preferences_store.h"
#include "core/session/user_session.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

using namespace quorvinel;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The client's names: its application data folder and keyring service.
    QCoreApplication::setApplicationName(QStringLiteral("Quorvinel"));
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvinel"));
    int code = 1;
    launch([&code]() -> Task<void> {
        try {
            UserAccount account;
            account.id = 1;
            account.name = QStringLiteral("demo");
            account.userHash = QStringLiteral("stand-in-session-1");
            const bool saved = co_await UserSession::instance().save(account);
            co_await PreferencesStore::flushInstance();
            std::printf("%s\n", saved ? "session saved" : "session not saved");
            code = saved ? 0 : 1;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "session not saved: %s\n", e.what());
        }
        QCoreApplication::exit(code);
    });
    QTimer::singleShot(30000, &app, [] { QCoreApplication::exit(1); });
    return app.exec() == 0 ? code : 1;
}
