#include "profile/settings/profile_settings_screen_state.h"

#include "core/async/async.h"
#include "core/async/clock.h"
#include "core/auth/user_api.h"
#include "core/profile/profile_api.h"
#include "core/profile/profile_settings_api.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "profile/own/user_profile_screen_state.h"

namespace quorvinel {
namespace {

Task<void> sendDecorKey(QString kind, QString key, qint64 userId) {
    if (kind == u"header") return ProfileApi::setUserProfileHeaderKey(key, userId);
    if (kind == u"frame") return ProfileApi::setUserProfileFrameKey(key, userId);
    if (kind == u"avatar") return ProfileApi::setUserProfileAvatarKey(key, userId);
    return ProfileApi::setUserProfileBgKey(key, userId);
}

}  // namespace

ProfileSettingsHooks& profileSettingsHooks() {
    static ProfileSettingsHooks hooks;
    return hooks;
}

std::optional<QString> profilePasswordProblem(const QString& oldPassword, const QString& newPassword,
                                              const QString& repeatPassword) {
    if (oldPassword.trimmed().isEmpty()) return QStringLiteral("Введите старый пароль");
    if (newPassword.trimmed().size() < 6) return QStringLiteral("Новый пароль должен быть минимум 6 символов");
    // Compared as typed: that is what is stored and what sign-in sends.
    if (newPassword != repeatPassword) return QStringLiteral("Новые пароли не совпадают");
    if (newPassword.trimmed() == oldPassword.trimmed()) return QStringLiteral("Новый пароль должен отличаться от старого");
    return std::nullopt;
}

ProfileSettingsScreenState::ProfileSettingsScreenState(QObject* parent)
    : QObject(parent), hooks_(profileSettingsHooks()), openedWith_(UserSession::instance().current()) {}

ProfileSettingsScreenState::~ProfileSettingsScreenState() { mounted_ = false; }

void ProfileSettingsScreenState::start() {
    if (started_) return;
    started_ = true;
    if (!hooks_.changePassword) hooks_.changePassword = ProfileApi::changeUserPassword;
    if (!hooks_.setShowEmail) hooks_.setShowEmail = ProfileApi::setUserShowEmail;
    if (!hooks_.setRankPeriod) hooks_.setRankPeriod = ProfileApi::setUserProfileRankPeriod;
    if (!hooks_.setDecorKey) hooks_.setDecorKey = sendDecorKey;
    if (!hooks_.fetchAccount) hooks_.fetchAccount = [](qint64 id) { return UserApi::getUsersListById(id); };
    if (!hooks_.saveAccount) {
        hooks_.saveAccount = [](UserAccount a) { return UserSession::instance().save(std::move(a)); };
    }
    const std::optional<UserAccount> current = account();
    showEmailOverride_ = current ? current->showEmail.value_or(false) : false;
    rankDisplay_ = normalizeRankDisplay(current ? current->profileRankMode.value_or(QString()) : QString());
    emit changed();
    async::post([self = QPointer(this)] {
        if (!self) return;
        launch([self]() -> Task<void> {
            if (!self) co_return;
            try {
                co_await self->reloadAccount();
            } catch (...) {
                // The page shows what it was opened with.
            }
        });
    });
}

std::optional<UserAccount> ProfileSettingsScreenState::account() const {
    const auto& current = UserSession::instance().current();
    if (current) return current;
    return openedWith_;
}

void ProfileSettingsScreenState::apply(const UserAccount& account) {
    showEmailOverride_ = account.showEmail.value_or(false);
    rankDisplay_ = normalizeRankDisplay(account.profileRankMode.value_or(QString()));
    emit changed();
}

Task<void> ProfileSettingsScreenState::reloadAccount() {
    const QPointer<ProfileSettingsScreenState> self(this);
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId <= 0) co_return;
    const auto fetch = hooks_.fetchAccount;
    const auto save = hooks_.saveAccount;
    const int generation = changeGeneration_;
    UserAccount fresh = co_await fetch(userId);
    // Read before a later change: the change's own reload brings the news.
    if (!self || self->changeGeneration_ != generation) co_return;
    co_await save(fresh);
    if (!self || !self->mounted_ || self->changeGeneration_ != generation) co_return;
    self->apply(fresh);
}

