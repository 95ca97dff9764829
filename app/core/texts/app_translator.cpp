#include "core/texts/app_translator.h"

#include "core/texts/translate.h"

namespace quorvinel {

QString AppTranslator::translate(const char* context, const char* sourceText, const char*, int) const {
    if (!sourceText) return {};
    const QString text = QString::fromUtf8(sourceText);
    // qsTrId() and qtTrId() pass no context.
    if (!context || !*context) return translateKeyedText(text);
    return translateText(text);
}

}  // namespace quorvinel
