// hls_serve PLAYLIST [--stop-after-ms N]
//
// Prints the playback URL as its first line and serves the playlist's folder
// until terminated. With --stop-after-ms the server stops after N ms, "stopped"
// is printed and the process stays alive (so a caller can see the port refuse).
#include "player/downloads/local_hls_server.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>

#include <cstdio>

using quorvinel::LocalHlsServer;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString playlist;
    qint64 stopAfterMs = -1;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--stop-after-ms") && i + 1 < args.size()) {
            bool ok = false;
            stopAfterMs = args.at(++i).toLongLong(&ok);
            if (!ok || stopAfterMs < 0) {
                std::fprintf(stderr, "hls_serve: --stop-after-ms needs a number of milliseconds\n");
                return 2;
            }
        } else if (playlist.isEmpty() && !args.at(i).startsWith(QLatin1String("--"))) {
            playlist = args.at(i);
        } else {
            std::fprintf(stderr, "usage: hls_serve PLAYLIST [--stop-after-ms N]\n");
            return 2;
        }
    }
    if (playlist.isEmpty()) {
        std::fprintf(stderr, "usage: hls_serve PLAYLIST [--stop-after-ms N]\n");
        return 2;
    }

    const std::optional<quorvinel::OfflinePlaybackSource> source = LocalHlsServer::start(playlist);
    if (!source) {
        std::fprintf(stderr, "hls_serve: cannot serve %s\n", qPrintable(playlist));
        return 1;
    }
    std::printf("%s\n", qPrintable(source->url));
    std::fflush(stdout);

    if (stopAfterMs >= 0) {
        QTimer::singleShot(std::chrono::milliseconds(stopAfterMs), &app, [stop = source->stop] {
            stop();
            std::printf("stopped\n");
            std::fflush(stdout);
        });
    }
    return app.exec();
}
