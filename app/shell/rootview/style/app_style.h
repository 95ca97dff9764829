#pragma once

// The look every view shares. Qt 6.4 has no Material of the third
// generation, so the controls come from the Basic style, drawn in the
// theme's shapes and colours by the app's own style (buttons, fields,
// switches, dialogs, tabs), and the text in Roboto.

#include <QString>

namespace quorvinel {

inline const QString kAppFontFamily = QStringLiteral("Roboto");
// The app's style module; the controls it does not draw are Basic's.
inline const QString kAppControlsStyle = QStringLiteral("Quorvinel.Style");

// Before the first view that imports the controls loads: sets the style and,
// when the font is installed, makes Roboto the application font (the
// system's font stays otherwise); a missing display face stands for the
// application font. Later calls change nothing.
void applyAppStyle();
// The style alone, without the fonts: enough for a view that imports the
// controls to compile.
void applyAppControlsStyle();

// Whether the app font is installed on this machine.
bool appFontAvailable();

}  // namespace quorvinel
