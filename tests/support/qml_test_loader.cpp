#include "support/qml_test_loader.h"

#include "support/look_check.h"
#include "support/press_check.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickStyle>

#include <QQmlComponent>
#include <QQmlError>

#include <algorithm>
#include <vector>

namespace quorvinel::test {
namespace {

// Loaders may live inside one another (a probe's loader within a fixture's):
// the newest one records, and the handler from before the first is the one
// passed on to and put back, never this one itself.
std::vector<QStringList*> activeWarnings;
QtMessageHandler previousHandler = nullptr;

void captureQmlMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QByteArray category(context.category ? context.category : "");
    // A component that cannot be made (a bound one made by a view in a context
    // of its own) says so only through Qt's log, and its item never shows.
    const bool unmade = message.startsWith(QLatin1String("QQmlComponent: Component is not ready"));
    if (!activeWarnings.empty() && type >= QtWarningMsg &&
        (category.startsWith("qml") || category.startsWith("js") || unmade)) {
        activeWarnings.back()->append(message);
    }
    if (previousHandler) previousHandler(type, context, message);
}

}  // namespace

QmlTestLoader::QmlTestLoader() : engine_(std::make_unique<QQmlEngine>()) {
    // The modules' views find each other's files under qrc:/, as in the app.
    engine_->addImportPath(QStringLiteral("qrc:/"));
    engine_->setOutputWarningsToStandardError(true);
    QObject::connect(engine_.get(), &QQmlEngine::warnings, [this](const QList<QQmlError>& errors) {
        for (const auto& error : errors) warnings_.append(error.toString());
    });
    if (activeWarnings.empty()) previousHandler = qInstallMessageHandler(captureQmlMessages);
    activeWarnings.push_back(&warnings_);
    watchPressesForSharedHandlers();
    // Views drawn in the toolkit's look would pass here and fail a person.
    if (appControlsStyle().isEmpty() || QQuickStyle::name() != appControlsStyle())
        ADD_FAILURE() << "views here are drawn in the controls style \"" << QQuickStyle::name().toStdString()
                      << "\", not the app's: the program does not link quorvinel_test_look";
}

QmlTestLoader::~QmlTestLoader() {
    for (const auto& object : objects_) {
        const QStringList styled = toolkitStyledControls(object.get());
        if (!styled.isEmpty())
            ADD_FAILURE() << "controls in the toolkit's look, not the app's (app/core/ui, the app's style):\n"
                          << styled.join(QLatin1Char('\n')).toStdString();
        const QStringList shared = sharedPressHandlers(qobject_cast<QQuickItem*>(object.get()));
        if (!shared.isEmpty())
            ADD_FAILURE() << "handlers that share their press with one beneath (support/press_check.h):\n"
                          << shared.join(QLatin1Char('\n')).toStdString();
    }
    stopWatchingPresses();
    objects_.clear();
    // What the engine dropped with a deferred delete (a page a transition
    // let go) goes with the engine, not into the next case's event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    engine_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::erase(activeWarnings, &warnings_);
    if (activeWarnings.empty()) {
        qInstallMessageHandler(previousHandler);
        previousHandler = nullptr;
    }
}

QObject* QmlTestLoader::load(const QUrl& url, const QVariantMap& initialProperties) {
    QQmlComponent component(engine_.get(), url);
    if (component.isError()) {
        for (const auto& error : component.errors()) warnings_.append(error.toString());
        return nullptr;
    }
    QObject* object = component.createWithInitialProperties(initialProperties);
    if (!object) {
        for (const auto& error : component.errors()) warnings_.append(error.toString());
        return nullptr;
    }
    objects_.emplace_back(object);
    return object;
}

QQuickItem* findItem(QQuickItem* root, const QString& name) {
    if (!root) return nullptr;
    if (root->objectName() == name) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findItem(child, name)) return found;
    return nullptr;
}

QQuickItem* findShownItem(QQuickItem* root, const QString& name) {
    if (!root || !root->isVisible()) return nullptr;
    if (root->objectName() == name) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findShownItem(child, name)) return found;
    return nullptr;
}

int shaderEffectsUnder(QQuickItem* root) {
    if (!root) return 0;
    int count = root->inherits("QQuickShaderEffect") || root->inherits("QQuickShaderEffectSource") ? 1 : 0;
    for (QQuickItem* child : root->childItems()) count += shaderEffectsUnder(child);
    return count;
}

bool softShadowsReady(QQuickItem* root) {
    if (!root) return true;
    // SoftShadow's picture; status 2 is Loading.
    if (root->objectName() == u"softShadowImage" && root->property("status").toInt() == 2) return false;
    for (QQuickItem* child : root->childItems())
        if (!softShadowsReady(child)) return false;
    return true;
}

int drawnItems(QQuickItem* root) {
    if (!root || !root->isVisible()) return 0;
    int drawn = root->flags().testFlag(QQuickItem::ItemHasContents) ? 1 : 0;
    for (QQuickItem* child : root->childItems()) drawn += drawnItems(child);
    return drawn;
}

QStringList shownTexts(QQuickItem* root) {
    QStringList out;
    if (!root || !root->isVisible()) return out;
    const QVariant text = root->property("text");
    if (text.isValid() && !text.toString().isEmpty()) out << text.toString();
    for (QQuickItem* child : root->childItems()) out += shownTexts(child);
    return out;
}

}  // namespace quorvinel::test
