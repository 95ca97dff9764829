#pragma once

// Pictures for the title page's view tests: one loopback server for the
// process that answers every path with a PNG (a poster-like gradient), so
// posters, characters and screenshots load without the network; a path
// naming "missing" answers 404.

#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>


namespace quorvinel::test {

inline QByteArray titleTestPicture(QSize size = QSize(200, 300)) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(QStringLiteral("#2B4C7E")));
    gradient.setColorAt(1, QColor(QStringLiteral("#8E5BD6")));
    painter.fillRect(image.rect(), gradient);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The address of `path` on the picture server (started on first use).
inline QString titleTestImageUrl(const QString& path) {
    // Kept for the process: a server torn down after the application object would be.
    static TestHttpServer* server = [] {
        auto* made = new TestHttpServer;
        made->listen();
        const QByteArray picture = titleTestPicture();
        // Paths naming "missing" stand for a picture the server no longer has.
        made->setHandler([picture](const TestHttpRequest& request) {
            if (request.path.contains("missing")) return TestHttpReply{404, QByteArray("not found"), "text/plain"};
            return TestHttpReply{200, picture, "image/png"};
        });
        return made;
    }();
    return server->baseUrl() + path;
}

// Runs the picture cache's pending saves, which wait on the test clock.
inline void settleTitlePictureCache(FakeClock& clock) {
    for (int i = 0; i < 3; ++i) {
        clock.advance(std::chrono::minutes(2));
        spinFor(std::chrono::milliseconds(20));
    }
}

}  // namespace quorvinel::test
