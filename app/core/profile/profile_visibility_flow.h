#pragma once

// Choosing who may see the signed-in user's profile: the chosen value is
// saved on the account at once (the button shows it), then on the server,
// then the account is reloaded. A refusal or a network failure restores the
// account as it was. Changes run one after another. The hooks must stay
// callable while a change runs (check the root is still shown in them).

#include "core/async/serial_task_queue.h"
#include "core/async/task.h"

#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace quorvinel {

class ProfileVisibilityFlow {
public:
    // What the root screen lends the flow.
    struct Hooks {
        std::function<bool()> rootShown;  // the root is still shown
        std::function<void()> rebuild;    // show the account's new state
        std::function<void(const QString& text, std::chrono::milliseconds duration)> toast;
    };
    using Ask = std::function<Task<std::optional<QString>>()>;

    static constexpr std::chrono::seconds kToastDuration{4};
    static inline const QString kUpdated = QStringLiteral("Видимость профиля обновлена");
    static inline const QString kAction = QStringLiteral("сохранить видимость профиля");

    explicit ProfileVisibilityFlow(Hooks hooks);

    // Nothing for a guest; asks (the visibility sheet) and saves a value
    // that differs from the account's.
    Task<void> chooseProfileVisibility(Ask ask);
    // Queued behind a change still running.
    Task<void> setProfileVisibility(QString value);

private:
    // Static: a change still running when the flow goes keeps its own hooks.
    static Task<void> apply(Hooks hooks, QString value);

    Hooks hooks_;
    SerialTaskQueue queue_;
};

}  // namespace quorvinel
