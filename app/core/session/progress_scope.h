#pragma once

// Watch progress is stored per progress scope: "guest" while nobody is
// signed in, else "u" and the signed-in user's id. A store operation takes
// the scope when it is called, not when its queued step runs, so a sign-out
// between the two still writes to the user's scope:
//
//     Task<void> Store::save(Entry entry) {
//         return runExclusive([scope = currentProgressScope(), entry] { ... });
//     }

#include "core/async/task.h"

#include <QString>
#include <QStringView>

#include <functional>

namespace quorvinel {

class PreferencesStore;

inline constexpr char kGuestProgressScope[] = "guest";
// The user whose progress the guest scope currently mirrors.
inline constexpr char kGuestProjectionOwnerKey[] = "watch_progress_guest_projection_owner_v1";

// The scope of the signed-in user now ("u123"), or "guest".
QString currentProgressScope();
// The id after the leading "u"; 0 for "guest" and anything not "u" and digits.
qint64 progressScopeUserId(QStringView scope);

// "scope_<scope>_", as in "kodik_watch_progress_entry_v1_scope_u5_42".
QString innerScopePart(QStringView scope);
// "_scope_<scope>", as in "recent_viewed_anime_v1_scope_guest".
QString suffixScopePart(QStringView scope);

// The stored owner of the guest copy; 0 when absent, unreadable or below 1.
qint64 readGuestProjectionOwner(const PreferencesStore& store);
// Whether the guest scope mirrors the user of `scope`.
bool guestProjectionOwnedBy(const PreferencesStore& store, QStringView scope);
// A store's guest copy is taken over once: at the sign-in after the guest
// watched. Kept there, it would be merged again at every later sign-in and
// session start, bringing back progress the account has cleared or moved
// back since. `adoptedKey` names the store's mark, which holds the user who
// took the copy over; the guest's own writes drop it.
bool guestCopyAdoptedBy(const PreferencesStore& store, const QString& adoptedKey, qint64 userId);
Task<void> markGuestCopyAdopted(PreferencesStore& store, const QString& adoptedKey, qint64 userId);
// A write of `scope`'s progress: when it is the guest's own, the copy holds
// something to take over again.
Task<void> noteGuestProgressWrite(PreferencesStore& store, const QString& adoptedKey, QStringView scope);
// Whether `scope` may still read the progress keys older versions wrote
// without a scope: the signed-in user's own scope, not yet migrated by
// device sync, and not claimed by another user's automatic migration.
bool ownsLegacyProgress(const PreferencesStore& store, QStringView scope);

// What a progress store does with the guest scope when its user signs out.
// Each gives the number of changed records, which the session does not use.
struct GuestProjectionHook {
    // While the user is still signed in: the guest copy becomes the user's progress.
    std::function<Task<qint64>(qint64 userId)> replaceGuestProjection;
    // After the account is dropped: writes queued meanwhile are caught up.
    std::function<Task<qint64>(qint64 userId)> projectToGuest;
};

// The two progress stores, in the order the sign-out visits them.
enum class ProgressStoreKind { recentlyViewed, kodikWatchProgress };

}  // namespace quorvinel
