#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <memory>

class QQuickItem;

namespace quorvinel::test {

// Loads a QML file offscreen and records every QML warning (engine warnings
// and messages of the qml/js categories). Tests assert `warnings()` is empty.
// It fails the case in a program without the app's look, and when a view it
// loaded holds a control in the toolkit's look (support/look_check.h).
class QmlTestLoader {
public:
    QmlTestLoader();
    ~QmlTestLoader();

    QQmlEngine& engine() { return *engine_; }
    // Creates the component's root object (owned by the loader); null on error.
    QObject* load(const QUrl& url, const QVariantMap& initialProperties = {});
    const QStringList& warnings() const { return warnings_; }

private:
    std::unique_ptr<QQmlEngine> engine_;
    std::vector<std::unique_ptr<QObject>> objects_;
    QStringList warnings_;
};

// The first item named `name` in `root`'s visual tree, depth first; null when
// there is none.
QQuickItem* findItem(QQuickItem* root, const QString& name);
// The first visible item named `name`, looking only into visible items (an
// invisible item hides what is in it); null when none shows.
QQuickItem* findShownItem(QQuickItem* root, const QString& name);
// The non-empty "text" of every visible item in `root`'s visual tree, depth
// first; an invisible item hides its children's texts too.
QStringList shownTexts(QQuickItem* root);
// Shader effects (and their sources) in `root`'s visual tree, itself
// included: each compiles its program on the first frame that shows it.
int shaderEffectsUnder(QQuickItem* root);
// Whether every soft shadow in `root`'s visual tree has its picture (they
// are blurred off the interface thread and come a little after the view).
bool softShadowsReady(QQuickItem* root);
// Items of `root`'s visual tree (itself included) that the scene graph draws:
// visible ones with contents.
int drawnItems(QQuickItem* root);

}  // namespace quorvinel::test
