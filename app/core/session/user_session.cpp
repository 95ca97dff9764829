#include "core/session/user_session.h"

#include "core/async/clock.h"
#include "core/log/app_log_service.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/session/stored_values.h"
#include "core/values/ecma_regex.h"

#include <QDebug>

namespace quorvinel {
namespace {

const QString kSecureHashKey = QStringLiteral("user_hash");

UserSession*& processSession() {
    static UserSession* session = nullptr;
    return session;
}

QString trimmedHash(const std::optional<QString>& hash) { return hash ? trimmedText(*hash) : QString(); }

std::optional<QDateTime> storedInstant(const PreferencesStore& store, const QString& key) {
    const std::optional<qint64> ms = stored::readInt(store, key);
    if (!ms || *ms < 1) return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(*ms).toLocalTime();
}

std::optional<RankLevel> storedRank(const PreferencesStore& store) {
    const std::optional<QString> text = stored::readString(store, QStringLiteral("user_current_rank_json"));
    if (!text || text->isEmpty()) return std::nullopt;
    try {
        const Json map = parseJson(*text);
        if (!map.is_object()) return std::nullopt;
        return RankLevel::fromJson(map);
    } catch (...) {
        return std::nullopt;
    }
}

// The account as the preferences hold it; fields that are not stored take
// the values a fresh profile refresh will fill in.
UserAccount storedAccount(const PreferencesStore& store, qint64 id, const QString& name, const QString& hash) {
    auto text = [&](const char* key) { return stored::readString(store, QString::fromLatin1(key)); };
    UserAccount account;
    account.id = id;
    account.name = name;
    account.userHash = hash;
    account.email = text("user_email");
    account.groupId = stored::readInt(store, QStringLiteral("user_group_id"));
    account.registeredAt = storedInstant(store, QStringLiteral("user_reg_date"));
    account.lastOnlineAt = storedInstant(store, QStringLiteral("user_last_online"));
    account.avatarUrl = text("user_avatar");
    account.about = text("user_about");
    account.signature = text("user_signature");
    account.city = text("user_city");
    account.profileHeaderKey = text("user_profile_header");
    account.profileHeaderSoundMuted =
        stored::readBool(store, QStringLiteral("user_profile_header_sound_muted")).value_or(false);
    account.profileFrameKey = text("user_profile_frame");
    account.profileAvatarKey = text("user_profile_avatar");
    account.profileBackgroundKey = text("user_profile_bg");
    account.rankFrameKey = text("user_rank_frame_key");
    account.rankFrameMonth = stored::readInt(store, QStringLiteral("user_rank_frame_ym"));
    account.showEmail = stored::readBool(store, QStringLiteral("user_show_email"));
    account.achievementPoints = stored::readInt(store, QStringLiteral("user_achievement_points")).value_or(0);
    account.currentRank = storedRank(store);
    return account;
}

}  // namespace

// Counts a change while it runs (a reset in between starts the count afresh).
struct UserSession::RunningChange {
    UserSession& session;
    const quint64 epoch = session.resetEpoch_;
    explicit RunningChange(UserSession& s) : session(s) { ++session.changesRunning_; }
    ~RunningChange() {
        if (epoch == session.resetEpoch_) --session.changesRunning_;
    }
};

struct UserSession::RunningSignOut {
    UserSession& session;
    const quint64 epoch = session.resetEpoch_;
    explicit RunningSignOut(UserSession& s) : session(s) {
        ++session.signOutsRunning_;
        ++session.changeGeneration_;  // every change still running is superseded
    }
    ~RunningSignOut() {
        if (epoch == session.resetEpoch_) --session.signOutsRunning_;
    }
};

UserSession::UserSession(std::shared_ptr<SecureStore> store) : secure_(std::move(store)) {}

UserSession& UserSession::instance() {
    // Never destroyed: coroutines may still be suspended in it at exit.
    UserSession*& session = processSession();
    if (!session) session = new UserSession(nullptr);
    return *session;
}

void UserSession::resetForTesting(std::shared_ptr<SecureStore> store) {
    UserSession& s = instance();
    ++s.resetEpoch_;
    ++s.changeGeneration_;
    s.changesRunning_ = 0;
    s.signOutsRunning_ = 0;
    s.secure_ = std::move(store);
    s.current_.reset();
    s.avatarCacheBust_ = 0;
    s.hashCache_ = {};
    s.secureTail_ = Task<void>::ready();
    s.secureFailureLogged_ = false;
    s.recentlyViewedHook_ = {};
    s.kodikHook_ = {};
    if (s.revision_ != 0) {
        s.revision_ = 0;
        emit s.revisionChanged();
    }
}

namespace {
const ServiceReset sessionReset([] { UserSession::resetForTesting(); });
}  // namespace

void UserSession::bumpRevision() {
    ++revision_;
    emit revisionChanged();
}

void UserSession::clearCurrent() {
    if (!current_) return;
    ++changeGeneration_;
    current_.reset();
    bumpRevision();
}

void UserSession::rememberUserHash(qint64 userId, const QString& hash) {
    hashCache_.hashes.insert(userId, hash);
    hashCache_.rememberedAt.insert(userId, clock::steadyNow());
}

std::optional<QString> UserSession::rememberedUserHash(qint64 userId) const {
    const auto it = hashCache_.hashes.constFind(userId);
    if (it == hashCache_.hashes.constEnd()) return std::nullopt;
    return *it;
}

void UserSession::setGuestProjectionHook(ProgressStoreKind store, GuestProjectionHook hook) {
    (store == ProgressStoreKind::recentlyViewed ? recentlyViewedHook_ : kodikHook_) = std::move(hook);
}

// ---- secure storage

Task<void> UserSession::secureStep(std::function<Task<void>()> step) {
    Task<void> previous = secureTail_;
    Completer<void> turn;
    secureTail_ = turn.task();
    struct Release {
        Completer<void> turn;
        ~Release() { turn.complete(); }
    } release{turn};
    co_await previous;  // never fails: every turn is completed plainly
    co_await clock::withTimeout(step(), kSecureStoreTimeout, QStringLiteral("secure storage did not answer"));
}

Task<QString> UserSession::readSecureUserHash() {
    auto value = std::make_shared<QString>();
    co_await secureStep([secure = secureStore(), value]() -> Task<void> {
        return [](std::shared_ptr<SecureStore> secure, std::shared_ptr<QString> value) -> Task<void> {
            *value = (co_await secure->read(kSecureHashKey)).value_or(QString());
        }(secure, value);
    });
    co_return *value;
}

Task<void> UserSession::writeSecureUserHash(const QString& hash) {
    co_await secureStep([secure = secureStore(), hash] { return secure->write(kSecureHashKey, hash); });
}

Task<void> UserSession::deleteSecureUserHash() {
    co_await secureStep([secure = secureStore()] { return secure->remove(kSecureHashKey); });
}

void UserSession::noteSecureStoreFailure(std::exception_ptr error) {
    if (secureFailureLogged_) return;
    secureFailureLogged_ = true;
    // The failure's text only: it never carries the secret.
    Task<void> logged =
        appLog(QStringLiteral("Secure storage unavailable: ") + errorTextForm(error), QStringLiteral("SESSION"));
}

Task<QString> UserSession::readSecureUserHashOrEmpty() {
    try {
        co_return co_await readSecureUserHash();
    } catch (...) {
        noteSecureStoreFailure(std::current_exception());
    }
    co_return QString();
}

Task<bool> UserSession::writeSecureUserHashOrLog(const QString& hash) {
    try {
        co_await writeSecureUserHash(hash);
        co_return true;
    } catch (...) {
        noteSecureStoreFailure(std::current_exception());
    }
    // An older hash may still sit under the key: do not let it come back.
    co_await deleteSecureUserHashOrLog();
    co_return false;
}

Task<void> UserSession::deleteSecureUserHashOrLog() {
    try {
        co_await deleteSecureUserHash();
    } catch (...) {
        noteSecureStoreFailure(std::current_exception());
    }
}

// ---- restore and save

Task<void> UserSession::restore() {
    const quint64 generation = ++changeGeneration_;
    RunningChange running(*this);
    std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
    const std::optional<qint64> userId = stored::readInt(*store, QStringLiteral("user_id"));
    const std::optional<QString> userName = stored::readString(*store, QStringLiteral("user_name"));
    avatarCacheBust_ = stored::readInt(*store, QStringLiteral("user_avatar_cache_bust")).value_or(0);

    QString hash = trimmedText(co_await readSecureUserHashOrEmpty());
    const QString legacyHash = trimmedHash(stored::readString(*store, kSecureHashKey));
    if (hash.isEmpty() && !legacyHash.isEmpty()) {
        // Moved into secure storage; when that fails the hash is dropped
        // rather than kept in the clear, and the user signs in again.
        if (co_await writeSecureUserHashOrLog(legacyHash)) hash = legacyHash;
    }
    if (!legacyHash.isEmpty()) co_await store->remove(kSecureHashKey);

    std::optional<UserAccount> account;
    if (userId && userName && !hash.isEmpty()) account = storedAccount(*store, *userId, *userName, hash);
    if (!isCurrentChange(generation) || signOutsRunning_ > 0) co_return;
    current_ = std::move(account);
    bumpRevision();
}

Task<bool> UserSession::save(UserAccount account, std::optional<qint64> basedOnRevision) {
    if (signOutsRunning_ > 0) co_return false;
    if (basedOnRevision && (*basedOnRevision != revision_ || changesRunning_ > 0)) co_return false;
    const quint64 generation = ++changeGeneration_;
    RunningChange running(*this);
    std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
    if (!isCurrentChange(generation)) co_return false;

    QString hash = trimmedHash(account.userHash);
    if (hash.isEmpty() && current_ && current_->id == account.id) hash = trimmedHash(current_->userHash);
    if (hash.isEmpty() && stored::readInt(*store, QStringLiteral("user_id")) == account.id) {
        hash = trimmedText(co_await readSecureUserHashOrEmpty());
        if (!isCurrentChange(generation)) co_return false;
    }
    if (!hash.isEmpty() && hash != account.userHash.value_or(QString())) account = account.copyWith({.userHash = hash});

    const UserAccount& a = account;
    auto text = [&](const char* key, const std::optional<QString>& value) -> Task<bool> {
        const QString k = QString::fromLatin1(key);
        return value && !value->isEmpty() ? store->setString(k, *value) : store->remove(k);
    };
    auto number = [&](const char* key, const std::optional<qint64>& value) -> Task<bool> {
        const QString k = QString::fromLatin1(key);
        return value ? store->setInt(k, *value) : store->remove(k);
    };
    auto instant = [&](const char* key, const std::optional<QDateTime>& value) -> Task<bool> {
        return number(key, value ? std::optional<qint64>(value->toMSecsSinceEpoch()) : std::nullopt);
    };
    // Each write is awaited before the next, and none is made once a later
    // change has started: it owns the keys from then on.
    std::vector<std::function<Task<bool>()>> writes{
        [&] { return store->setInt(QStringLiteral("user_id"), a.id); },
        [&] { return store->setString(QStringLiteral("user_name"), a.name); },
        [&] { return text("user_email", a.email); },
        [&] { return number("user_group_id", a.groupId); },
        [&] { return instant("user_reg_date", a.registeredAt); },
        [&] { return instant("user_last_online", a.lastOnlineAt); },
        [&] { return text("user_avatar", a.avatarUrl); },
        [&] { return text("user_about", a.about); },
        [&] { return text("user_signature", a.signature); },
        [&] { return text("user_city", a.city); },
        [&] { return text("user_profile_header", a.profileHeaderKey); },
        [&] { return store->setBool(QStringLiteral("user_profile_header_sound_muted"), a.profileHeaderSoundMuted); },
        [&] { return text("user_profile_frame", a.profileFrameKey); },
        [&] { return text("user_profile_avatar", a.profileAvatarKey); },
        [&] { return text("user_profile_bg", a.profileBackgroundKey); },
        [&] { return text("user_rank_frame_key", a.rankFrameKey); },
        [&] {
            const bool set = a.rankFrameMonth && *a.rankFrameMonth >= 1;
            return number("user_rank_frame_ym", set ? a.rankFrameMonth : std::nullopt);
        },
    };
    for (const auto& write : writes) {
        co_await write();
        if (!isCurrentChange(generation)) co_return false;
    }
    if (!hash.isEmpty()) co_await writeSecureUserHashOrLog(hash);
    else co_await deleteSecureUserHashOrLog();
    if (!isCurrentChange(generation)) co_return false;
    std::vector<std::function<Task<bool>()>> laterWrites{
        [&] { return store->remove(kSecureHashKey); },
        [&] {
            const QString k = QStringLiteral("user_show_email");
            return a.showEmail ? store->setBool(k, *a.showEmail) : store->remove(k);
        },
        [&] { return store->setInt(QStringLiteral("user_achievement_points"), a.achievementPoints); },
        [&] {
            const QString k = QStringLiteral("user_current_rank_json");
            return a.currentRank ? store->setString(k, dumpJsonText(a.currentRank->toJson())) : store->remove(k);
        },
        [&] { return store->setInt(QStringLiteral("user_avatar_cache_bust"), avatarCacheBust_); },
    };
    for (const auto& write : laterWrites) {
        co_await write();
        if (!isCurrentChange(generation)) co_return false;
    }
    current_ = std::move(account);
    bumpRevision();
    co_return true;
}

// ---- hashes

Task<QString> UserSession::requireUserHash(qint64 userId) {
    if (userId < 1) co_return QString();
    if (current_ && current_->id == userId) {
        const QString own = trimmedHash(current_->userHash);
        if (!own.isEmpty()) {
            rememberUserHash(userId, own);
            co_return own;
        }
        const QString secure = trimmedText(co_await readSecureUserHashOrEmpty());
        if (!secure.isEmpty() && current_ && current_->id == userId) {
            rememberUserHash(userId, secure);
            co_await save(current_->copyWith({.userHash = secure}), revision_);
            co_return secure;
        }
        // A restore now would supersede a change that is under way.
        if (secure.isEmpty() && changesRunning_ == 0 && signOutsRunning_ == 0) {
            co_await restore();
            if (current_ && current_->id == userId) {
                const QString restored = trimmedHash(current_->userHash);
                if (!restored.isEmpty()) {
                    rememberUserHash(userId, restored);
                    co_return restored;
                }
            }
        }
    }
    const auto hash = hashCache_.hashes.constFind(userId);
    const auto at = hashCache_.rememberedAt.constFind(userId);
    if (hash != hashCache_.hashes.constEnd() && !hash->isEmpty() && at != hashCache_.rememberedAt.constEnd() &&
        clock::steadyNow() - *at < kHashMemory) {
        co_return *hash;
    }
    throw MessageException(kSessionExpiredMessage);
}

// ---- sign-out

Task<void> UserSession::runProjectionStep(const std::function<Task<qint64>(qint64)>& step, qint64 userId,
                                          const char* failureText) {
    if (!step) co_return;
    try {
        co_await step(userId);
    } catch (...) {
        qDebug().noquote() << QString::fromUtf8(failureText) + errorTextForm(std::current_exception());
    }
}

Task<void> UserSession::logout() {
    RunningSignOut running(*this);
    const qint64 userId = currentUserId();
    if (userId > 0) {
        // Copy the hooks: a store may register again while they run.
        const GuestProjectionHook recent = recentlyViewedHook_;
        const GuestProjectionHook kodik = kodikHook_;
        co_await runProjectionStep(recent.replaceGuestProjection, userId,
                                   "Unable to preserve recent progress before logout: ");
        co_await runProjectionStep(kodik.replaceGuestProjection, userId,
                                   "Unable to preserve Kodik progress before logout: ");
        clearCurrent();
        co_await runProjectionStep(recent.projectToGuest, userId, "Unable to catch up recent progress after logout: ");
        co_await runProjectionStep(kodik.projectToGuest, userId, "Unable to catch up Kodik progress after logout: ");
    }
    hashCache_ = {};
    co_await clearStoredAccountSteps();
}

Task<void> UserSession::clearStoredAccount() {
    RunningSignOut running(*this);
    co_await clearStoredAccountSteps();
}

Task<void> UserSession::clearStoredAccountSteps() {
    std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
    for (const char* key :
         {"user_id", "user_name", "user_email", "user_group_id", "user_reg_date", "user_last_online", "user_avatar",
          "user_about", "user_signature", "user_city", "user_profile_header", "user_profile_header_sound_muted",
          "user_profile_frame", "user_profile_avatar", "user_profile_bg", "user_rank_frame_key", "user_rank_frame_ym",
          "user_show_email", "user_achievement_points", "user_current_rank_json"}) {
        co_await store->remove(QString::fromLatin1(key));
    }
    co_await deleteSecureUserHashOrLog();
    co_await store->remove(kSecureHashKey);
    co_await store->remove(QStringLiteral("user_avatar_cache_bust"));
    avatarCacheBust_ = 0;
    current_.reset();
    bumpRevision();
}

}  // namespace quorvinel

#include "moc_user_session.cpp"
