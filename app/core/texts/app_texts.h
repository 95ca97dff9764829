#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

namespace quorvinel {

// The translate functions for QML, registered once as the singleton AppTexts.
// A binding that reads `language` is re-evaluated when languageChanged() is
// emitted, so views follow a language change without a restart:
//   text: AppTexts.language, AppTexts.tr("Войти")
class AppTexts : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)

public:
    explicit AppTexts(QObject* parent = nullptr);

    Q_INVOKABLE QString tr(const QString& text) const;
    Q_INVOKABLE QString trWith(const QString& text, const QVariantMap& values) const;
    Q_INVOKABLE QString keyed(const QString& key) const;

    // The app language as the language source answers it now.
    QString language() const;

signals:
    // Emit (call) it when the app language has changed.
    void languageChanged();
};

}  // namespace quorvinel
