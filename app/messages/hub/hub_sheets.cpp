// The sheets the hub awaits, shown over its window: the actions sheet, the
// confirmation, the evening chat's rules and the invitation into a chat.

#include "core/ui/app_toast.h"
#include "core/ui/awaited_dialog.h"
#include "core/errors.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "messages/hub/messages_hub_hooks.h"
#include "messages/starts/evening_chat_rules_view_state.h"
#include "messages/starts/invite_to_group_chat_page_state.h"

#include <QPointer>

namespace quorvinel {
namespace {

void sheetToast(QPointer<QQuickItem> view, const QString& text) {
    const MessagesHubPages& pages = messagesHubPages();
    if (pages.showToast) pages.showToast(view, text);
    else if (view) showAppToast(view, AppToastData{.message = text});
}

Task<std::optional<QString>> showActionsSheet(QQuickItem* view, HubActionsSheet sheet) {
    const QVariant answer = co_await runAwaitedDialog(
        view, QUrl(QStringLiteral("qrc:/Quorvinel/Messages/Hub/DialogActionsSheet.qml")),
        {{QStringLiteral("sheetData"), sheet.toVariant()}});
    if (answer.typeId() != QMetaType::QString) co_return std::nullopt;
    co_return answer.toString();
}

Task<bool> showConfirm(QQuickItem* view, QString confirmLabel, QString body, QString title) {
    const QVariant answer = co_await runAwaitedDialog(
        view, QUrl(QStringLiteral("qrc:/Quorvinel/Messages/Hub/HubConfirmDialog.qml")),
        {{QStringLiteral("title"), title}, {QStringLiteral("body"), body}, {QStringLiteral("confirmLabel"), confirmLabel}});
    co_return answer.typeId() == QMetaType::Bool && answer.toBool();
}

Task<void> showEveningSheet(QQuickItem* view, GroupChat chat) {
    QPointer<QQuickItem> held(view);
    // The state outlives the sheet by its own deleteLater below.
    auto* state = new EveningChatRulesViewState(
        chat,
        [](qint64 chatId, bool muted) -> Task<void> {
            const qint64 userId = UserSession::instance().currentUserId();
            if (userId > 0) co_await MessagesHubApi::current().setGroupChatPushMute(chatId, muted, userId);
        },
        [held](QString text) { sheetToast(held, text); });
    state->setSignedInCheck([] { return UserSession::instance().currentUserId() > 0; });
    co_await runAwaitedDialog(view, QUrl(QStringLiteral("qrc:/Quorvinel/Messages/Starts/EveningChatRulesSheet.qml")),
                              {{QStringLiteral("state"), QVariant::fromValue<QObject*>(state)}});
    state->deleteLater();
}

Task<bool> showInviteSheet(QQuickItem* view, UserProfile user) {
    // Only a signed-in viewer invites, and never themself.
    const qint64 viewer = UserSession::instance().currentUserId();
    if (viewer <= 0 || user.id <= 0 || user.id == viewer) co_return false;
    QPointer<QQuickItem> held(view);
    const qint64 invited = user.id;
    auto* state = new InviteToGroupChatPageState([]() -> Task<QList<GroupChat>> {
        const qint64 userId = UserSession::instance().currentUserId();
        if (userId <= 0) throw MessageException(translateText(QStringLiteral("Требуется авторизация")));
        co_return offeredInviteChats(co_await MessagesHubApi::current().getGroupChats(100, 0, userId, QString()));
    });
    state->setUser(user.name, siteUrlWithAvatarCacheBust(user.avatarUrl).value_or(user.avatarUrl.value_or(QString())));
    state->setUserDecorations(user);
    state->setInviter([invited](qint64 chatId) -> Task<GroupChatAddVerdict> {
        const qint64 userId = UserSession::instance().currentUserId();
        if (userId <= 0) throw MessageException(translateText(QStringLiteral("Требуется авторизация")));
        co_return co_await MessagesHubApi::current().addGroupChatMembers(chatId, {invited}, userId);
    });
    state->setSignedIn([] { return UserSession::instance().currentUserId() > 0; });
    state->setToast([held](QString text) { sheetToast(held, text); });
    const QVariant answer = co_await runAwaitedDialog(
        view, QUrl(QStringLiteral("qrc:/Quorvinel/Messages/Starts/InviteToGroupChatSheet.qml")),
        {{QStringLiteral("state"), QVariant::fromValue<QObject*>(state)}});
    state->deleteLater();
    co_return answer.typeId() == QMetaType::Bool && answer.toBool();
}

Task<void> showSettingsSheet(QQuickItem* view, QObject* hub) {
    co_await runAwaitedDialog(view, QUrl(QStringLiteral("qrc:/Quorvinel/Messages/Hub/MessagesSettingsSheet.qml")),
                              {{QStringLiteral("hub"), QVariant::fromValue(hub)}});
}

MessagesHubSheets defaultSheets() {
    return MessagesHubSheets{showActionsSheet, showConfirm, showEveningSheet, showInviteSheet, showSettingsSheet};
}

}  // namespace

QVariantMap HubActionsSheet::toVariant() const {
    QVariantList list;
    for (const HubSheetEntry& entry : entries) {
        list << QVariantMap{{QStringLiteral("id"), entry.id},
                            {QStringLiteral("icon"), entry.icon},
                            {QStringLiteral("title"), entry.title},
                            {QStringLiteral("subtitle"), entry.subtitle}};
    }
    return {{QStringLiteral("objectName"), objectName}, {QStringLiteral("avatarUrl"), avatarUrl},
            {QStringLiteral("avatar"), avatar},         {QStringLiteral("letterName"), letterName},
            {QStringLiteral("title"), title},
            {QStringLiteral("subtitle"), subtitle},     {QStringLiteral("entries"), list}};
}

MessagesHubSheets& messagesHubSheets() {
    static MessagesHubSheets sheets = defaultSheets();
    return sheets;
}

void resetMessagesHubSheetsForTesting() { messagesHubSheets() = defaultSheets(); }

}  // namespace quorvinel
