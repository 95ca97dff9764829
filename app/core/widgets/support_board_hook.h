#pragma once

// Where the support board's view comes from: the support board area sets
// its view's address at start-up; until then the page shows its frame only.

#include <QObject>
#include <QUrl>
#include <QtQml/qqml.h>

namespace quorvinel {

class SupportBoardHook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QUrl boardSource READ boardSource NOTIFY boardSourceChanged)

public:
    static SupportBoardHook& instance();
    static SupportBoardHook* create(QQmlEngine*, QJSEngine*);

    QUrl boardSource() const { return boardSource_; }
    void setBoardSource(const QUrl& source);

signals:
    void boardSourceChanged();

private:
    SupportBoardHook() = default;
    QUrl boardSource_;
};

}  // namespace quorvinel
