// The yardstick of the client's start-up: a bare Qt Quick window with one
// rectangle. It prints when its first frame has been drawn, in the words of
// the client's BOOT line, and runs until it is ended.
#include "desktop/process_start_clock.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>

#include <cstdio>

int main(int argc, char* argv[]) {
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
        [] {
            const auto elapsed = quorvinel::timeSinceProcessStart();
            std::printf("First frame drawn %lld ms after process start\n",
                        static_cast<long long>(elapsed.count() / 1000));
            std::fflush(stdout);
        },
        static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::SingleShotConnection));
    view.show();
    return QGuiApplication::exec();
}
