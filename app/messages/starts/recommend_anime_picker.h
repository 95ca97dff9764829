#pragma once

// The recommendation picker dialog: the title sheet over the view's window,
// 780 wide and as high as the window minus 56 within 500..790.

#include "core/async/task.h"
#include "core/messages/message_body.h"
#include "messages/starts/recommend_anime_sheet_state.h"

#include <QList>
#include <QPointer>
#include <QQuickItem>

#include <optional>

namespace quorvinel {

class AnimeDetails;

// The dialog box's height for a window height.
double recommendAnimeDialogHeight(double windowHeight);

// A list title as a recommendation: trimmed texts, the known number of
// episodes or, below 1, the one its current episode label names.
AnimeRecommendationItem recommendationItemFromTitle(const AnimeDetails& title);

// One page of `userId`'s lists as recommendation items, as many as the
// server sent (the sheet leaves out those without an id or a title).
Task<QList<AnimeRecommendationItem>> loadRecommendationCandidates(qint64 userId, RecommendAnimePageRequest request);

// The chosen titles in the order picked, or none when the dialog closed
// without sending. `loads` defaults to the user's own lists (no quota).
Task<std::optional<QList<AnimeRecommendationItem>>> showRecommendAnimeSheet(
    QPointer<QQuickItem> view, qint64 userId, bool forEveningChat = false,
    std::optional<RecommendAnimeSheetLoads> loads = std::nullopt);

// The message attachment of chosen titles: "Совет аниме" for one,
// "Советы аниме · N" for several, the first title's page as its address.
PmAttachment recommendationAttachment(const QList<AnimeRecommendationItem>& items);

// The item of the app's active window to show dialogs over; null without one.
QQuickItem* activeWindowContentItem();

}  // namespace quorvinel
