#pragma once

class QQmlEngine;

namespace quorvinel {

class AppTexts;

// Wires the app language once: the translate functions read it from the
// settings, the app's translator answers qsTr()/qsTrId() through them, and a
// change of the settings' locale re-evaluates the texts of every engine that
// follows the language, then signals AppTexts::languageChanged. Returns the
// one AppTexts object.
AppTexts& connectAppLanguage();

// Makes `engine` re-evaluate its translated texts on every change of the app
// language, for as long as it lives. The engine of the main view follows it;
// so does any other engine that shows texts.
void followAppLanguage(QQmlEngine& engine);

}  // namespace quorvinel