Task<void> ProfileSettingsScreenState::runBusy(std::function<Task<void>()> action) {
    const QPointer<ProfileSettingsScreenState> self(this);
    if (busy_) co_return;
    busy_ = true;
    emit changed();
    std::exception_ptr failure;
    try {
        co_await action();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && self) self->toast(profileFailureText(failure));
    if (self && self->mounted_) {
        self->busy_ = false;
        emit self->changed();
    } else if (self) {
        self->busy_ = false;
    }
    if (failure) std::rethrow_exception(failure);
}

void ProfileSettingsScreenState::showStatus(const QString& text) {
    if (!mounted_) return;
    statusMessage_ = text;
    emit changed();
    clock::singleShot(kStatusLife, this, [self = QPointer(this), text] {
        if (!self || !self->mounted_ || self->statusMessage_ != text) return;
        self->statusMessage_.reset();
        emit self->changed();
    });
}

void ProfileSettingsScreenState::toast(const QString& text) {
    if (hooks_.showToast) hooks_.showToast(text);
    else showTextToast(view_, text);
}

void ProfileSettingsScreenState::launchAction(std::function<Task<void>()> flow) {
    launch([flow = std::move(flow)]() -> Task<void> {
        try {
            co_await flow();
        } catch (...) {
            // runBusy showed it.
        }
    });
}

Task<void> ProfileSettingsScreenState::resetDecorationsFlow() {
    const QPointer<ProfileSettingsScreenState> self(this);
    const std::optional<UserAccount> current = account();
    if (!current) co_return;
    const qint64 userId = current->id;
    if (!busy_) ++changeGeneration_;
    co_await runBusy([self, userId]() -> Task<void> {
        if (!self) co_return;
        const auto send = self->hooks_.setDecorKey;
        for (const char* kind : {"header", "frame", "avatar", "background"}) {
            co_await send(QString::fromLatin1(kind), QStringLiteral("none"), userId);
            if (!self) co_return;
        }
        co_await self->reloadAccount();
        if (self) self->showStatus(translateText(QStringLiteral("Оформление снято")));
    });
}

Task<void> ProfileSettingsScreenState::changePasswordFlow() {
    const QPointer<ProfileSettingsScreenState> self(this);
    const QString oldText = oldPassword_, newText = newPassword_, repeatText = repeatPassword_;
    if (const std::optional<QString> problem = profilePasswordProblem(oldText, newText, repeatText)) {
        toast(*problem);
        co_return;
    }
    const std::optional<UserAccount> current = account();
    if (!current) co_return;
    const qint64 userId = current->id;
    co_await runBusy([self, oldText, newText, userId]() -> Task<void> {
        if (!self) co_return;
        // Sent as typed: sign-in sends the password as typed too.
        co_await self->hooks_.changePassword(oldText, newText, userId);
        if (!self) co_return;
        self->oldPassword_.clear();
        self->newPassword_.clear();
        self->repeatPassword_.clear();
        emit self->passwordsChanged();
        self->showStatus(translateText(QStringLiteral("Пароль изменён")));
    });
}

Task<void> ProfileSettingsScreenState::setRankDisplayFlow(QString value) {
    const QPointer<ProfileSettingsScreenState> self(this);
    if (value.isEmpty() || busy_) co_return;
    const std::optional<UserAccount> current = account();
    if (!current) co_return;
    const qint64 userId = current->id;
    const QString previous = rankDisplay_;
    ++changeGeneration_;
    rankDisplay_ = value;
    emit changed();
    try {
        co_await runBusy([self, value, userId]() -> Task<void> {
            if (!self) co_return;
            co_await self->hooks_.setRankPeriod(value, userId);
            if (!self) co_return;
            co_await self->reloadAccount();
            if (self) self->showStatus(translateText(QStringLiteral("Сохранено")));
        });
    } catch (...) {
        if (self && self->mounted_) {
            self->rankDisplay_ = previous;
            emit self->changed();
        }
        throw;
    }
}

