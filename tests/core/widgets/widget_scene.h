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
class WidgetScene {
public:
    explicit WidgetScene(const QByteArray& qml, QSize size = QSize(400, 300)) {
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
    ~WidgetScene() { root.reset(); }
    // By object name: among the root's objects, then its items (a
    // repeater's), then the window's (a popup's, in the overlay).
    QQuickItem* item(const char* name) const {
        if (!root) return nullptr;
        if (auto* found = root->findChild<QQuickItem*>(QLatin1String(name))) return found;
        if (auto* found = test::findItem(root.get(), QLatin1String(name))) return found;
        return test::findItem(window.contentItem(), QLatin1String(name));
    }

    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};

}  // namespace quorvinel
