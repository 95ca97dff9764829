#include "core/app_language.h"

#include "core/settings/app_settings.h"
#include "core/texts/app_texts.h"
#include "core/texts/app_translator.h"
#include "core/texts/translate.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QQmlEngine>

namespace quorvinel {
namespace {

struct Language {
    AppTexts* texts = nullptr;
    AppTranslator* translator = nullptr;
    QList<QPointer<QQmlEngine>> engines;
};

Language& language() {
    static Language state;
    return state;
}

void onLanguageChanged() {
    Language& state = language();
    // Reinstalling the translator sends QEvent::LanguageChange to the
    // application and its windows, as Qt does for a new translation.
    if (QCoreApplication::instance()) {
        QCoreApplication::removeTranslator(state.translator);
        QCoreApplication::installTranslator(state.translator);
    }
    state.engines.removeAll(nullptr);
    for (const QPointer<QQmlEngine>& engine : std::as_const(state.engines)) engine->retranslate();
    emit state.texts->languageChanged();
}

}  // namespace

AppTexts& connectAppLanguage() {
    Language& state = language();
    if (state.texts) return *state.texts;
    // Both live until exit, like the settings.
    state.texts = new AppTexts;
    state.translator = new AppTranslator;
    setAppLanguageSource([] { return AppSettings::instance().localeCode(); });
    QCoreApplication::installTranslator(state.translator);
    QObject::connect(&AppSettings::instance(), &AppSettings::localeCodeChanged, state.texts, &onLanguageChanged);
    return *state.texts;
}

void followAppLanguage(QQmlEngine& engine) {
    connectAppLanguage();
    // The engine's texts follow the settings' language, also when the source
    // was pointed elsewhere since the first connection.
    setAppLanguageSource([] { return AppSettings::instance().localeCode(); });
    Language& state = language();
    if (!state.engines.contains(&engine)) state.engines.append(&engine);
}

}  // namespace quorvinel
