#pragma once

// The support board view's state: the board shown, the first load and a
// refresh, the selected tab and the one open question. Both survive reloads.

#include "core/async/task.h"
#include "social/support_board/support_board.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvinel {

// A link text as the board opens it: trimmed; no address or no scheme gives
// "https://" + text; an empty text gives an empty address.
QUrl supportBoardLinkAddress(const QString& link);

class SupportBoardScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // true: the packaged file only; false: the server's board with its cache.
    Q_PROPERTY(bool packagedOnly READ packagedOnly WRITE setPackagedOnly NOTIFY packagedOnlyChanged)
    // Where notices about links are shown.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(bool hasBoard READ hasBoard NOTIFY changed)
    // { title, subtitle, announcements, faqs, information }; empty before a board.
    Q_PROPERTY(QVariantMap board READ boardMap NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    Q_PROPERTY(int tab READ tab NOTIFY tabChanged)
    Q_PROPERTY(QString expandedFaqKey READ expandedFaqKey NOTIFY expandedFaqKeyChanged)

public:
    explicit SupportBoardScreenState(QObject* parent = nullptr);

    void classBegin() override {}
    void componentComplete() override;

    bool packagedOnly() const { return packagedOnly_; }
    void setPackagedOnly(bool packagedOnly);
    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);

    bool hasBoard() const { return board_.has_value(); }
    const std::optional<SupportBoard>& board() const { return board_; }
    QVariantMap boardMap() const { return boardMap_; }
    QString title() const;
    QString subtitle() const;
    QString error() const { return error_.value_or(QString()); }
    bool loading() const { return loading_; }
    bool refreshing() const { return refreshing_; }
    int tab() const { return tab_; }
    QString expandedFaqKey() const { return expandedFaqKey_.value_or(QString()); }

    Task<void> load(bool force = false);
    // Clears the server board's cache (remote mode), then a forced load.
    Task<void> refreshBoard();
    Task<void> openLinkTask(QString link);

    Q_INVOKABLE void selectTab(int tab);
    // Closes the question when it is open, else opens it and closes the other.
    Q_INVOKABLE void toggleFaq(const QString& key);
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void openLink(const QString& link);

signals:
    void changed();
    void packagedOnlyChanged();
    void viewChanged();
    void tabChanged();
    void expandedFaqKeyChanged();

private:
    bool packagedOnly_ = false;
    QPointer<QQuickItem> view_;
    std::optional<SupportBoard> board_;
    QVariantMap boardMap_;
    std::optional<QString> error_;
    bool loading_ = true;
    bool refreshing_ = false;
    int tab_ = 0;
    std::optional<QString> expandedFaqKey_;
};

}  // namespace quorvinel
