#pragma once

namespace quorvinel {

class AppTexts;

// Makes the translate functions read the app language from the settings and
// returns the one AppTexts object, which signals every change of it.
AppTexts& connectAppLanguage();

}  // namespace quorvinel
