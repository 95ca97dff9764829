#pragma once

// The search page over one personal conversation: what the field holds, the
// rows found (the sender's name, else "Сообщение", and a preview of the
// text), and the texts of its empty, short-query and failed states.

#include "core/async/task.h"
#include "core/messages/pm_search_requests.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace quorvinel {

class PmMessageSearchState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double userId READ qmlUserId WRITE setQmlUserId NOTIFY changed)
    Q_PROPERTY(double peerId READ qmlPeerId WRITE setQmlPeerId NOTIFY changed)
    Q_PROPERTY(QVariantList results READ results NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    // The line shown instead of rows: the short-query hint, "nothing found"
    // or the failure; empty while rows show.
    Q_PROPERTY(QString notice READ notice NOTIFY changed)

public:
    static constexpr int kLimit = 120;
    using Search = std::function<Task<QList<PmSearchResult>>(qint64 userId, qint64 peerId, QString query, int limit)>;
    // Test seam: the search of every state made after it (none: the server's).
    static void setSearchForTesting(Search search);

    explicit PmMessageSearchState(QObject* parent = nullptr);

    qint64 userId = 0;
    qint64 peerId = 0;
    // Searches for the field's text; a later query drops an earlier one's rows.
    Task<void> search(QString query);
    Q_INVOKABLE void setQuery(const QString& query);
    // The id a tapped row closes the page with; 0 for none.
    Q_INVOKABLE static double chosenId(double id) { return id >= 1 ? id : 0; }

    QVariantList results() const;
    bool isLoading() const { return isLoading_; }
    QString notice() const { return notice_; }

signals:
    void changed();

private:
    double qmlUserId() const { return double(userId); }
    void setQmlUserId(double id) { userId = qint64(id); }
    double qmlPeerId() const { return double(peerId); }
    void setQmlPeerId(double id) { peerId = qint64(id); }

    Search search_;
    QList<PmSearchResult> results_;
    bool isLoading_ = false;
    QString notice_;
    quint64 generation_ = 0;
};

}  // namespace quorvinel
