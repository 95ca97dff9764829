#pragma once

#include "support/qml_test_loader.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace quorvinel::test {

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
