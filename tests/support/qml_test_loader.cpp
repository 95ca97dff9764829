#include "support/qml_test_loader.h"

#include <QCoreApplication>
#include <QQuickItem>

#include <QQmlComponent>
#include <QQmlError>

namespace quorvinel::test {
namespace {

QStringList* activeWarnings = nullptr;
QtMessageHandler previousHandler = nullptr;

void captureQmlMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QByteArray category(context.category ? context.category : "");
    if (activeWarnings && type >= QtWarningMsg && (category.startsWith("qml") || category.startsWith("js"))) {
        activeWarnings->append(message);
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
    activeWarnings = &warnings_;
    previousHandler = qInstallMessageHandler(captureQmlMessages);
}

QmlTestLoader::~QmlTestLoader() {
    objects_.clear();
    // What the engine dropped with a deferred delete (a page a transition
    // let go) goes with the engine, not into the next case's event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    engine_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qInstallMessageHandler(previousHandler);
    activeWarnings = nullptr;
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
