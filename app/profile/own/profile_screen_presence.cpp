#include "profile/own/profile_screen_presence.h"

namespace quorvinel {
namespace {

QSet<const QObject*>& shownProfileScreens() {
    static QSet<const QObject*> screens;
    return screens;
}

}  // namespace

void ProfileScreenPresence::setShown(QObject* screen, bool shown) {
    if (!screen) return;
    if (shown) shownProfileScreens().insert(screen);
    else shownProfileScreens().remove(screen);
}

bool ProfileScreenPresence::isShown(const QObject* screen) { return shownProfileScreens().contains(screen); }

qsizetype ProfileScreenPresence::count() { return shownProfileScreens().size(); }

void ProfileScreenPresence::resetForTesting() { shownProfileScreens().clear(); }

}  // namespace quorvinel
