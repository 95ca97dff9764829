#include "core/auth/current_profile_refresher.h"

#include "core/async/clock.h"
#include "core/auth/user_api.h"
#include "core/service_reset.h"
#include "core/session/user_session.h"
#include "core/values/ecma_regex.h"

namespace quorvinel {
namespace {

const ServiceReset refresherReset([] { CurrentProfileRefresher::instance().resetForTesting(); });

bool isBlank(const QString& text) { return trimmedText(text).isEmpty(); }

template <class T>
void takeWhenPresent(std::optional<T>& into, const std::optional<T>& fresh) {
    if (fresh) into = fresh;
}

std::optional<QString>& textOf(UserAccount& account, ProfileText field) {
    switch (field) {
    case ProfileText::About: return account.about;
    case ProfileText::Signature: return account.signature;
    case ProfileText::City: break;
    }
    return account.city;
}

const std::optional<QString>& textOf(const UserAccount& account, ProfileText field) {
    return textOf(const_cast<UserAccount&>(account), field);
}

std::optional<qint64> epochMillis(const std::optional<QDateTime>& time) {
    if (!time) return std::nullopt;
    return time->toMSecsSinceEpoch();
}

}  // namespace

CurrentProfileRefresher& CurrentProfileRefresher::instance() {
    static CurrentProfileRefresher refresher;
    return refresher;
}

void CurrentProfileRefresher::resetForTesting() {
    lastStart_.reset();
    inFlight_.reset();
    savedTexts_.clear();
    ++serial_;
}

Task<void> CurrentProfileRefresher::keepSavedText(qint64 userId, ProfileText field, QString value) {
    if (userId <= 0) co_return;
    savedTexts_.insert_or_assign(field, SavedText{userId, value, clock::steadyNow() + kSavedTextHold});
    UserSession& session = UserSession::instance();
    if (!session.current() || session.current()->id != userId) co_return;
    UserAccount account = *session.current();
    std::optional<QString>& text = textOf(account, field);
    if (text == value) co_return;
    text = value;
    // A new revision: a reload that began before this drops its answer.
    try {
        co_await session.save(std::move(account), session.revision());
    } catch (...) {
    }
}

UserAccount CurrentProfileRefresher::withSavedTexts(UserAccount merged, const UserAccount& fresh) {
    const auto now = clock::steadyNow();
    for (auto it = savedTexts_.begin(); it != savedTexts_.end();) {
        const auto& [field, saved] = *it;
        if (saved.userId != merged.id) {
            ++it;
        } else if (textOf(fresh, field) == saved.value || now >= saved.until) {
            it = savedTexts_.erase(it);
        } else {
            textOf(merged, field) = saved.value;
            ++it;
        }
    }
    return merged;
}

Task<bool> CurrentProfileRefresher::refresh(std::chrono::milliseconds minInterval, bool force) {
    const std::optional<UserAccount>& account = UserSession::instance().current();
    if (!account) return Task<bool>::fromValue(false);
    // A forced refresh wants the server's copy as of now: a reload that
    // began before the account last changed (a save) is not shared.
    if (inFlight_ && (!force || inFlightRevision_ == UserSession::instance().revision())) return *inFlight_;

    const auto now = clock::now();
    if (!force && lastStart_ && now - *lastStart_ < minInterval) return Task<bool>::fromValue(false);
    // Recorded before the call, so a failed reload counts as well.
    lastStart_ = now;

    const qint64 revision = UserSession::instance().revision();
    Task<bool> work = reload(account->id);
    if (work.isReady()) return work;
    const quint64 serial = ++serial_;
    inFlight_ = work;
    inFlightRevision_ = revision;
    launch([this, work, serial]() -> Task<void> {
        co_await work;
        if (serial_ == serial) inFlight_.reset();
    });
    return work;
}

Task<bool> CurrentProfileRefresher::reload(qint64 userId) {
    try {
        UserSession& session = UserSession::instance();
        if (!session.current() || session.current()->id != userId) co_return false;
        const UserAccount before = *session.current();
        const qint64 revision = session.revision();

        const UserAccount fresh = co_await UserApi::getUsersListById(userId);
        // The session may have changed while the call ran: a save based on
        // the revision read above is refused then, so a signed-out or
        // replaced account is never written back.
        if (session.revision() != revision || !session.current() || session.current()->id != userId) {
            co_return false;
        }
        const UserAccount merged = instance().withSavedTexts(merge(before, fresh), fresh);
        if (!hasChanged(before, merged)) co_return false;
        co_return co_await session.save(merged, revision);
    } catch (...) {
        co_return false;
    }
}

UserAccount CurrentProfileRefresher::merge(const UserAccount& current, const UserAccount& fresh) {
    UserAccount m = current;
    m.id = current.id;
    m.name = isBlank(fresh.name) ? current.name : fresh.name;
    const QString freshHash = trimmedText(fresh.userHash.value_or(QString()));
    m.userHash = freshHash.isEmpty() ? current.userHash : std::optional<QString>(freshHash);
    m.achievementPoints = fresh.achievementPoints != 0 ? fresh.achievementPoints : current.achievementPoints;

    takeWhenPresent(m.email, fresh.email);
    takeWhenPresent(m.showEmail, fresh.showEmail);
    takeWhenPresent(m.groupId, fresh.groupId);
    takeWhenPresent(m.registeredAt, fresh.registeredAt);
    takeWhenPresent(m.lastOnlineAt, fresh.lastOnlineAt);
    takeWhenPresent(m.isOnline, fresh.isOnline);
    takeWhenPresent(m.avatarUrl, fresh.avatarUrl);
    takeWhenPresent(m.about, fresh.about);
    takeWhenPresent(m.signature, fresh.signature);
    takeWhenPresent(m.city, fresh.city);
    takeWhenPresent(m.rankFrameKey, fresh.rankFrameKey);
    takeWhenPresent(m.rankFrameMonth, fresh.rankFrameMonth);
    takeWhenPresent(m.profileRankMode, fresh.profileRankMode);
    takeWhenPresent(m.currentRank, fresh.currentRank);

    // Decorations follow the server exactly, so one removed there goes here too.
    m.profileHeaderKey = fresh.profileHeaderKey;
    m.profileHeaderSoundMuted = fresh.profileHeaderSoundMuted;
    m.profileFrameKey = fresh.profileFrameKey;
    m.profileAvatarKey = fresh.profileAvatarKey;
    m.profileBackgroundKey = fresh.profileBackgroundKey;
    m.showLists = fresh.showLists;
    m.profileVisibility = fresh.profileVisibility;
    m.decorationsActive = fresh.decorationsActive;
    m.activeDecorGrants = fresh.activeDecorGrants;
    return m;
}

bool CurrentProfileRefresher::hasChanged(const UserAccount& a, const UserAccount& b) {
    const auto rankId = [](const UserAccount& x) { return x.currentRank ? std::optional(x.currentRank->id) : std::nullopt; };
    const auto rankName = [](const UserAccount& x) {
        return x.currentRank ? std::optional(x.currentRank->name) : std::nullopt;
    };
    return a.name != b.name || a.email != b.email || a.showEmail != b.showEmail || a.userHash != b.userHash ||
           a.groupId != b.groupId || epochMillis(a.registeredAt) != epochMillis(b.registeredAt) ||
           epochMillis(a.lastOnlineAt) != epochMillis(b.lastOnlineAt) || a.isOnline != b.isOnline ||
           a.avatarUrl != b.avatarUrl || a.about != b.about || a.signature != b.signature || a.city != b.city ||
           a.profileHeaderKey != b.profileHeaderKey || a.profileHeaderSoundMuted != b.profileHeaderSoundMuted ||
           a.profileFrameKey != b.profileFrameKey || a.profileAvatarKey != b.profileAvatarKey ||
           a.rankFrameKey != b.rankFrameKey || a.rankFrameMonth != b.rankFrameMonth ||
           a.profileBackgroundKey != b.profileBackgroundKey || a.showLists != b.showLists ||
           a.profileVisibility != b.profileVisibility || !(a.activeDecorGrants == b.activeDecorGrants) ||
           a.profileRankMode != b.profileRankMode || a.achievementPoints != b.achievementPoints ||
           rankId(a) != rankId(b) || rankName(a) != rankName(b) || a.decorationsActive != b.decorationsActive;
}

}  // namespace quorvinel
