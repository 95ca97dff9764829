#include "profile/own/profile_screen_actions.h"

#include "core/auth/current_profile_refresher.h"
#include "core/errors.h"
#include "core/ui/app_toast.h"
#include "profile/own/profile_text_edit_dialog.h"

namespace quorvinel {

namespace {

Task<void> saveEditedText(QPointer<ProfileScreenActions> screen, std::function<Task<void>(QString)> save,
                          QString text) {
    co_await save(text);
    if (!screen) co_return;
    co_await screen->refreshProfile();
    if (screen) screen->showNotice(QStringLiteral("Сохранено"));
}

Task<void> forcedAccountReload() { co_await CurrentProfileRefresher::instance().refresh(std::chrono::milliseconds(0), true); }

}  // namespace

ProfileScreenActions::ProfileScreenActions(QObject* parent) : QObject(parent) {}

void ProfileScreenActions::setBusy(bool busy) {
    if (busy_ == busy) return;
    busy_ = busy;
    emit busyChanged();
}

void ProfileScreenActions::setView(QQuickItem* view) {
    if (view_ == view) return;
    view_ = view;
    emit viewChanged();
}

Task<void> ProfileScreenActions::refreshProfile() { return refresh ? refresh() : forcedAccountReload(); }

Task<std::optional<QString>> ProfileScreenActions::askText(ProfileTextEditRequestData request) {
    if (openTextEdit) return openTextEdit(std::move(request));
    return askProfileText(view_, std::move(request));
}

void ProfileScreenActions::showNotice(const QString& text) {
    if (notify) notify(text);
    else showTextToast(view_, text);
}

Task<void> runProfileBusyAction(ProfileScreenActions* screen, std::function<Task<void>()> action) {
    const QPointer<ProfileScreenActions> self(screen);
    if (!self || self->busy()) co_return;
    self->setBusy(true);
    std::exception_ptr failure;
    try {
        co_await action();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) self->showNotice(stripExceptionPrefix(failure));
    self->setBusy(false);
}

Task<void> showProfileTextEditDialog(ProfileScreenActions* screen, QString hint, QString initialText, int maxLength,
                                     int maxLines, std::function<Task<void>(QString)> save, QString title) {
    const QPointer<ProfileScreenActions> self(screen);
    if (!self) co_return;
    const std::optional<QString> text = co_await self->askText({title, hint, initialText, maxLength, maxLines});
    if (!self || !text) co_return;
    const QString result = text->trimmed();
    co_await runProfileBusyAction(self, [self, save, result] { return saveEditedText(self, save, result); });
}

}  // namespace quorvinel

#include "moc_profile_screen_actions.cpp"
