// The own profile's decoration picker and settings page: the page's name
// for the root and the TV shell, the profile screen's two hooks, and the
// notice preview of the settings page.

#include "profile/settings/profile_decor_picker_state.h"
#include "profile/settings/profile_settings_screen_state.h"

#include "core/decorations/profile_decor_catalog.h"
#include "core/session/user_session.h"
#include "core/startup/start_routines.h"
#include "core/texts/translate.h"
#include "profile/own/profile_popups.h"
#include "profile/own/user_profile_screen_state.h"
#include "shell/notices/qml_notice_presenter.h"
#include "shell/root/root_pages.h"
#include "shell/root/root_tab_screens.h"
#include "shell/rootview/root_view_rules.h"

#include <QPointer>
#include <QQuickWindow>

namespace quorvinel {
namespace {

const QUrl kSettingsScreen(QStringLiteral("qrc:/Quorvinel/Profile/Settings/ProfileSettingsScreen.qml"));
const QUrl kDecorPicker(QStringLiteral("qrc:/Quorvinel/Profile/Settings/ProfileDecorPicker.qml"));

Task<std::optional<ProfileDecorSelection>> openDecorPicker(QQuickItem* view) {
    const QPointer<QQuickItem> host(view);
    const std::optional<UserAccount> account = UserSession::instance().current();
    if (!host || !account) co_return std::nullopt;
    auto* picker = new ProfileDecorPickerState(*account, QStringLiteral("frame"));
    const QPointer<ProfileDecorPickerState> alive(picker);
    picker->start();
    co_await showProfilePopup(host, kDecorPicker, {{QStringLiteral("picker"), QVariant::fromValue(picker)}},
                              QString(), picker);
    std::optional<ProfileDecorSelection> selection;
    if (alive) {
        alive->markClosed();
        selection = alive->selection();
    }
    co_return selection;
}

Task<void> showNotice(QQuickItem* view, NoticeDialogContent content) {
    QQuickItem* host = view && view->window() ? view->window()->contentItem() : view;
    if (!host) co_return;
    QmlNoticePresenter presenter(host);
    co_await presenter.showNoticeDialog(std::move(content));
}

const StartRoutineRegistration profileSettingsRoutine{
    {QStringLiteral("ProfileSettingsScreen.page"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         RootTabScreens::instance().registerScreen(QStringLiteral("profileSettingsScreen"), kSettingsScreen);
         UserProfileScreenHooks& own = userProfileScreenHooks();
         if (!own.openDecorPicker) own.openDecorPicker = openDecorPicker;
         if (!own.openProfileSettings) {
             own.openProfileSettings = [](QQuickItem*) -> Task<void> {
                 co_await pushRootPage(RootViewRules::instance().navigator(), QStringLiteral("profileSettingsScreen"),
                                       translateText(QStringLiteral("Настройки профиля")), {});
             };
         }
         ProfileSettingsHooks& settings = profileSettingsHooks();
         if (!settings.showNotice) settings.showNotice = showNotice;
         co_return;
     }}};

}  // namespace
}  // namespace quorvinel
