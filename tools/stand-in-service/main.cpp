// The stand-in service, run by hand:
//
//     build/bin/quorvinel-stand-in --port 8765 --key dev-signing-key
//
// then start the client with QUORVINEL_API_MIRRORS=http://127.0.0.1:8765 and
// QUORVINEL_SIGNING_KEY=dev-signing-key (see README.md). With
// --player-port the stand-in voice-over player runs beside it, and the
// titles' voice-over links name its port.

#include "player_stand_in.h"
#include "stand_in_service.h"
#include "update_replies.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in for the service's server on 127.0.0.1"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any)."),
                                        QStringLiteral("port"), QStringLiteral("8765"));
    const QCommandLineOption keyOption(QStringLiteral("key"),
                                       QStringLiteral("Request-signing key (default: $QUORVINEL_SIGNING_KEY)."),
                                       QStringLiteral("key"));
    const QCommandLineOption fixturesOption(QStringLiteral("fixtures"), QStringLiteral("Folder of the JSON fixtures."),
                                            QStringLiteral("folder"), QStringLiteral(QUORVINEL_STAND_IN_FIXTURES));
    const QCommandLineOption playerPortOption(
        QStringLiteral("player-port"),
        QStringLiteral("Also run the stand-in voice-over player on this port (0: any; default: not run)."),
        QStringLiteral("port"));
    const QCommandLineOption playerSwitchesOption(
        QStringLiteral("player-switches"),
        QStringLiteral("The player's switches, comma-separated: quiet, text, ads, hostile."), QStringLiteral("names"));
    const QCommandLineOption mediaOption(QStringLiteral("media"),
                                         QStringLiteral("Folder of the demo pictures and episodes made at build time."),
                                         QStringLiteral("folder"), QStringLiteral(QUORVINEL_STAND_IN_MEDIA));
    parser.addOptions({portOption, keyOption, fixturesOption, playerPortOption, playerSwitchesOption, mediaOption});
    parser.process(app);

    QTextStream err(stderr);
    QByteArray key = parser.value(keyOption).toUtf8();
    if (key.isEmpty()) key = qgetenv("QUORVINEL_SIGNING_KEY").trimmed();
    if (key.isEmpty()) {
        err << "No signing key: pass --key or set QUORVINEL_SIGNING_KEY." << Qt::endl;
        return 2;
    }
    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        err << "Bad port." << Qt::endl;
        return 2;
    }
    standin::StandInService service(key, parser.value(fixturesOption));
    service.setMediaFolder(parser.value(mediaOption));
    if (!service.listen(quint16(port))) {
        err << "Cannot listen on 127.0.0.1:" << port << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << "Stand-in service listening on " << service.baseUrl() << Qt::endl;
    // Update manifests are signed with a key made for this run.
    QTextStream(stdout) << "Update manifests signed for QUORVINEL_UPDATE_PUBLIC_KEY="
                        << service.updates().publicKeyBase64() << Qt::endl;
    if (service.updates().start()) {
        QTextStream(stdout) << "Installer host at " << service.updates().installerBase()
                            << " (its own certificate: the client does not trust it)" << Qt::endl;
    }
    standin::PlayerStandIn player;
    if (parser.isSet(playerPortOption)) {
        const uint playerPort = parser.value(playerPortOption).toUInt(&ok);
        if (!ok || playerPort > 65535) {
            err << "Bad player port." << Qt::endl;
            return 2;
        }
        for (const QString& name : parser.value(playerSwitchesOption).split(u',', Qt::SkipEmptyParts)) {
            player.setSwitch(name.trimmed());
        }
        if (!player.listen(quint16(playerPort))) {
            err << "Cannot run the stand-in player on 127.0.0.1:" << playerPort << Qt::endl;
            return 1;
        }
        service.setPlayerPort(player.port());
        QTextStream(stdout) << "Stand-in player at " << player.playerUrl() << Qt::endl;
    }
    return app.exec();
}
