#include "core/profile/profile_visibility_flow.h"

#include "core/api/api_failure_texts.h"
#include "core/auth/user_api.h"
#include "core/profile/profile_api.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"

namespace quorvinel {

ProfileVisibilityFlow::ProfileVisibilityFlow(Hooks hooks) : hooks_(std::move(hooks)) {}

Task<void> ProfileVisibilityFlow::chooseProfileVisibility(Ask ask) {
    UserSession& session = UserSession::instance();
    if (!session.isSignedIn() || !ask) co_return;
    const QString remembered = session.current()->profileVisibility;
    const std::optional<QString> chosen = co_await ask();
    if (chosen && *chosen != remembered) co_await setProfileVisibility(*chosen);
}

Task<void> ProfileVisibilityFlow::setProfileVisibility(QString value) {
    return queue_.run([hooks = hooks_, value] { return apply(hooks, value); });
}

Task<void> ProfileVisibilityFlow::apply(Hooks hooks, QString value) {
    const auto rootShown = [&hooks] { return hooks.rootShown && hooks.rootShown(); };
    const auto rebuild = [&hooks] {
        if (hooks.rebuild) hooks.rebuild();
    };
    const auto toast = [&hooks](const QString& text) {
        if (hooks.toast) hooks.toast(text, kToastDuration);
    };
    UserSession& session = UserSession::instance();
    if (!session.current()) co_return;
    const UserAccount before = *session.current();
    QString hash = before.userHash.value_or(QString()).trimmed();

    std::optional<UserAccount> reloaded;
    if (hash.isEmpty()) {
        try {
            reloaded = co_await UserApi::getUsersListById(before.id);
            hash = reloaded->userHash.value_or(QString()).trimmed();
        } catch (...) {
            // The server call finds the hash through the session instead.
            reloaded.reset();
        }
    }

    // At once, so the button shows the choice while the server works.
    const UserAccount& base = reloaded ? *reloaded : before;
    UserAccount::Changes optimistic;
    optimistic.userHash = hash.isEmpty() ? base.userHash.value_or(QString()) : hash;
    optimistic.profileVisibility = value;
    co_await session.save(base.copyWith(optimistic));
    if (rootShown()) rebuild();

    // A failed reload counts as a failed save, though the server may have
    // taken the value: the account goes back as it was.
    std::exception_ptr failure;
    try {
        co_await ProfileApi::setUserProfileVisibility(hash, before.id, value);
        const UserAccount fresh = co_await UserApi::getUsersListById(before.id);
        QString freshHash = fresh.userHash.value_or(QString()).trimmed();
        if (freshHash.isEmpty() && session.current())
            freshHash = session.current()->userHash.value_or(QString()).trimmed();
        if (freshHash.isEmpty()) freshHash = hash;
        UserAccount::Changes withHash;
        withHash.userHash = freshHash;
        co_await session.save(fresh.copyWith(withHash));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        co_await session.save(before);
        if (!rootShown()) co_return;
        rebuild();
        toast(translateText(apiErrorMessage(failure, kAction)));
        co_return;
    }
    if (!rootShown()) co_return;
    rebuild();
    toast(translateText(kUpdated));
}

}  // namespace quorvinel
