// The personal dialog's recommend action opens the title picker over the
// app's active window.

#include "core/startup/start_routines.h"
#include "messages/pm/pm_dialog_screen_state.h"
#include "messages/starts/recommend_anime_picker.h"

namespace quorvinel {
namespace {

const StartRoutineRegistration pmRecommendationPickerRoutine{
    {QStringLiteral("PmDialogScreenState.recommendationPicker"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         PmDialogScreenState::setRecommendationPicker([](qint64 userId) {
             return showRecommendAnimeSheet(activeWindowContentItem(), userId);
         });
         co_return;
     }}};

}  // namespace
}  // namespace quorvinel
