// The watch tab shows the voice-over catalog as its voice-over panel. A
// launch of the catalog carries its request and a ticket; the tab opens the
// voice-over player with it and the ticket completes once the player closed.

#include "shell/voice_catalog/voice_over_catalog_panel.h"

#include "core/async/task.h"
#include "core/startup/start_routines.h"
#include "player/kodik/catalog/kodik_launch_request.h"
#include "player/kodik/catalog/kodik_launch_ticket.h"
#include "player/sources/voice_player_args.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "shell/watch/anime_watch_tab_state.h"

#include <QPointer>

namespace quorvinel {
namespace {

const QString kCatalogPanel = QStringLiteral("qrc:/Quorvinel/Player/Kodik/Catalog/KodikVoiceCatalog.qml");

player::VoicePlayerRequest selectionOf(const KodikLaunchRequest& request) {
    player::VoicePlayerRequest selection;
    selection.playerUrl = request.url;
    selection.sourceLink = request.link;
    selection.translation = request.translation;
    selection.season = request.season;
    selection.episode = request.episode;
    selection.startOver = request.startFromBeginning;
    selection.resumeEntry = request.resumeProgress;
    return selection;
}

void openChoice(watch::AnimeWatchTabState& tab, const QVariant& choice) {
    const QVariantMap map = choice.toMap();
    const QVariant request = map.value(QStringLiteral("request"));
    QPointer<KodikLaunchTicket> ticket = qobject_cast<KodikLaunchTicket*>(map.value(QStringLiteral("ticket")).value<QObject*>());
    const player::VoicePlayerRequest selection = request.metaType() == QMetaType::fromType<KodikLaunchRequest>()
                                                     ? selectionOf(request.value<KodikLaunchRequest>())
                                                     : watch::AnimeWatchTabState::voiceSelectionFrom(choice);
    launch([self = QPointer<watch::AnimeWatchTabState>(&tab), ticket, selection]() -> Task<void> {
        bool opened = false;
        try {
            if (self) {
                co_await self->openVoiceOverPlayer(selection);
                opened = true;
            }
        } catch (const std::exception& failure) {
            qWarning("Voice-over player failed: %s", failure.what());
        }
        if (ticket) ticket->complete(opened);
    });
}

const StartRoutineRegistration voiceOverCatalogPanelRoutine{
    {QStringLiteral("KodikVoiceCatalog.watchTabPanel"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         registerVoiceOverCatalogPanel();
         co_return;
     }}};

}  // namespace

void registerVoiceOverCatalogPanel() {
    watch::AnimeWatchTabHooks& hooks = watch::AnimeWatchTabHooks::instance();
    hooks.voiceOverCatalogPanelSource = QUrl(kCatalogPanel);
    hooks.openVoiceOverChoice = openChoice;
}
}  // namespace quorvinel
