// The stand-in service, run by hand:
//
//     build/bin/quorvinel-stand-in --port 8765 --key dev-signing-key
//
// then start the client with QUORVINEL_API_MIRRORS=http://127.0.0.1:8765 and
// QUORVINEL_SIGNING_KEY=dev-signing-key (see README.md).

#include "stand_in_service.h"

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
    parser.addOptions({portOption, keyOption, fixturesOption});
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
    if (!service.listen(quint16(port))) {
        err << "Cannot listen on 127.0.0.1:" << port << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << "Stand-in service listening on " << service.baseUrl() << Qt::endl;
    return app.exec();
}
