#include "core/posts/external_link_opener.h"

#include "core/composer/composer_context_menu.h"
#include "core/external_url_launcher.h"
#include "core/prefs/preferences_store.h"

#include <QJSEngine>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

namespace quorvinel {
namespace {

Q_LOGGING_CATEGORY(lcExternalLinks, "quorvinel.posts.links")

InAppWebPageOpener& inAppWebPageOpener() {
    static InAppWebPageOpener opener;
    return opener;
}

ExternalLinkWarningPrompt& warningPromptOverride() {
    static ExternalLinkWarningPrompt prompt;
    return prompt;
}

}  // namespace

ExternalLinkRoute externalLinkRoute(const QString& link) {
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    if (!url.isValid()) return ExternalLinkRoute::Refused;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https")
        return url.host().isEmpty() ? ExternalLinkRoute::Refused : ExternalLinkRoute::InAppPage;
    if (scheme == u"mailto" || scheme == u"tel")
        return url.path().trimmed().isEmpty() ? ExternalLinkRoute::Refused : ExternalLinkRoute::Desktop;
    return ExternalLinkRoute::Refused;
}

ExternalLinkWarningRequest::ExternalLinkWarningRequest(QString link, QObject* parent)
    : QObject(parent), link_(std::move(link)) {}

ExternalLinkWarningRequest::~ExternalLinkWarningRequest() {
    if (!completer_.isCompleted()) completer_.complete(ExternalLinkWarningChoice{});
}

void ExternalLinkWarningRequest::finish(bool open, bool dontShowAgain) {
    if (completer_.isCompleted()) return;
    completer_.complete(ExternalLinkWarningChoice{open, dontShowAgain});
    if (QObject* dialog = parent()) dialog->deleteLater();
}

QUrl externalLinkWarningDialogUrl() {
    return QUrl(QStringLiteral("qrc:/Quorvinel/Core/Posts/ExternalLinkWarningDialog.qml"));
}

Task<ExternalLinkWarningChoice> showExternalLinkWarning(QQuickItem* screen, QString link) {
    QQmlEngine* engine = screen ? qmlEngine(screen) : nullptr;
    if (!engine || !screen->window()) co_return ExternalLinkWarningChoice{};
    QQmlComponent component(engine, externalLinkWarningDialogUrl());
    if (!component.isReady()) {
        qCWarning(lcExternalLinks) << "link warning failed:" << component.errorString();
        co_return ExternalLinkWarningChoice{};
    }
    auto* request = new ExternalLinkWarningRequest(std::move(link));
    Task<ExternalLinkWarningChoice> result = request->result();
    QObject* dialog = component.createWithInitialProperties(
        {{QStringLiteral("request"), QVariant::fromValue(request)}}, qmlContext(screen));
    if (!dialog) {
        qCWarning(lcExternalLinks) << "link warning failed:" << component.errorString();
        delete request;
        co_return ExternalLinkWarningChoice{};
    }
    request->setParent(dialog);
    placePopupOnOverlay(dialog, screen);
    QMetaObject::invokeMethod(dialog, "open");
    co_return co_await result;
}

void setInAppWebPageOpener(InAppWebPageOpener opener) { inAppWebPageOpener() = std::move(opener); }

bool openInAppWebPage(QQuickItem* screen, const QUrl& url) {
    if (!inAppWebPageOpener()) return false;
    inAppWebPageOpener()(screen, url);
    return true;
}

void setExternalLinkWarningPromptForTesting(ExternalLinkWarningPrompt prompt) {
    warningPromptOverride() = std::move(prompt);
}

Task<void> openExternalLink(QPointer<QQuickItem> screen, QString link) {
    const ExternalLinkRoute route = externalLinkRoute(link);
    if (route == ExternalLinkRoute::Refused) {
        qCInfo(lcExternalLinks) << "link refused: its scheme does not open from the app";
        co_return;
    }
    const std::shared_ptr<PreferencesStore> prefs = co_await PreferencesStore::instance();
    const bool skipWarning = prefs->getBool(QString::fromLatin1(kSkipLinkWarningKey)).value_or(false);
    if (!screen) co_return;
    if (!skipWarning) {
        const ExternalLinkWarningPrompt& prompt = warningPromptOverride();
        Task<ExternalLinkWarningChoice> asking =
            prompt ? prompt(screen.data(), link) : showExternalLinkWarning(screen.data(), link);
        const ExternalLinkWarningChoice choice = co_await asking;
        if (!choice.open) co_return;
        if (choice.dontShowAgain) co_await prefs->setBool(QString::fromLatin1(kSkipLinkWarningKey), true);
    }
    if (!screen) co_return;
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    if (route == ExternalLinkRoute::InAppPage && inAppWebPageOpener()) {
        inAppWebPageOpener()(screen.data(), url);
        co_return;
    }
    if (!co_await openExternalUrl(url)) qCWarning(lcExternalLinks) << "the desktop did not open the link";
}

ExternalLinks* ExternalLinks::create(QQmlEngine*, QJSEngine*) {
    static ExternalLinks* links = new ExternalLinks;
    QJSEngine::setObjectOwnership(links, QJSEngine::CppOwnership);
    return links;
}

void ExternalLinks::open(QQuickItem* screen, const QString& link) {
    launch([target = QPointer<QQuickItem>(screen), link]() { return openExternalLink(target, link); });
}

}  // namespace quorvinel

#include "moc_external_link_opener.cpp"
