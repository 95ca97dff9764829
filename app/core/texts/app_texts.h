#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

namespace quorvinel {

// The app language as QML and C++ see it, registered as the singleton AppTexts
// of Quorvinel.Core. Views translate with qsTr("Войти") and qsTrId("nav_home"):
// the app's translator answers them through translateText and
// translateKeyedText, and every engine following the app language
// re-evaluates them when it changes. Texts with placeholders translate their
// pattern first, then fill it:
//   text: AppTexts.fill(qsTr("Был в сети {date}"), {date: lastSeen})
class AppTexts : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)

public:
    explicit AppTexts(QObject* parent = nullptr);

    // Every "{name}" of `text` replaced by its value's text form (null
    // removes it), in the map's key order; placeholders without a value stay.
    Q_INVOKABLE QString fill(const QString& text, const QVariantMap& values) const;

    // The app language as the language source answers it now.
    QString language() const;

signals:
    // After every change of the app language, once the engines following it
    // have re-evaluated their texts.
    void languageChanged();
};

}  // namespace quorvinel
