// Fills the TV home's filter dialog hook with TvCatalogFilterDialog.qml.
#include "core/startup/start_routines.h"
#include "core/ui/awaited_dialog.h"
#include "tv/home/tv_catalog_filter_dialog_state.h"
#include "tv/home/tv_home_services.h"

#include <QUrl>

#include <memory>

namespace quorvinel::tv {

Task<std::optional<TvCatalogFilter>> openTvCatalogFilterDialog(QPointer<QQuickItem> context, TvCatalogFilter current,
                                                               QHash<qint64, QString> names) {
    // Lives as long as the dialog is open, whatever happens to the home.
    auto state = std::make_shared<TvCatalogFilterDialogState>(current, std::move(names));
    const QVariant answer =
        co_await runAwaitedDialog(context, QUrl(QStringLiteral("qrc:/Quorvinel/Tv/TvCatalogFilterDialog.qml")),
                                  {{QStringLiteral("dialogState"), QVariant::fromValue<QObject*>(state.get())}});
    if (answer.typeId() != QMetaType::Bool || !answer.toBool()) co_return std::nullopt;
    co_return state->result();
}

namespace {

const StartRoutineRegistration filterDialogRoutine{
    {QStringLiteral("TvHomeServices.filterDialog"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         setTvFilterDialogHook(openTvCatalogFilterDialog);
         return Task<void>::ready();
     }}};

}  // namespace
}  // namespace quorvinel::tv
