// The root screen's tournaments tab and its pushed tournaments page show
// this area's screen.

#include "core/async/async.h"
#include "core/startup/start_routines.h"
#include "shell/root/root_tab_screens.h"
#include "shell/title/anime_details_page_state.h"
#include "shell/title/title_opener.h"

namespace quorvinel {
namespace {

const StartRoutineRegistration tournamentsScreenRoutine{
    {QStringLiteral("RootTabScreens.tournaments"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         RootTabScreens::instance().registerScreen(
             QStringLiteral("tournamentsScreen"),
             QUrl(QStringLiteral("qrc:/Quorvinel/Games/Tournaments/TournamentsScreen.qml")));
         // The title page opens a tournament as a standalone page over itself.
         AnimeDetailsPageServices::instance().openTournament = [](QQuickItem*, qint64 tournamentId, int round,
                                                                  qint64 entryId, qint64 postId) {
             const QVariantMap properties{{QStringLiteral("initialTournamentId"), int(tournamentId)},
                                          {QStringLiteral("initialRound"), round},
                                          {QStringLiteral("focusEntryId"), int(entryId)},
                                          {QStringLiteral("focusSourcePostId"), int(postId)},
                                          {QStringLiteral("standalone"), true},
                                          {QStringLiteral("openedAsPage"), true},
                                          {QStringLiteral("embeddedInRoot"), false}};
             launch([properties] {
                 return pushPageUntilClosed(QUrl(QStringLiteral("qrc:/Quorvinel/Games/Tournaments/TournamentsScreen.qml")),
                                            properties);
             });
         };
         co_return;
     }}};

}  // namespace
}  // namespace quorvinel
