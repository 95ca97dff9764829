#include "core/texts/app_texts.h"

#include "core/texts/translate.h"

namespace quorvinel {

AppTexts::AppTexts(QObject* parent) : QObject(parent) {}

QString AppTexts::tr(const QString& text) const {
    return translateText(text);
}

QString AppTexts::trWith(const QString& text, const QVariantMap& values) const {
    return translateTextWith(text, values);
}

QString AppTexts::keyed(const QString& key) const {
    return translateKeyedText(key);
}

QString AppTexts::language() const {
    return appLanguage();
}

}  // namespace quorvinel
