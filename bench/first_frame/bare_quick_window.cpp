// The yardstick of the client's start-up: a bare Qt Quick window with one
// rectangle. It prints when its first frame has been drawn, in the words of
// the client's BOOT line, and runs until it is ended.
//
// Built a second time as bare_web_window: the same window plus what the
// client's web engine costs at start, and nothing else of the client: the
// engine set up before the application, a persistent profile 100 ms after
// the first frame and, 900 ms later, a hidden 16 x 16 view with a blank
// page. The difference between the two is the web engine's share.
#include "desktop/process_start_clock.h"

#include <QByteArray>
#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QStandardPaths>
#include <QTimer>

#ifdef BARE_WITH_WEB_ENGINE
#include <QtWebEngineQuick/QQuickWebEngineProfile>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>
#endif

#include <cstdio>

namespace {

#ifdef BARE_WITH_WEB_ENGINE
void warmUpWebEngine(QObject* owner) {
    auto* profile = new QQuickWebEngineProfile(owner);
    profile->setStorageName(QStringLiteral("bare"));
    profile->setOffTheRecord(false);
    profile->setPersistentStoragePath(
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("web")));
    QTimer::singleShot(900, owner, [owner, profile] {
        auto* engine = new QQmlEngine(owner);
        QQmlComponent component(engine);
        component.setData("import QtQuick\nimport QtWebEngine\nWebEngineView { width: 16; height: 16 }\n",
                          QUrl(QStringLiteral("warm.qml")));
        QObject* view = component.create();
        if (!view) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return;
        }
        view->setProperty("profile", QVariant::fromValue(profile));
        auto* window = new QQuickWindow;
        window->resize(16, 16);
        qobject_cast<QQuickItem*>(view)->setParentItem(window->contentItem());
        QMetaObject::invokeMethod(view, "loadHtml", Q_ARG(QString, QStringLiteral("<body style=\"background:#000\">")),
                                  Q_ARG(QUrl, QUrl()));
    });
}
#endif

}  // namespace

int main(int argc, char* argv[]) {
#ifdef BARE_WITH_WEB_ENGINE
    QtWebEngineQuick::initialize();
#endif
    QGuiApplication app(argc, argv);
    QQuickView view;
    view.setTitle(QStringLiteral("bare_quick_window"));
    view.setColor(QColor(0x0e, 0x10, 0x14));
    view.resize(1280, 820);
    view.setResizeMode(QQuickView::SizeRootObjectToView);

    QQmlComponent component(view.engine());
    component.setData("import QtQuick\nRectangle { color: \"#6c5ce7\" }\n", QUrl(QStringLiteral("bare.qml")));
    auto* root = qobject_cast<QQuickItem*>(component.create());
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    view.setContent(QUrl(QStringLiteral("bare.qml")), &component, root);

    // Measured on the render thread, right after the swap.
    QObject::connect(
        &view, &QQuickWindow::frameSwapped, &view,
        [&app] {
            const auto elapsed = quorvinel::timeSinceProcessStart();
            std::printf("First frame drawn %lld ms after process start\n",
                        static_cast<long long>(elapsed.count() / 1000));
            std::fflush(stdout);
#ifdef BARE_WITH_WEB_ENGINE
            QMetaObject::invokeMethod(&app, [&app] { QTimer::singleShot(100, &app, [&app] { warmUpWebEngine(&app); }); });
#else
            Q_UNUSED(app);
#endif
        },
        static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::SingleShotConnection));
    view.show();
    return QGuiApplication::exec();
}
