#include "profile/own/profile_tab_state.h"

#include "core/session/user_session.h"

namespace quorvinel {

ProfileTabState::ProfileTabState(QObject* parent) : QObject(parent), signedIn_(UserSession::instance().isSignedIn()) {
    connect(&UserSession::instance(), &UserSession::revisionChanged, this, [this] {
        const bool now = UserSession::instance().isSignedIn();
        if (now == signedIn_) return;
        signedIn_ = now;
        emit signedInChanged();
    });
}

QString ProfileTabState::pageKey() const {
    return signedIn_ ? QStringLiteral("profile_logged_in") : QStringLiteral("profile_guest");
}

}  // namespace quorvinel

#include "moc_profile_tab_state.cpp"
