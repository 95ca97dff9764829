// The own profile's header and account actions: the header sound, the
// backdrop's sound request, the login history and change, the avatar, the
// visibility, the decoration entry and the settings.

#include "profile/own/user_profile_screen_state.h"

#include "core/decorations/profile_decor_catalog.h"

#include "core/async/async.h"
#include "core/auth/auth_api.h"
#include "core/auth/login_format.h"
#include "core/backdrop/backdrop_sound_registry.h"
#include "core/decorations/decor_asset_resolvers.h"
#include "core/decorations/profile_decor_catalog.h"
#include "core/decorations/profile_media_paths.h"
#include "core/errors.h"
#include "core/net/site_url_normalisation.h"
#include "core/messages/chat_records.h"
#include "core/profile/avatar_file.h"
#include "core/profile/profile_api.h"
#include "core/profile/profile_visibility_flow.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "core/values/json_value_readers.h"
#include "profile/own/image_picker.h"
#include "profile/own/profile_popups.h"
#include "profile/views/profile_view_rules.h"

#include <QLoggingCategory>

namespace quorvinel {
namespace {

Q_LOGGING_CATEGORY(lcProfileAccount, "quorvinel.profile.account")

bool filled(const std::optional<QString>& text) { return text && !text->trimmed().isEmpty(); }

}  // namespace

UserAccount mergeLoginChangeAccount(const Json& user, const std::optional<UserAccount>& signedIn) {
    UserAccount account = UserAccount::fromJson(user);
    if (!signedIn || signedIn->id != account.id) return account;
    const auto fill = [](std::optional<QString>& field, const std::optional<QString>& mine) {
        if (!filled(field)) field = mine;
    };
    fill(account.avatarUrl, signedIn->avatarUrl);
    fill(account.about, signedIn->about);
    fill(account.signature, signedIn->signature);
    fill(account.city, signedIn->city);
    fill(account.profileHeaderKey, signedIn->profileHeaderKey);
    fill(account.profileFrameKey, signedIn->profileFrameKey);
    fill(account.profileAvatarKey, signedIn->profileAvatarKey);
    fill(account.profileBackgroundKey, signedIn->profileBackgroundKey);
    fill(account.rankFrameKey, signedIn->rankFrameKey);
    fill(account.profileRankMode, signedIn->profileRankMode);
    fill(account.email, signedIn->email);
    if (!account.rankFrameMonth) account.rankFrameMonth = signedIn->rankFrameMonth;
    if (!account.showEmail) account.showEmail = signedIn->showEmail;
    bool listsGiven = false;
    for (const char* key : {"show_lists", "profile_show_lists", "x_show_lists", "xShowLists", "xfields"})
        listsGiven = listsGiven || (user.is_object() && user.contains(key));
    if (!listsGiven) account.showLists = signedIn->showLists;
    if (!account.userHash) account.userHash = signedIn->userHash;
    return account;
}

QString UserProfileScreenState::headerMediaPath() const {
    const auto& current = UserSession::instance().current();
    if (!current || !current->profileHeaderKey) return {};
    const QString key = current->profileHeaderKey->trimmed();
    if (key.isEmpty() || key == u"none") return {};
    return resolveProfileHeaderPath(key).value_or(QString());
}

bool UserProfileScreenState::isHeaderVideo() const {
    const QString path = headerMediaPath();
    return !path.isEmpty() && isVideoUrl(path);
}

QString UserProfileScreenState::avatarAddress() const {
    const auto& current = UserSession::instance().current();
    if (!current || !current->avatarUrl) return {};
    const std::optional<QString> normalized = normalizeAvatarUrl(*current->avatarUrl);
    const std::optional<QString> busted = siteUrlWithAvatarCacheBust(normalized);
    return busted ? *busted : current->avatarUrl->trimmed();
}

QString UserProfileScreenState::avatarDecorationPath() const {
    const auto& current = UserSession::instance().current();
    if (!current) return {};
    const auto key = profileAvatarKeyOf(*current);
    return key ? profileAvatarAssetPath(*key).value_or(QString()) : QString();
}

QString UserProfileScreenState::framePath() const {
    const auto& current = UserSession::instance().current();
    if (!current) return {};
    const auto key = profileFrameKeyOf(*current);
    return key ? profileFrameAssetPath(*key).value_or(QString()) : QString();
}

Task<void> UserProfileScreenState::toggleHeaderSoundFlow() {
    const QPointer<UserProfileScreenState> self(this);
    UserSession& session = UserSession::instance();
    if (soundChanging_ || !session.current()) co_return;
    const qint64 userId = session.currentUserId();
    const bool muted = !session.current()->profileHeaderSoundMuted;
    soundChanging_ = true;
    emit changed();
    std::exception_ptr failure;
    try {
        if (session.currentUserId() == userId)
            co_await session.save(session.current()->copyWith({.profileHeaderSoundMuted = muted}));
        if (self && !self->stopped_) self->rebuild();
        co_await ProfileApi::setUserProfileHeaderSoundMuted(muted, userId);
        if (self && !self->stopped_) {
            self->actions_.showNotice(muted ? QStringLiteral("Звук шапки выключен")
                                            : QStringLiteral("Звук шапки включён на 50%"));
            co_await self->refresh(true);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Back on the account as it is now, so a change saved meanwhile stays.
        UserSession& now = UserSession::instance();
        if (now.currentUserId() == userId && now.current()->profileHeaderSoundMuted == muted) {
            try {
                co_await now.save(now.current()->copyWith({.profileHeaderSoundMuted = !muted}));
            } catch (...) {
                qCWarning(lcProfileAccount) << "header sound restore failed";
            }
        }
        if (self && !self->stopped_) {
            self->rebuild();
            self->actions_.showNotice(stripExceptionPrefix(failure));
        }
    }
    if (!self || self->stopped_) co_return;
    self->soundChanging_ = false;
    emit self->changed();
}

void UserProfileScreenState::requestBackdropSound(bool wanted) {
    backdropSoundWanted_ = wanted;
    if (backdropSoundPending_) return;
    backdropSoundPending_ = true;
    const QPointer<UserProfileScreenState> self(this);
    async::post([self] {
        if (!self) return;
        self->backdropSoundPending_ = false;
        if (self->stopped_) return;
        if (self->hooks_.requestBackdropSound) self->hooks_.requestBackdropSound(self->backdropSoundWanted_);
        else setBackdropSoundOwner(self, self->backdropSoundWanted_);
    });
}

Task<void> UserProfileScreenState::refreshAfterWrite() { co_await refresh(false, false); }

Task<void> UserProfileScreenState::showLoginHistoryFlow(QString name, qint64 userId) {
    const QPointer<UserProfileScreenState> self(this);
    const qint64 viewer = UserSession::instance().currentUserId();
    if (viewer <= 0 || userId < 1) co_return;
    std::exception_ptr failure;
    QList<LoginHistoryEntry> entries;
    try {
        const Json result = co_await ProfileApi::getUserLoginHistory(userId, viewer);
        entries = loginHistoryEntries(result);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || self->stopped_) co_return;
    if (failure) {
        self->actions_.showNotice(stripExceptionPrefix(failure));
        co_return;
    }
    if (entries.isEmpty()) {
        self->actions_.showNotice(QStringLiteral("История смены логина пока пуста"));
        co_return;
    }
    if (self->hooks_.showLoginHistorySheet) {
        self->hooks_.showLoginHistorySheet(self->view_, name, entries);
        co_return;
    }
    QVariantList rows;
    for (const LoginHistoryEntry& entry : entries) {
        rows << QVariantMap{{QStringLiteral("title"), translateText(entry.title(name))},
                            {QStringLiteral("date"), formatLoginChangeTime(Json(entry.changedAt))}};
    }
    co_await showProfilePopup(self->view_, loginHistorySheetUrl(),
                              {{QStringLiteral("shownName"), name}, {QStringLiteral("rows"), rows}}, QString());
}

Task<void> UserProfileScreenState::changeLoginFlow() {
    const QPointer<UserProfileScreenState> self(this);
    const auto& current = UserSession::instance().current();
    if (!current || current->id <= 0) co_return;
    const UserAccount account = *current;
    const bool administrator = account.groupId.value_or(0) == 1;
    std::optional<QString> typed;
    if (hooks_.askNewLogin) {
        typed = co_await hooks_.askNewLogin(view_, account.name, administrator);
    } else {
        const auto answer = co_await showProfilePopup(
            view_, loginChangeDialogUrl(),
            {{QStringLiteral("initialText"), account.name}, {QStringLiteral("administrator"), administrator}},
            QStringLiteral("typedLogin"));
        if (answer && answer->isValid() && !answer->isNull()) typed = answer->toString().trimmed();
    }
    if (!self || self->stopped_ || !typed) co_return;
    const QString login = typed->trimmed();
    if (const auto error = loginFormatError(login)) {
        self->actions_.showNotice(*error);
        co_return;
    }
    co_await runProfileBusyAction(&self->actions_, [self, account, login]() -> Task<void> {
        if (self) co_await self->submitLoginChange(account, login);
    });
}

Task<void> UserProfileScreenState::submitLoginChange(UserAccount account, QString login) {
    const QPointer<UserProfileScreenState> self(this);
    const Json availability = co_await AuthApi::checkLoginAvailability(login, account.id);
    const Json& available = jsonValueAt(availability, "available");
    if (!(available.is_boolean() && available.get<bool>())) {
        const QString message = readJsonString(jsonValueAt(availability, "message"));
        throw MessageException(message.isEmpty() ? QStringLiteral("Этот логин уже занят") : message);
    }
    const Json result = co_await ProfileApi::changeUserLogin(login, account.id);
    const Json& user = jsonValueAt(result, "user");
    if (user.is_object()) {
        UserSession& session = UserSession::instance();
        co_await session.save(mergeLoginChangeAccount(user, session.current()));
    }
    if (!self || self->stopped_) co_return;
    // The login is changed: a failed reload only leaves the old sections.
    co_await self->refreshAfterWrite();
    if (!self || self->stopped_) co_return;
    const QString message = readJsonString(jsonValueAt(result, "message"));
    self->actions_.showNotice(message.isEmpty() ? QStringLiteral("Логин изменён") : message);
}

Task<void> UserProfileScreenState::changeAvatarFlow() {
    const QPointer<UserProfileScreenState> self(this);
    if (busy() || !UserSession::instance().isSignedIn()) co_return;
    std::optional<QString> path;
    if (hooks_.pickImage) path = co_await hooks_.pickImage(view_);
    else path = co_await pickImageWithFileDialog(view_);
    if (!self || self->stopped_ || !path) co_return;
    const QString file = *path;
    co_await runProfileBusyAction(&self->actions_, [self, file]() -> Task<void> {
        const AvatarUpload upload = co_await prepareAvatarUpload(file);
        UserSession& session = UserSession::instance();
        const qint64 userId = session.currentUserId();
        if (userId <= 0) co_return;
        const QString hash = co_await session.requireUserHash(userId);
        co_await ProfileApi::setUserAvatar(upload.fileName, upload.base64, hash, userId);
        co_await bumpAvatarCacheBust();
        if (!self || self->stopped_) co_return;
        self->rebuild();  // every avatar address changed
        co_await self->refreshAfterWrite();
        if (self && !self->stopped_) self->actions_.showNotice(QStringLiteral("Аватар сохранён"));
    });
}

Task<void> UserProfileScreenState::chooseProfileVisibilityFlow() {
    const QPointer<UserProfileScreenState> self(this);
    if (!UserSession::instance().isSignedIn()) co_return;
    if (!visibilityFlow_) {
        ProfileVisibilityFlow::Hooks flowHooks;
        flowHooks.rootShown = [self] { return self && !self->stopped_; };
        flowHooks.rebuild = [self] {
            if (self) self->rebuild();
        };
        flowHooks.toast = [self](const QString& text, std::chrono::milliseconds) {
            if (self) self->actions_.showNotice(text);
        };
        visibilityFlow_ = std::make_unique<ProfileVisibilityFlow>(std::move(flowHooks));
    }
    const auto ask = hooks_.askProfileVisibility;
    co_await visibilityFlow_->chooseProfileVisibility([self, ask]() -> Task<std::optional<QString>> {
        if (!self) co_return std::nullopt;
        const auto& current = UserSession::instance().current();
        const QString value = current ? current->profileVisibility : QStringLiteral("public");
        if (ask) co_return co_await ask(self->view_, value);
        const auto answer = co_await showProfilePopup(self->view_, profileVisibilitySheetUrl(),
                                                      {{QStringLiteral("current"), value}}, QStringLiteral("chosen"));
        if (!answer || answer->toString().isEmpty()) co_return std::nullopt;
        co_return answer->toString();
    });
}

Task<void> UserProfileScreenState::openProfileSettingsFlow() {
    const QPointer<UserProfileScreenState> self(this);
    if (!UserSession::instance().isSignedIn() || !hooks_.openProfileSettings) co_return;
    const auto open = hooks_.openProfileSettings;
    co_await open(view_);
    if (self && !self->stopped_) co_await self->refresh(false);
}

bool UserProfileScreenState::isDecorEntryOffered() const { return UserSession::instance().isSignedIn(); }

Task<void> UserProfileScreenState::openDecorPickerFlow() {
    const QPointer<UserProfileScreenState> self(this);
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId <= 0 || !hooks_.openDecorPicker) co_return;
    const auto picker = hooks_.openDecorPicker;
    const auto catalog = hooks_.refreshDecorCatalog;
    // The entry and the hero show the refreshed catalogue before the sheet opens.
    Task<void> refreshing = catalog ? catalog() : ProfileDecorCatalog::refresh(false);
    co_await refreshing;
    if (!self || self->stopped_) co_return;
    self->rebuild();
    const std::optional<ProfileDecorSelection> selection = co_await picker(self->view_);
    if (!self || self->stopped_ || !selection) co_return;
    const ProfileDecorSelection chosen = *selection;
    co_await runProfileBusyAction(&self->actions_, [self, chosen, userId]() -> Task<void> {
        if (self) co_await self->applyDecorSelection(chosen, userId);
    });
}

Task<void> UserProfileScreenState::applyDecorSelection(ProfileDecorSelection selection, qint64 userId) {
    const QPointer<UserProfileScreenState> self(this);
    const QString value = selection.remove || !selection.key ? QStringLiteral("none") : *selection.key;
    if (selection.kind == u"header") co_await ProfileApi::setUserProfileHeaderKey(value, userId);
    else if (selection.kind == u"frame") co_await ProfileApi::setUserProfileFrameKey(value, userId);
    else if (selection.kind == u"avatar") co_await ProfileApi::setUserProfileAvatarKey(value, userId);
    else if (selection.kind == u"background") co_await ProfileApi::setUserProfileBgKey(value, userId);
    else co_return;
    if (!self || self->stopped_) co_return;
    co_await self->refresh(false);
    if (self && !self->stopped_)
        self->actions_.showNotice(selection.remove ? QStringLiteral("Оформление убрано") : QStringLiteral("Сохранено"));
}

}  // namespace quorvinel
