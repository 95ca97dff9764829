#pragma once

#include "core/async/task.h"
#include "core/session/progress_scope.h"
#include "core/session/secure_store.h"
#include "core/users/user_account.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

#include <chrono>
#include <memory>
#include <optional>

namespace quorvinel {

// The user hashes the session has seen, by user id, with when each was
// remembered (monotonic time). Emptied only by logout.
struct UserHashCache {
    QHash<qint64, QString> hashes;
    QHash<qint64, std::chrono::steady_clock::time_point> rememberedAt;
};

// Who is signed in: the one process-wide holder of the current account.
//
// The account is stored field by field in the preferences under the user_*
// keys; its hash lives apart in secure storage under "user_hash" and is never
// written anywhere in the clear. `revision` rises by one at every change of
// the current account (restore, save, clearing), so listeners reload and
// requests started for another account are never shared with this one.
//
// Overlapping changes: the newest one wins. A save stops writing, and leaves
// the current account alone, as soon as a later change of the account (a
// restore, save, sign-out or clearCurrent) has started; a save asked for
// while a sign-out runs is refused. A save made from data read earlier
// passes the revision it read at, and is refused when the account has
// changed since or a change is still under way.
//
// UI thread only.
class UserSession : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 revision READ revision NOTIFY revisionChanged)
    Q_PROPERTY(bool signedIn READ isSignedIn NOTIFY revisionChanged)
    Q_PROPERTY(QVariant current READ qmlCurrent NOTIFY revisionChanged)

public:
    static UserSession& instance();
    // Test seam, in place: a guest session at revision 0 over `store` (null:
    // the process SecureStore), with no hooks and an empty hash memory.
    // Changes still running are superseded.
    static void resetForTesting(std::shared_ptr<SecureStore> store = {});

    const std::optional<UserAccount>& current() const { return current_; }
    // The signed-in user's id; 0 for a guest.
    qint64 currentUserId() const { return current_ ? current_->id : 0; }
    bool isSignedIn() const { return currentUserId() > 0; }
    qint64 revision() const { return revision_; }

    // Unix seconds of the last avatar change made from the app; appended to
    // avatar addresses so a changed picture is fetched again.
    qint64 avatarCacheBust() const { return avatarCacheBust_; }
    void setAvatarCacheBust(qint64 msSinceEpoch) { avatarCacheBust_ = msSinceEpoch; }

    // Rebuilds the current account from storage; a guest when the id, the
    // name or the hash is missing. An unreadable keyring counts as no hash.
    Task<void> restore();
    // Stores `account` and makes it current. True when it became current;
    // false when it was refused or superseded (see above). A keyring that
    // fails leaves the hash in memory only. `basedOnRevision`: the revision
    // the caller read the account at.
    Task<bool> save(UserAccount account, std::optional<qint64> basedOnRevision = std::nullopt);
    // The hash for `userId`: "" for ids below 1; the current account's; from
    // secure storage or a restore for the current user; else one remembered
    // less than 180 s ago. Fails with MessageException otherwise.
    Task<QString> requireUserHash(qint64 userId);
    // Signs out, carrying the user's progress over to the guest first. Never
    // fails because of the progress steps.
    Task<void> logout();
    // Removes the stored account and the secure hash; the session becomes a guest.
    Task<void> clearStoredAccount();
    // Drops the current account from memory (storage untouched); raises the
    // revision only when an account was held.
    void clearCurrent();

    void rememberUserHash(qint64 userId, const QString& hash);
    const UserHashCache& userHashCache() const { return hashCache_; }
    // A remembered hash of any age, for requests made on behalf of that user.
    std::optional<QString> rememberedUserHash(qint64 userId) const;

    // The secure "user_hash"; failures are SecureStoreException or
    // TimeoutException (a keyring that does not answer in time).
    Task<QString> readSecureUserHash();
    Task<void> writeSecureUserHash(const QString& hash);
    Task<void> deleteSecureUserHash();

    // The progress stores' part of the sign-out; a store without a hook is skipped.
    void setGuestProjectionHook(ProgressStoreKind store, GuestProjectionHook hook);

    static constexpr std::chrono::seconds kHashMemory{180};
    // How long a keyring call may take before the session goes on without it
    // (a locked keyring may wait for a password prompt).
    static constexpr std::chrono::seconds kSecureStoreTimeout{10};
    static inline const QString kSessionExpiredMessage =
        QStringLiteral("Сессия входа устарела. Войдите в профиль заново.");

signals:
    void revisionChanged();

private:
    explicit UserSession(std::shared_ptr<SecureStore> store);

    struct RunningChange;
    struct RunningSignOut;

    void bumpRevision();
    std::shared_ptr<SecureStore> secureStore() const { return secure_ ? secure_ : SecureStore::instance(); }
    bool isCurrentChange(quint64 generation) const { return changeGeneration_ == generation; }
    Task<void> clearStoredAccountSteps();
    // Keyring calls run one after another, in call order.
    Task<void> secureStep(std::function<Task<void>()> step);
    // The tolerant forms the session itself uses: failures are logged once.
    Task<QString> readSecureUserHashOrEmpty();
    Task<bool> writeSecureUserHashOrLog(const QString& hash);
    Task<void> deleteSecureUserHashOrLog();
    void noteSecureStoreFailure(std::exception_ptr error);
    Task<void> runProjectionStep(const std::function<Task<qint64>(qint64)>& step, qint64 userId, const char* failureText);
    QVariant qmlCurrent() const { return current_ ? QVariant::fromValue(*current_) : QVariant(); }

    std::shared_ptr<SecureStore> secure_;  // null: the process store
    std::optional<UserAccount> current_;
    qint64 revision_ = 0;
    qint64 avatarCacheBust_ = 0;
    UserHashCache hashCache_;
    // Rises when any change of the account starts; a running change whose
    // number is no longer the latest has been superseded.
    quint64 changeGeneration_ = 0;
    quint64 resetEpoch_ = 0;
    int changesRunning_ = 0;
    int signOutsRunning_ = 0;
    Task<void> secureTail_ = Task<void>::ready();
    bool secureFailureLogged_ = false;
    GuestProjectionHook recentlyViewedHook_;
    GuestProjectionHook kodikHook_;
};

}  // namespace quorvinel
