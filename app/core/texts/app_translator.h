#pragma once

#include <QTranslator>

namespace quorvinel {

// Qt's translation hook over the app's own translate functions, installed on
// the application: qsTr() and tr() texts go through translateText, qsTrId()
// ids (no context) through translateKeyedText. It reads the app language on
// every call, so it never needs reloading; a language change only asks the
// engines to re-evaluate their texts.
class AppTranslator final : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

}  // namespace quorvinel
