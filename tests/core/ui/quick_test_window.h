#pragma once

#include "support/qml_test_loader.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace quorvinel::test {

// The largest difference of one channel between two pictures of one size.
inline int largestDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return 255;
    const QImage left = a.convertToFormat(QImage::Format_ARGB32);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32);
    int largest = 0;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            const QRgb p = left.pixel(x, y);
            const QRgb q = right.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

// An offscreen window whose content holds one item made from QML text, with
// every QML warning recorded by the loader.
class UiTestWindow {
public:
    explicit UiTestWindow(QSize size, const QByteArray& qml = "import QtQuick\nItem { anchors.fill: parent }") {
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&loader.engine());
        component.setData(qml, QUrl(QStringLiteral("qrc:/test/Root.qml")));
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!root) ADD_FAILURE() << component.errorString().toStdString();
        if (root) root->setParentItem(window.contentItem());
        window.resize(size);
    }

    // Shows the window and waits until its content has the window's size.
    bool show() {
        window.show();
        return spinUntil([this] { return window.contentItem()->width() == window.width(); });
    }
    ~UiTestWindow() { root.reset(); }

    QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};

}  // namespace quorvinel::test
