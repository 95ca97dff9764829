#pragma once

// The guest's local progress moves to an account just before the account
// becomes the current one. Device sync and the progress stores fill the
// three steps in when they start; a step nobody filled is skipped.

#include "core/async/task.h"

#include <QObject>

#include <functional>

namespace quorvinel {

struct PreLoginProgressHooks {
    // The account's progress saved as a recovery snapshot before any merge.
    std::function<Task<void>(qint64 userId)> captureRecovery;
    // The guest's recently viewed progress merged into the account's scope.
    std::function<Task<void>(qint64 userId)> adoptGuestRecentProgress;
    // The guest's Kodik progress merged into the account's scope.
    std::function<Task<void>(qint64 userId)> adoptGuestKodikProgress;
};

void setPreLoginProgressHooks(PreLoginProgressHooks hooks);
const PreLoginProgressHooks& preLoginProgressHooks();
// Fills the two adopt steps with the progress stores' adoptGuestProgress
// (recently viewed, then Kodik); the recovery step stays as it is. Runs at
// start-up.
void registerGuestProgressAdoption();

// For a user id above 0 the three steps one after another; a failing step is
// logged and the next one runs. Never fails. `screen` is the sign-in state
// that asks.
Task<void> capturePreLoginProgress(QObject* screen, qint64 userId);

}  // namespace quorvinel
