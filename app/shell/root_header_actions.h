#pragma once

// The root screen's header action sets: which circular buttons a header
// shows, in order, with the gaps between them. Each entry is a map with a
// "kind" ("theme", "signIn", "settings", "settingsIcon", "downloads",
// "visibility", "refresh" or "gap"), a "width" for gaps, a "leftGap" for the
// downloads indicator (whose gap goes with it: it takes no room while idle)
// and, for "settings", "profile": true when it opens the profile settings.

#include <QString>
#include <QVariantList>

namespace quorvinel {

enum class RootHeaderActionSet {
    Default,           // the phone app bar of the tournaments tab
    MyList,            // the my-list tab's app bar and header row
    Profile,           // the phone app bar of the profile tab
    TournamentDetail,  // the phone app bar while a tournament is open
    TournamentsFull,   // the tournaments page's own header, roomy layouts
    TournamentsShort,  // the same, short
    Compact,           // the my-list page's own header in the wide layout
};

// The set by its name ("default", "myList", "profile", "tournamentDetail",
// "tournamentsFull", "tournamentsShort", "compact"); Default for others.
RootHeaderActionSet rootHeaderActionSetNamed(const QString& name);

QVariantList rootHeaderActions(RootHeaderActionSet set, bool signedIn, int selectedTab);

}  // namespace quorvinel
