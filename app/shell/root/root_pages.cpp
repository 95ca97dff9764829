#include "shell/root/root_pages.h"

#include "core/log/app_log_service.h"
#include "shell/root/root_tab_screens.h"
#include "shell/rootview/root_view_rules.h"

#include <QJSEngine>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSet>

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

// A page name without a screen is a wiring fault: said once, not per push.
void reportUnregistered(const QString& pageName) {
    static QSet<QString> reported;
    if (reported.contains(pageName)) return;
    reported.insert(pageName);
    launch([pageName]() -> Task<void> {
        co_await AppLogService::instance().logError(QStringLiteral("No screen is registered for the page ") + pageName,
                                                    QString(), QStringLiteral("pushRootPage"));
    });
}

// What tells one push of a page from another: its name and its inputs.
QString pushKeyOf(const QString& pageName, const QVariantMap& properties) {
    return pageName + u' ' +
           QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(properties)).toJson(QJsonDocument::Compact));
}

// The navigator's top page is this push already.
bool showsAlready(QQuickItem* navigator, const QString& key) {
    if (!navigator) return false;
    QObject* top = navigator->property("currentItem").value<QObject*>();
    return top && !top->property("closing").toBool() && top->property("pushKey").toString() == key;
}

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
    const QString key = pushKeyOf(pageName, properties);
    if (showsAlready(navigator, key)) co_return QVariant();
    const QUrl screen = RootTabScreens::instance().sourceFor(pageName);
    if (screen.isEmpty()) reportUnregistered(pageName);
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
        {QStringLiteral("pushKey"), key},
    };
    co_return co_await pushQmlPage(navigator, kRootPageFrame, frame);
}

QVariantMap pmDialogPageProperties(const PmDialogPageArgs& args) {
    return {
        {QStringLiteral("peerId"), double(args.peerId)},
        {QStringLiteral("peerName"), args.peerName},
        {QStringLiteral("peerAvatarUrl"), args.peerAvatarUrl},
        {QStringLiteral("peerGroupId"), args.peerGroupId ? QVariant(double(*args.peerGroupId)) : QVariant()},
        {QStringLiteral("unreadCount"), args.unreadCount},
    };
}

QVariantMap groupChatPageProperties(qint64 chatId, const QString& title, const QString& avatar) {
    return {{QStringLiteral("chatId"), double(chatId)},
            {QStringLiteral("title"), title},
            {QStringLiteral("avatar"), avatar}};
}

QVariantMap publicProfilePageProperties(qint64 userId, bool fromConversations) {
    return {{QStringLiteral("userId"), double(userId)}, {QStringLiteral("fromConversations"), fromConversations}};
}

Task<void> pushPmDialogPage(PmDialogPageArgs args) {
    if (args.peerId < 1) co_return;
    const QString title = args.peerName;
    co_await pushRootPage(RootViewRules::instance().navigator(), QStringLiteral("pmDialogScreen"), title,
                          pmDialogPageProperties(args));
}

Task<void> pushGroupChatPage(qint64 chatId, QString title, QString avatar) {
    if (chatId < 1) co_return;
    co_await pushRootPage(RootViewRules::instance().navigator(), QStringLiteral("groupChatScreen"), title,
                          groupChatPageProperties(chatId, title, avatar));
}

Task<void> pushPublicProfilePage(qint64 userId, bool fromConversations) {
    if (userId < 1) co_return;
    co_await pushRootPage(RootViewRules::instance().navigator(), QStringLiteral("publicProfileScreen"), QString(),
                          publicProfilePageProperties(userId, fromConversations));
}

}  // namespace quorvinel

#include "root_pages.moc"
