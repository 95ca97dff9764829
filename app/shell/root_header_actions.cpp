#include "shell/root_header_actions.h"

#include <QVariantMap>

namespace quorvinel {
namespace {

constexpr int kProfileTab = 3;

QVariantMap action(const char* kind) { return {{QStringLiteral("kind"), QString::fromLatin1(kind)}}; }
QVariantMap gap(int width) { return {{QStringLiteral("kind"), QStringLiteral("gap")}, {QStringLiteral("width"), width}}; }
QVariantMap downloads(int leftGap) {
    QVariantMap entry = action("downloads");
    entry.insert(QStringLiteral("leftGap"), leftGap);
    return entry;
}
// Profile settings for a signed-in user on the profile tab, or when forced.
QVariantMap settings(bool signedIn, int selectedTab, bool forceProfile = false) {
    QVariantMap entry = action("settings");
    entry.insert(QStringLiteral("profile"), signedIn && (selectedTab == kProfileTab || forceProfile));
    return entry;
}

}  // namespace

RootHeaderActionSet rootHeaderActionSetNamed(const QString& name) {
    if (name == QLatin1String("myList")) return RootHeaderActionSet::MyList;
    if (name == QLatin1String("profile")) return RootHeaderActionSet::Profile;
    if (name == QLatin1String("tournamentDetail")) return RootHeaderActionSet::TournamentDetail;
    if (name == QLatin1String("tournamentsFull")) return RootHeaderActionSet::TournamentsFull;
    if (name == QLatin1String("tournamentsShort")) return RootHeaderActionSet::TournamentsShort;
    if (name == QLatin1String("compact")) return RootHeaderActionSet::Compact;
    return RootHeaderActionSet::Default;
}

QVariantList rootHeaderActions(RootHeaderActionSet set, bool signedIn, int selectedTab) {
    QVariantList out;
    const auto account = [&] {
        out << (signedIn ? settings(true, selectedTab) : action("signIn"));
    };
    switch (set) {
    case RootHeaderActionSet::Default:
        out << action("theme");
        account();
        out << downloads(4);
        if (!signedIn) out << action("settingsIcon");
        break;
    case RootHeaderActionSet::MyList:
    case RootHeaderActionSet::Profile: {
        const bool profile = set == RootHeaderActionSet::Profile;
        if (profile && signedIn) out << action("visibility") << gap(8);
        out << action("theme") << gap(8);
        if (!signedIn) out << action("signIn") << gap(8);
        out << settings(signedIn, selectedTab, profile) << downloads(8) << gap(12);
        break;
    }
    case RootHeaderActionSet::TournamentDetail:
        out << action("theme") << gap(8);
        account();
        out << gap(8) << action("refresh") << gap(10);
        break;
    case RootHeaderActionSet::TournamentsFull:
        out << action("theme") << gap(8);
        account();
        break;
    case RootHeaderActionSet::TournamentsShort:
        out << action("theme");
        break;
    case RootHeaderActionSet::Compact:
        out << action("theme") << gap(8) << settings(signedIn, selectedTab);
        break;
    }
    return out;
}

}  // namespace quorvinel
