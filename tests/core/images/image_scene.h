#pragma once

#include "support/qml_test_loader.h"
#include "core/ui/post_frame_batcher.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace quorvinel::test {

// A shown window holding one QML scene; warnings are recorded.
class Scene {
public:
    Scene(const QByteArray& qml, QSize size = QSize(400, 300)) {
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&loader.engine());
        component.setData(qml, QUrl(QStringLiteral("qrc:/test/Scene.qml")));
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!root) ADD_FAILURE() << component.errorString().toStdString();
        if (root) root->setParentItem(window.contentItem());
        window.resize(size);
        window.show();
        spinUntil([this] { return window.contentItem()->width() == window.width(); });
    }
    ~Scene() { root.reset(); }
    QQuickItem* item(const char* name) const { return root ? root->findChild<QQuickItem*>(QLatin1String(name)) : nullptr; }
    // A visible item with that name below `under`.
    static QQuickItem* shown(QQuickItem* under, const char* name) {
        if (!under) return nullptr;
        for (QQuickItem* child : under->findChildren<QQuickItem*>(QLatin1String(name))) {
            if (child->isVisible()) return child;
        }
        return nullptr;
    }
    // Runs the frame batcher's re-checks after the next frame, as a scroll would.
    void runVisibilityChecks() {
        PostFrameBatcher::scheduleNow();
        int frames = 0;
        const auto counter = QObject::connect(&window, &QQuickWindow::frameSwapped, [&frames] { ++frames; });
        window.update();
        spinUntil([&frames] { return frames > 0; });
        QObject::disconnect(counter);
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    QString warnings() const { return loader.warnings().join(QLatin1Char('\n')); }
    // Qt's picture view reports every failed load as a warning; tests of
    // failures expect those. Depending on what the process loaded before,
    // Qt names the view by its QML name or by its class.
    QString unexpectedWarnings() const {
        QStringList other;
        for (const QString& warning : loader.warnings()) {
            if (!warning.contains(QLatin1String("QML Image: ")) && !warning.contains(QLatin1String("QML QQuickImage: ")))
                other << warning;
        }
        return other.join(QLatin1Char('\n'));
    }

    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};

}  // namespace quorvinel::test
