#include "shell/notices/qml_notice_presenter.h"

#include "core/errors.h"
#include "core/net/site_url_normalisation.h"
#include "core/ui/app_toast.h"
#include "core/ui/scene_float.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>

namespace quorvinel {

void NoticeFocusReturn::opening(QQuickItem& view, QQuickItem* focused) {
    if (open++ == 0) before = focused;
    view.forceActiveFocus();
}

void NoticeFocusReturn::closing(bool restore) {
    if (open > 0 && --open > 0) return;
    if (!restore) {
        before = nullptr;
        return;
    }
    // Back to the item that had the keys, when it can still take them; else
    // to the host, never to a view that is going away.
    QQuickItem* target = before;
    if (!target || !target->window() || !target->isVisible() || !target->isEnabled()) target = host;
    before = nullptr;
    if (target) target->forceActiveFocus(Qt::PopupFocusReason);
}

NoticeDialogRelay::NoticeDialogRelay(QObject* view, std::shared_ptr<NoticeFocusReturn> focus)
    : QObject(view), focus_(std::move(focus)) {
    SceneFloatLayer::instance().changeCoverCount(1);
}

void NoticeDialogRelay::uncover() {
    if (!covering_) return;
    covering_ = false;
    SceneFloatLayer::instance().changeCoverCount(-1);
}

// The view went away without an answer.
NoticeDialogRelay::~NoticeDialogRelay() {
    uncover();
    finished.complete(false);
    answered.complete(QString());
    // Gone with its host (or unanswered): nothing to hand the keys to here.
    if (!dismissed_ && focus_) focus_->closing(false);
}

// Off the screen at once; deleted once the click that closed it is done.
void NoticeDialogRelay::dismiss() {
    QObject* view = parent();
    if (auto* item = qobject_cast<QQuickItem*>(view)) {
        item->setVisible(false);
        item->setParentItem(nullptr);
    }
    uncover();
    if (!dismissed_) {
        dismissed_ = true;
        if (focus_) focus_->closing();
    }
    if (view) view->deleteLater();
}

void NoticeDialogRelay::onFinished(bool confirmed) {
    finished.complete(confirmed);
    dismiss();
}

void NoticeDialogRelay::onAnswered(const QString& action) {
    answered.complete(action);
    dismiss();
}

QmlNoticePresenter::QmlNoticePresenter(QQuickItem* host)
    : host_(host), focus_(std::make_shared<NoticeFocusReturn>()) {
    focus_->host = host;
}

QQuickItem* QmlNoticePresenter::createView(const QString& url, const QVariantMap& properties) {
    if (!host_) throw StateException(QStringLiteral("The notice host is gone"));
    QQmlEngine* engine = qmlEngine(host_);
    if (!engine) throw StateException(QStringLiteral("The notice host has no QML engine"));
    // Read before the view exists: a view may take the focus as it is made.
    const QPointer<QQuickItem> focused = host_->window() ? host_->window()->activeFocusItem() : nullptr;
    QQmlComponent component(engine, QUrl(url));
    QVariantMap initial = properties;
    // The visual parent first, so the view's anchors find it.
    initial.insert(QStringLiteral("parent"), QVariant::fromValue<QObject*>(host_.data()));
    QObject* created = component.createWithInitialProperties(initial, qmlContext(host_));
    auto* item = qobject_cast<QQuickItem*>(created);
    if (!item) {
        delete created;
        throw StateException(QStringLiteral("Cannot make ") + url + QStringLiteral(": ") + component.errorString());
    }
    item->setParentItem(host_);
    item->setParent(host_);
    item->setZ(1000);
    focus_->opening(*item, focused);
    return item;
}

Task<bool> QmlNoticePresenter::showNoticeDialog(NoticeDialogContent content) {
    QQuickItem* view = createView(kNoticeDialogUrl, {
                                                        {QStringLiteral("kicker"), content.kicker},
                                                        {QStringLiteral("title"), content.title},
                                                        {QStringLiteral("body"), content.body},
                                                        {QStringLiteral("highlight"), content.highlight},
                                                        {QStringLiteral("bullets"), content.bullets},
                                                        {QStringLiteral("buttonLabel"), content.buttonLabel},
                                                        {QStringLiteral("footer"), content.footer},
                                                        {QStringLiteral("icon"), content.icon},
                                                        {QStringLiteral("pictureAsset"), content.pictureAsset},
                                                        {QStringLiteral("gradientStart"), content.gradientStart},
                                                        {QStringLiteral("gradientEnd"), content.gradientEnd},
                                                        {QStringLiteral("accent"), content.accent},
                                                    });
    auto* relay = new NoticeDialogRelay(view, focus_);
    QObject::connect(view, SIGNAL(finished(bool)), relay, SLOT(onFinished(bool)));
    QObject::connect(view, SIGNAL(dismissed()), relay, SLOT(onDismissed()));

    const Task<bool> closed = relay->finished.task();
    co_return co_await closed;
}

Task<std::optional<FriendRequestNoticeAction>> QmlNoticePresenter::showFriendRequestNoticeDialog(QString avatar,
                                                                                                 QString body,
                                                                                                 QString name,
                                                                                                 QString title) {
    // The avatar comes from the server: only a web address may reach the image.
    const QUrl avatarUrl(normalizeMediaUrl(avatar));
    const bool web = avatarUrl.isValid() && (avatarUrl.scheme() == u"https" || avatarUrl.scheme() == u"http");
    QQuickItem* view = createView(kFriendPromptUrl, {{QStringLiteral("avatar"), web ? avatarUrl.toString() : QString()},
                                                     {QStringLiteral("body"), body},
                                                     {QStringLiteral("name"), name},
                                                     {QStringLiteral("title"), title}});
    auto* relay = new NoticeDialogRelay(view, focus_);
    QObject::connect(view, SIGNAL(answered(QString)), relay, SLOT(onAnswered(QString)));

    const Task<QString> answer = relay->answered.task();
    const QString action = co_await answer;
    if (action == u"accept") co_return FriendRequestNoticeAction::Accept;
    if (action == u"reject") co_return FriendRequestNoticeAction::Reject;
    co_return std::nullopt;
}

Task<void> QmlNoticePresenter::openRoute(NoticeTargetRoute route) {
    const auto& open = NoticeScreenHooks::instance().openRoute;
    if (!open) throw StateException(QStringLiteral("No screen opens this material yet"));
    co_await open(route);
}

void QmlNoticePresenter::showTextToast(const QString& text) { quorvinel::showTextToast(host_, text); }

}  // namespace quorvinel

#include "moc_qml_notice_presenter.cpp"
