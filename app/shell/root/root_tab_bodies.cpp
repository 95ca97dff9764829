#include "shell/root/root_tab_bodies.h"

#include <optional>

namespace quorvinel {

RootTabBodyFrame rootTabBodyFrame(RootTabBody body, AppFormFactor formFactor) {
    const bool tv = formFactor == AppFormFactor::Tv;
    const bool desktop = formFactor == AppFormFactor::Desktop;
    switch (body) {
        case RootTabBody::Messages:
            return {tv || desktop ? 1560.0 : 0.0, false, false};
        case RootTabBody::Profile:
            if (tv) return {0, false, true};
            return {desktop ? 1540.0 : 0.0, false, false};
        case RootTabBody::AccountRoute:
            return desktop ? RootTabBodyFrame{1320, true, false} : RootTabBodyFrame{};
        case RootTabBody::Schedule:
            return {desktop ? 1600.0 : 0.0, false, false};
    }
    return {};
}

double RootTabBodies::maxWidth(const QString& body, bool tv, bool desktop) const {
    std::optional<RootTabBody> kind;
    if (body == u"messages") kind = RootTabBody::Messages;
    else if (body == u"profile") kind = RootTabBody::Profile;
    else if (body == u"account") kind = RootTabBody::AccountRoute;
    else if (body == u"schedule") kind = RootTabBody::Schedule;
    if (!kind) return 0;
    const AppFormFactor formFactor = tv ? AppFormFactor::Tv : (desktop ? AppFormFactor::Desktop : AppFormFactor::Phone);
    return rootTabBodyFrame(*kind, formFactor).maxWidth;
}

}  // namespace quorvinel

#include "moc_root_tab_bodies.cpp"
