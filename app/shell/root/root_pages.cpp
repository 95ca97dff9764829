#include "shell/root/root_pages.h"

#include "shell/root/root_tab_screens.h"

#include <QJSEngine>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

namespace quorvinel {
namespace {

const QUrl kRootPageFrame(QStringLiteral("qrc:/Quorvinel/Shell/RootPushedPage.qml"));

// Takes the page's result from its signal; the page's end completes the push.
class PageResultCatcher : public QObject {
    Q_OBJECT
public:
    PageResultCatcher(QObject* page, std::shared_ptr<QVariant> result) : QObject(page), result_(std::move(result)) {}
public slots:
    void take(const QVariant& value) { *result_ = value; }

private:
    std::shared_ptr<QVariant> result_;
};

}  // namespace

Task<QVariant> pushQmlPage(QQuickItem* navigator, QUrl url, QVariantMap properties) {
    QPointer<QQuickItem> stack = navigator;
    QQmlEngine* engine = stack ? qmlEngine(stack) : nullptr;
    if (!stack || !engine) co_return QVariant();
    QPointer<QQmlComponent> component = new QQmlComponent(engine, url, QQmlComponent::PreferSynchronous, stack);
    if (component->isError()) {
        const QString errors = component->errorString();
        component->deleteLater();
        throw std::runtime_error(errors.toStdString());
    }
    // StackView.push is a script method; it takes the component and the properties.
    QJSValue stackValue = engine->toScriptValue(stack.data());
    const QJSValue pushed = stackValue.property(QStringLiteral("push")).callWithInstance(
        stackValue, {engine->toScriptValue(component.data()), engine->toScriptValue(properties)});
    QObject* page = pushed.toQObject();
    if (!page) {
        if (component) component->deleteLater();
        co_return QVariant();
    }
    auto result = std::make_shared<QVariant>();
    auto* catcher = new PageResultCatcher(page, result);
    if (page->metaObject()->indexOfSignal("finished(QVariant)") >= 0) {
        QObject::connect(page, SIGNAL(finished(QVariant)), catcher, SLOT(take(QVariant)));
    }
    Completer<void> closed;
    QObject::connect(page, &QObject::destroyed, [closed]() mutable { closed.complete(); });
    co_await closed.task();
    if (component) component->deleteLater();
    co_return *result;
}

Task<QVariant> pushRootPage(QQuickItem* navigator, QString pageName, QString title, QVariantMap properties) {
    const QUrl screen = RootTabScreens::instance().sourceFor(pageName);
    QVariantList inputs;
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        inputs.append(it.key() + QStringLiteral(": ") + it.value().toString());
    }
    const QVariantMap frame{
        {QStringLiteral("objectName"), pageName},
        {QStringLiteral("title"), title},
        {QStringLiteral("contentUrl"), screen.toString()},
        {QStringLiteral("contentProperties"), properties},
        {QStringLiteral("inputs"), inputs},
    };
    co_return co_await pushQmlPage(navigator, kRootPageFrame, frame);
}

}  // namespace quorvinel

#include "root_pages.moc"
