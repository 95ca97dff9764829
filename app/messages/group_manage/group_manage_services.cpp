#include "messages/group_manage/group_manage_services.h"

#include "core/async/async.h"
#include "core/async/clock.h"
#include "core/decorations/profile_decor_catalog.h"
#include "core/profile/avatar_file.h"
#include "core/ui/app_toast.h"
#include "core/ui/awaited_dialog.h"
#include "messages/group_manage/group_chat_member_labels.h"
#include "messages/hub/messages_hub_hooks.h"
#include "messages/pm/pm_dialog_screen_state.h"
#include "shell/root/root_pages.h"

namespace quorvinel {
namespace {

QUrl manageFile(const char* name) {
    return QUrl(QStringLiteral("qrc:/Quorvinel/Messages/GroupManage/") + QLatin1String(name));
}

}  // namespace

GroupManageServices GroupManageServices::server() {
    GroupManageServices s;
    s.getGroupChatInfo = [](qint64 chatId, qint64 userId) { return MessagesApi::getGroupChatInfo(chatId, userId); };
    s.getGroupChatMembers = [](qint64 chatId, int start, int limit, QString query, qint64 userId) {
        return MessagesApi::getGroupChatMembers(chatId, start, limit, std::move(query), userId);
    };
    s.getGroupChatAudit = [](qint64 chatId, qint64 userId) { return MessagesApi::getGroupChatAudit(chatId, userId); };
    s.getGroupChatBlockedMembers = [](qint64 chatId, qint64 userId) {
        return MessagesApi::getGroupChatBlockedMembers(chatId, userId);
    };
    s.removeGroupChatMemberBlock = [](qint64 chatId, qint64 target, qint64 userId) {
        return MessagesApi::removeGroupChatMemberBlock(chatId, target, userId);
    };
    s.setGroupChatPushMute = [](qint64 chatId, bool muted, qint64 userId) {
        return MessagesApi::setGroupChatPushMute(chatId, muted, userId);
    };
    s.setGroupChatMessageRetention = [](qint64 chatId, int months, qint64 userId) {
        return MessagesApi::setGroupChatMessageRetention(chatId, months, userId);
    };
    s.leaveGroupChat = [](qint64 chatId, qint64 userId) { return MessagesApi::leaveGroupChat(chatId, userId); };
    s.deleteGroupChat = [](qint64 chatId, qint64 userId) { return MessagesApi::deleteGroupChat(chatId, userId); };
    s.setGroupChatClosed = [](qint64 chatId, bool closed, qint64 userId) {
        return MessagesApi::setGroupChatClosed(chatId, closed, userId);
    };
    s.setGroupChatAvatar = [](qint64 chatId, QString base64, QString fileName, qint64 userId) {
        return MessagesApi::setGroupChatAvatar(chatId, std::move(base64), std::move(fileName), userId);
    };
    s.setGroupChatTitle = [](qint64 chatId, QString title, qint64 userId) {
        return MessagesApi::setGroupChatTitle(chatId, std::move(title), userId);
    };
    s.addGroupChatMembers = [](qint64 chatId, QList<qint64> ids, qint64 userId) -> Task<GroupChatAddVerdict> {
        const Json result = co_await MessagesApi::addGroupChatMembers(chatId, std::move(ids), userId);
        co_return GroupChatAddVerdict::fromJson(result);
    };
    s.setGroupChatModerator = [](qint64 chatId, qint64 target, bool on, qint64 userId) {
        return MessagesApi::setGroupChatModerator(chatId, target, on, userId);
    };
    s.removeGroupChatMember = [](qint64 chatId, qint64 target, qint64 userId) {
        return MessagesApi::removeGroupChatMember(chatId, target, userId);
    };
    s.setGroupChatMemberBlock = [](qint64 chatId, qint64 target, bool permanent, bool deleteMessages, qint64 seconds,
                                   qint64 userId) {
        return MessagesApi::setGroupChatMemberBlock(chatId, target, permanent, deleteMessages, seconds, userId);
    };
    s.setGroupChatMemberTitle = [](qint64 chatId, qint64 target, QString title, qint64 userId) {
        return MessagesApi::setGroupChatMemberTitle(chatId, target, std::move(title), userId);
    };
    s.reportGroupChat = [](qint64 chatId, QString reason, QString message, qint64 userId) {
        return MessagesApi::reportGroupChat(chatId, std::move(reason), std::move(message), userId);
    };
    s.createGroupChat = [](QString title, QString base64, QString fileName, qint64 userId) {
        return MessagesApi::createGroupChat(std::move(title), std::move(base64), std::move(fileName), userId);
    };
    s.bumpAvatarCacheBust = [] { return quorvinel::bumpAvatarCacheBust(); };
    s.refreshDecorCatalog = [] { return ProfileDecorCatalog::refresh(false); };
    s.now = [] { return clock::localNow(); };

    s.pickImage = []() -> Task<std::optional<PickedImageFile>> {
        const std::optional<QList<PickedFile>> files = co_await pickFilesWithDesktopDialog(
            {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("webp")}, false);
        if (!files || files->isEmpty()) co_return std::nullopt;
        const PickedFile& f = files->first();
        co_return PickedImageFile{f.name, f.path, f.bytes};
    };
    s.pickUser = [](QQuickItem* view, QString label) { return openUserSearchPage(view, std::move(label), std::nullopt); };
    s.confirm = [](QQuickItem* view, QString title, QString text, QString no, QString yes) -> Task<bool> {
        const QVariant answer = co_await runAwaitedDialog(
            view, QUrl(QStringLiteral("qrc:/Quorvinel/Core/Ui/AppConfirmDialog.qml")),
            {{QStringLiteral("title"), title}, {QStringLiteral("text"), text}, {QStringLiteral("noText"), no},
             {QStringLiteral("yesText"), yes}});
        co_return answer.toBool();
    };
    s.pickRetention = [](QQuickItem* view, int current) -> Task<std::optional<int>> {
        const QVariant answer = co_await runAwaitedDialog(view, manageFile("GroupChatRetentionDialog.qml"),
                                                          {{QStringLiteral("currentMonths"), current}});
        bool ok = false;
        const int months = answer.toInt(&ok);
        if (!answer.isValid() || answer.isNull() || !ok || months < 0) co_return std::nullopt;
        co_return months;
    };
    s.askChatName = [](QQuickItem* view, QString current) -> Task<std::optional<QString>> {
        const QVariant answer = co_await runAwaitedDialog(view, manageFile("GroupChatRenameDialog.qml"),
                                                          {{QStringLiteral("initialText"), current}});
        if (answer.typeId() != QMetaType::QString) co_return std::nullopt;
        co_return answer.toString();
    };
    s.pickMemberBlock = [](QQuickItem* view, QString name) -> Task<std::optional<QVariantMap>> {
        const QVariant answer =
            co_await runAwaitedDialog(view, manageFile("GroupChatMemberBlockSheet.qml"), {{QStringLiteral("userName"), name}});
        const QVariantMap map = answer.toMap();
        if (map.isEmpty()) co_return std::nullopt;
        co_return map;
    };
    s.askMemberTitle = [](QQuickItem* view, QString name, QString current) -> Task<std::optional<QString>> {
        const QVariant answer = co_await runAwaitedDialog(
            view, manageFile("GroupChatMemberTitleDialog.qml"),
            {{QStringLiteral("userName"), name}, {QStringLiteral("initialText"), current}});
        if (answer.typeId() != QMetaType::QString) co_return std::nullopt;
        co_return answer.toString();
    };
    s.askChatReport = [](QQuickItem* view, QString chatTitle) -> Task<std::optional<QVariantMap>> {
        const QVariant answer = co_await runAwaitedDialog(view, manageFile("GroupChatReportDialog.qml"),
                                                          {{QStringLiteral("chatTitle"), chatTitle},
                                                           {QStringLiteral("reasons"), groupChatReportReasons()}});
        const QVariantMap map = answer.toMap();
        if (map.isEmpty()) co_return std::nullopt;
        co_return map;
    };
    s.showRolesSheet = [](QQuickItem* view, QVariantList entries) -> Task<std::optional<QVariantMap>> {
        const QVariant answer = co_await runAwaitedDialog(view, manageFile("GroupChatRolesSheet.qml"),
                                                          {{QStringLiteral("entries"), entries}});
        const QVariantMap map = answer.toMap();
        if (map.isEmpty()) co_return std::nullopt;
        co_return map;
    };
    s.openBlockedMembers = [](QQuickItem* view, qint64 chatId, QString title) -> Task<bool> {
        const QVariant result = co_await pushPageAndAwait(
            view, manageFile("GroupChatBlockedMembersScreen.qml"),
            {{QStringLiteral("chatId"), double(chatId)}, {QStringLiteral("chatTitle"), title}});
        co_return result.toBool();
    };
    s.openActionHistory = [](QQuickItem* view, qint64 chatId, QString title) -> Task<void> {
        co_await pushPageAndAwait(view, manageFile("GroupChatAuditScreen.qml"),
                                  {{QStringLiteral("chatId"), double(chatId)}, {QStringLiteral("chatTitle"), title}});
    };
    s.openPublicProfile = [](QQuickItem*, qint64 userId) {
        launch([userId] { return pushPublicProfilePage(userId, false); });
    };
    s.showToast = [](QQuickItem* view, QString text) {
        if (!view) return;
        AppToastData toast;
        toast.message = text;
        showAppToast(view, toast);
    };
    return s;
}

GroupManageServices& GroupManageServices::current() {
    static GroupManageServices services = server();
    return services;
}

void GroupManageServices::resetForTesting() { current() = server(); }

}  // namespace quorvinel
