// The yardstick of the client at rest: a bare Qt Quick window of a given
// size turning one 40 px icon on the daily-wheel badge's curve (one turn per
// 1.7 s, a 4.5 % pulse at the quarter turns), nothing else. It runs until it
// is ended.
//
// Usage: bare_turning_icon WIDTH HEIGHT
#include <QByteArray>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const int width = argc > 2 ? std::atoi(argv[1]) : 1280;
    const int height = argc > 2 ? std::atoi(argv[2]) : 820;
    QQuickView view;
    view.setTitle(QStringLiteral("bare_turning_icon"));
    view.setColor(QColor(0x0e, 0x10, 0x14));
    view.resize(width, height);
    view.setResizeMode(QQuickView::SizeRootObjectToView);

    QQmlComponent component(view.engine());
    component.setData(R"(
import QtQuick
Rectangle {
    color: "#14161c"
    Item {
        id: icon
        objectName: "turningIcon"
        property real t: 0
        x: 40
        y: 40
        width: 40
        height: 40
        rotation: 360 * icon.t
        scale: 1 + 0.045 * Math.abs(Math.sin(2 * Math.PI * icon.t))
        Rectangle { anchors.fill: parent; radius: 20; color: "#336c5ce7" }
        Rectangle { x: 9; y: 9; width: 22; height: 8; radius: 4; color: "#6c5ce7" }
        NumberAnimation on t { from: 0; to: 1; duration: 1700; loops: Animation.Infinite }
    }
}
)",
                      QUrl(QStringLiteral("bare.qml")));
    auto* root = qobject_cast<QQuickItem*>(component.create());
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    view.setContent(QUrl(QStringLiteral("bare.qml")), &component, root);
    view.setPosition(0, 0);
    view.show();
    return QGuiApplication::exec();
}
