#pragma once

// One curated top list with its two origin tabs, 30 entries a page, never
// more than 100. TopListScreen.qml shows it.

#include "core/async/task.h"
#include "core/catalog/top_list_entry.h"
#include "shell/home/title_list_services.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqml.h>

namespace quorvinel::home {

class TopListScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* view MEMBER view_ NOTIFY changed)
    Q_PROPERTY(QString title MEMBER title_ NOTIFY changed)
    Q_PROPERTY(int listType MEMBER listType_ NOTIFY changed)
    Q_PROPERTY(QString listData MEMBER listData_ NOTIFY changed)
    Q_PROPERTY(QVariant year READ yearValue WRITE setYearValue NOTIFY changed)
    Q_PROPERTY(int originTab READ originTab NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY changed)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QVariantList entries READ entriesValue NOTIFY changed)
    Q_PROPERTY(bool opening READ opening NOTIFY changed)

public:
    static constexpr int kPageSize = 30;
    static constexpr int kMaxEntries = 100;
    static constexpr double kLoadMoreDistance = 300;

    explicit TopListScreenState(QObject* parent = nullptr);
    ~TopListScreenState() override;

    QVariant yearValue() const { return year_ ? QVariant(*year_) : QVariant(); }
    void setYearValue(const QVariant& year);
    int originTab() const { return originTab_; }
    bool loading() const { return loading_; }
    bool loadingMore() const { return loadingMore_; }
    bool hasMore() const { return hasMore_; }
    int page() const { return page_; }
    QString errorText() const { return errorText_; }
    const QList<TopListEntry>& entries() const { return entries_; }
    QVariantList entriesValue() const;
    // The progress dialog of an opening is up.
    bool opening() const { return opening_; }

    Q_INVOKABLE void start();
    Q_INVOKABLE void dispose();
    bool isShown() const { return started_ && !disposed_; }

    Task<void> load();
    Task<void> loadMore();
    Q_INVOKABLE void refresh();
    // A tab change to another index: remembered, the list jumps to the top
    // (jumpToTopRequested) and page 1 loads.
    Q_INVOKABLE void selectOriginTab(int index);
    Q_INVOKABLE void onScroll(double offset, double maxExtent);
    Task<void> openEntry(TopListEntry entry);
    Q_INVOKABLE void openEntryAt(int index);

    QString origin() const { return originTab_ == 1 ? QStringLiteral("non_japanese") : QStringLiteral("japanese"); }

signals:
    void changed();
    void jumpToTopRequested();

private:
    void repaint() { emit changed(); }
    AnimeTopListRequest request(int page, const QString& origin) const;
    bool current(quint64 gen) const { return isShown() && gen == generation_; }

    QPointer<QQuickItem> view_;
    TitleListServices services_;
    QString title_;
    int listType_ = 0;
    QString listData_;
    std::optional<QString> year_;
    bool started_ = false;
    bool disposed_ = false;
    int originTab_ = 0;
    quint64 generation_ = 0;
    int page_ = 1;
    bool loading_ = true;  // the first load shows as under way from the first frame
    bool loadingMore_ = false;
    bool hasMore_ = true;
    QString errorText_;
    QList<TopListEntry> entries_;
    bool opening_ = false;
};

}  // namespace quorvinel::home
