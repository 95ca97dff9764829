#include "core/app_language.h"

#include "core/settings/app_settings.h"
#include "core/texts/app_texts.h"
#include "core/texts/translate.h"

namespace quorvinel {

AppTexts& connectAppLanguage() {
    static AppTexts* texts = [] {
        auto* object = new AppTexts;  // lives until exit, like the settings
        setAppLanguageSource([] { return AppSettings::instance().localeCode(); });
        auto last = std::make_shared<QString>(AppSettings::instance().localeCode());
        QObject::connect(&AppSettings::instance(), &AppSettings::changed, object, [object, last] {
            const QString now = AppSettings::instance().localeCode();
            if (now == *last) return;
            *last = now;
            emit object->languageChanged();
        });
        return object;
    }();
    return *texts;
}

}  // namespace quorvinel
