#pragma once

#include <QString>

namespace quorvinel {

// The display face of the wheel's stage and the account chronicle's days.
// The app does not ship it: where it is not installed the app's style makes
// it stand for the app font, so those texts never fall to whatever face the
// system picks for an unknown family.
inline const QString kDisplayFontFamily = QStringLiteral("ArcaneHUD");

// The icons' face (a system font).
inline const QString kIconFontFamily = QStringLiteral("Material Icons");

}  // namespace quorvinel
