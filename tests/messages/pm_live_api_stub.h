#pragma once

// Server calls of a live conversation that answer at once with nothing, so
// a screen under test makes no request it did not ask for.

#include "messages/pm/pm_dialog_screen_state.h"

namespace quorvinel::test {

inline PmDialogLiveApi quietPmLiveApi() {
    PmDialogLiveApi api;
    api.getThreadAfter = [](qint64, QList<qint64>, bool, qint64, qint64) -> Task<PmThreadPage> { co_return PmThreadPage(); };
    api.setTyping = [](qint64, bool, qint64) -> Task<void> { co_return; };
    api.sendPm = [](PmSend, qint64) -> Task<Json> { co_return Json::object(); };
    api.editMessage = [](qint64, QString, qint64) -> Task<void> { co_return; };
    api.sendRecommendation = [](qint64, QList<qint64>, QString, qint64) -> Task<Json> { co_return Json::object(); };
    api.fetchLatest = [](qint64, qint64) -> Task<QList<PmMessage>> { co_return QList<PmMessage>(); };
    api.getBlockState = [](qint64, qint64) -> Task<PmBlockState> { co_return PmBlockState(); };
    api.getFriendState = [](qint64, qint64) -> Task<FriendshipState> { co_return FriendshipState(); };
    api.fetchProfile = [](qint64) -> Task<UserProfile> { throw MessageException(QStringLiteral("Пользователь не найден")); };
    api.getGroupChats = [](qint64) -> Task<QList<GroupChat>> { co_return QList<GroupChat>(); };
    api.refreshDecorations = []() -> Task<void> { co_return; };
    api.refreshDialogs = []() -> Task<void> { co_return; };
    api.reportUser = [](QString, qint64, QString, qint64) -> Task<void> { co_return; };
    api.getThreadAround = [](qint64, qint64, qint64) -> Task<QList<PmMessage>> { co_return QList<PmMessage>(); };
    api.getFriendsList = [](int, qint64, int) -> Task<PagedResult<FriendEntry>> { co_return PagedResult<FriendEntry>(); };
    api.getGroupChatInfo = [](qint64, qint64) -> Task<GroupChat> { throw MessageException(QStringLiteral("Нет доступа")); };
    api.joinGroupChat = [](qint64, qint64) -> Task<GroupChat> { throw MessageException(QStringLiteral("Нет доступа")); };
    return api;
}

}  // namespace quorvinel::test
