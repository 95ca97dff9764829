#pragma once

// What the auth gate tells a guest for each screen that needs an account:
// source texts (views translate them) and the rounded Material icon names.

#include "core/enums/app_enums.h"

#include <QString>

#include <array>

namespace quorvinel {

struct AuthGateFeature {
    QString icon;
    QString title;
    QString text;
    bool operator==(const AuthGateFeature&) const = default;
};

struct AuthGateContent {
    QString icon;
    QString title;
    QString headline;
    QString body;
    QString signInLabel;
    QString registrationLabel;
    QString showcaseTitle;
    QString showcaseSubtitle;
    std::array<AuthGateFeature, 4> features;
};

AuthGateContent authGateContent(AuthGateKind kind);

}  // namespace quorvinel