Task<void> ProfileSettingsScreenState::setShowEmailFlow(bool show) {
    const QPointer<ProfileSettingsScreenState> self(this);
    if (busy_) co_return;
    const std::optional<UserAccount> current = account();
    if (!current) co_return;
    const qint64 userId = current->id;
    const bool previous = showEmail();
    ++changeGeneration_;
    showEmailOverride_ = show;
    emit changed();
    try {
        co_await runBusy([self, show, userId]() -> Task<void> {
            if (!self) co_return;
            co_await self->hooks_.setShowEmail(show, userId);
            if (!self) co_return;
            co_await self->reloadAccount();
            if (self) self->showStatus(translateText(QStringLiteral("Сохранено")));
        });
    } catch (...) {
        if (self && self->mounted_) {
            self->showEmailOverride_ = previous;
            emit self->changed();
        }
        throw;
    }
}

Task<void> ProfileSettingsScreenState::previewMonthRankNoticeFlow() {
    const NoticeDialogContent content = buildMonthRankNoticeContent(7);
    if (!mounted_ || !hooks_.showNotice) co_return;
    const auto show = hooks_.showNotice;
    co_await show(view_, content);
}

void ProfileSettingsScreenState::resetDecorations() {
    launchAction([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->resetDecorationsFlow();
    });
}

void ProfileSettingsScreenState::changePassword() {
    launchAction([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->changePasswordFlow();
    });
}

void ProfileSettingsScreenState::setRankDisplay(const QString& value) {
    launchAction([self = QPointer(this), value]() -> Task<void> {
        if (self) co_await self->setRankDisplayFlow(value);
    });
}

void ProfileSettingsScreenState::setShowEmail(bool show) {
    launchAction([self = QPointer(this), show]() -> Task<void> {
        if (self) co_await self->setShowEmailFlow(show);
    });
}

void ProfileSettingsScreenState::previewMonthRankNotice() {
    launchAction([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->previewMonthRankNoticeFlow();
    });
}

bool ProfileSettingsScreenState::showEmail() const {
    if (showEmailOverride_) return *showEmailOverride_;
    const std::optional<UserAccount> current = account();
    return current && current->showEmail.value_or(false);
}

QString ProfileSettingsScreenState::emailText() const {
    const std::optional<UserAccount> current = account();
    const QString email = current ? current->email.value_or(QString()).trimmed() : QString();
    return email.isEmpty() ? translateText(QStringLiteral("Почта не указана")) : email;
}

QString ProfileSettingsScreenState::rankCaption() const {
    const QString mode = rankDisplay_ == u"month" ? QStringLiteral("Ранг за месяц") : QStringLiteral("Ранг за все время");
    return translateTextWith(QStringLiteral("Сейчас: {mode}"), {{QStringLiteral("mode"), translateText(mode)}});
}

bool ProfileSettingsScreenState::noticePreviewOffered() const {
    const std::optional<UserAccount> current = account();
    return current && current->groupId.value_or(0) == 1;
}

void ProfileSettingsScreenState::setOldPassword(const QString& text) {
    if (text == oldPassword_) return;
    oldPassword_ = text;
    emit passwordsChanged();
}
void ProfileSettingsScreenState::setNewPassword(const QString& text) {
    if (text == newPassword_) return;
    newPassword_ = text;
    emit passwordsChanged();
}
void ProfileSettingsScreenState::setRepeatPassword(const QString& text) {
    if (text == repeatPassword_) return;
    repeatPassword_ = text;
    emit passwordsChanged();
}
void ProfileSettingsScreenState::setOldPasswordHidden(bool hidden) {
    if (hidden == oldHidden_) return;
    oldHidden_ = hidden;
    emit passwordsChanged();
}
void ProfileSettingsScreenState::setNewPasswordHidden(bool hidden) {
    if (hidden == newHidden_) return;
    newHidden_ = hidden;
    emit passwordsChanged();
}
void ProfileSettingsScreenState::setRepeatPasswordHidden(bool hidden) {
    if (hidden == repeatHidden_) return;
    repeatHidden_ = hidden;
    emit passwordsChanged();
}

void ProfileSettingsScreenState::setView(QQuickItem* view) {
    if (view_ == view) return;
    view_ = view;
    emit viewChanged();
}

}  // namespace quorvinel

#include "moc_profile_settings_screen_state.cpp"
