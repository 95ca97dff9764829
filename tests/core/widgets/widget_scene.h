#pragma once

#include "support/qml_test_loader.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace quorvinel {

// A shown window holding one QML scene; every QML warning fails the test.
class Scene {
public:
    explicit Scene(const QByteArray& qml, QSize size = QSize(400, 300)) {
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&loader.engine());
        component.setData(qml, QUrl(QStringLiteral("qrc:/test/Scene.qml")));
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!root) ADD_FAILURE() << component.errorString().toStdString();
        if (root) root->setParentItem(window.contentItem());
        window.resize(size);
        window.show();
        test::spinUntil([this] { return window.contentItem()->width() == window.width(); });
    }
    ~Scene() { root.reset(); }
    QQuickItem* item(const char* name) const {
        return root ? root->findChild<QQuickItem*>(QLatin1String(name)) : nullptr;
    }

    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};

}  // namespace quorvinel
