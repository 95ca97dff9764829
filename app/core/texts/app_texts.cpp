#include "core/texts/app_texts.h"

#include "core/texts/translate.h"

namespace quorvinel {

AppTexts::AppTexts(QObject* parent) : QObject(parent) {}

QString AppTexts::fill(const QString& text, const QVariantMap& values) const {
    QString result = text;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        result.replace(u'{' + it.key() + u'}', it.value().isNull() ? QString() : it.value().toString());
    return result;
}

QString AppTexts::language() const {
    return appLanguage();
}

}  // namespace quorvinel

#include "moc_app_texts.cpp"
