#include "messages/shared/chat_links.h"

#include "core/async/async.h"
#include "core/composer/composer_context_menu.h"
#include "core/external_url_launcher.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJSEngine>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

namespace quorvinel {
namespace {

Q_LOGGING_CATEGORY(lcChatLinks, "quorvinel.messages.links")

ChatLinkMenuPrompt& chatLinkMenuPromptOverride() {
    static ChatLinkMenuPrompt prompt;
    return prompt;
}

std::optional<QUrl> readUriWithScheme(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    if (url.isValid() && !url.scheme().isEmpty()) return url;
    return std::nullopt;
}

Task<std::optional<ChatUrlAction>> showChatLinkMenuSheet(QQuickItem* context, QString title, QString address,
                                                         bool share) {
    QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
    if (!engine || !context->window()) co_return std::nullopt;
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/Quorvinel/Messages/Shared/ChatLinkMenuSheet.qml")));
    auto* request = new ChatLinkMenuRequest(std::move(title), std::move(address), share);
    Task<std::optional<ChatUrlAction>> result = request->result();
    QObject* sheet = component.isReady() ? component.createWithInitialProperties(
                                               {{QStringLiteral("request"), QVariant::fromValue(request)}},
                                               qmlContext(context))
                                         : nullptr;
    if (!sheet) {
        qCWarning(lcChatLinks) << "link menu failed:" << component.errorString();
        delete request;
        co_return std::nullopt;
    }
    request->setParent(sheet);
    placePopupOnOverlay(sheet, context);
    QMetaObject::invokeMethod(sheet, "open");
    co_return co_await result;
}

}  // namespace

std::optional<QUrl> chatLinkUri(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    if (auto url = readUriWithScheme(trimmed)) return url;
    return readUriWithScheme(QStringLiteral("https://") + trimmed);
}

bool putTextOnClipboard(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return false;
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(trimmed);
    return true;
}

void copyTextWithToast(const QPointer<QQuickItem>& context, const QString& text, const std::optional<QString>& message) {
    if (!putTextOnClipboard(text)) return;
    if (context) showTextToast(context, message.value_or(QStringLiteral("Скопировано")));
}

bool sharePlainText(const QString& text, const std::optional<QString>& title) {
    Q_UNUSED(text);
    Q_UNUSED(title);
    return false;
}

void shareLinkOrCopy(const QPointer<QQuickItem>& context, const QString& text, const std::optional<QString>& title) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return;
    if (sharePlainText(trimmed, title) || !context) return;
    copyTextWithToast(context, trimmed, QStringLiteral("Ссылка скопирована, меню отправки недоступно"));
}

Task<bool> openLinkInBrowser(QPointer<QQuickItem> context, QUrl address) {
    // A message may carry any scheme; only web pages leave the app from here.
    const QString scheme = address.scheme().toLower();
    const bool web = (scheme == u"http" || scheme == u"https") && !address.host().isEmpty();
    const bool launched = web && co_await openExternalUrl(address);
    if (launched || !context) co_return launched;
    showTextToast(context, QStringLiteral("Не удалось открыть ссылку"));
    co_return false;
}

ChatLinkMenuRequest::ChatLinkMenuRequest(QString title, QString address, bool showShare, QObject* parent)
    : QObject(parent), title_(std::move(title)), address_(std::move(address)), showShare_(showShare) {}

ChatLinkMenuRequest::~ChatLinkMenuRequest() {
    if (!completer_.isCompleted()) completer_.complete(std::nullopt);
}

void ChatLinkMenuRequest::finish(int action) {
    if (completer_.isCompleted()) return;
    std::optional<ChatUrlAction> chosen;
    if (action == 0) chosen = ChatUrlAction::Copy;
    else if (action == 1 && showShare_) chosen = ChatUrlAction::Share;
    else if (action == 2) chosen = ChatUrlAction::OpenInBrowser;
    completer_.complete(chosen);
    if (QObject* sheet = parent()) sheet->deleteLater();
}

void setChatLinkMenuPromptForTesting(ChatLinkMenuPrompt prompt) { chatLinkMenuPromptOverride() = std::move(prompt); }

Task<void> showChatLinkMenu(QPointer<QQuickItem> context, QString text, std::optional<QString> title, bool showShare) {
    const std::optional<QUrl> address = chatLinkUri(text);
    if (!address) {
        if (context) showTextToast(context, QStringLiteral("Не удалось обработать ссылку"));
        co_return;
    }
    if (!context) co_return;
    const QString addressText = address->toString();
    const QString shownTitle = title.value_or(QString()).trimmed();
    const ChatLinkMenuPrompt& prompt = chatLinkMenuPromptOverride();
    Task<std::optional<ChatUrlAction>> asking = prompt ? prompt(context.data(), shownTitle, addressText, showShare)
                                                       : showChatLinkMenuSheet(context.data(), shownTitle, addressText,
                                                                               showShare);
    const std::optional<ChatUrlAction> choice = co_await asking;
    if (!context || !choice) co_return;
    switch (*choice) {
    case ChatUrlAction::OpenInBrowser:
        co_await openLinkInBrowser(context, *address);
        break;
    case ChatUrlAction::Share:
        shareLinkOrCopy(context, addressText, shownTitle.isEmpty() ? std::nullopt : std::optional<QString>(shownTitle));
        break;
    case ChatUrlAction::Copy:
        copyTextWithToast(context, addressText);
        break;
    }
}

ChatLinks* ChatLinks::create(QQmlEngine*, QJSEngine*) {
    static ChatLinks* links = new ChatLinks;
    QJSEngine::setObjectOwnership(links, QJSEngine::CppOwnership);
    return links;
}

void ChatLinks::openMenu(QQuickItem* context, const QString& link, const QString& title, bool showShare) {
    launch([target = QPointer<QQuickItem>(context), link, title, showShare]() {
        return showChatLinkMenu(target, link, title.isEmpty() ? std::nullopt : std::optional<QString>(title), showShare);
    });
}

void ChatLinks::copy(QQuickItem* context, const QString& text) { copyTextWithToast(QPointer<QQuickItem>(context), text); }

}  // namespace quorvinel

#include "moc_chat_links.cpp"
