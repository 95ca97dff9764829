#pragma once

// The TV title lists, 24 a page with "Показать ещё": a catalog category's
// titles and a top list (at most 100). TvCategoryAnimeListScreen.qml and
// TvTopListScreen.qml show them.

#include "core/async/task.h"
#include "core/titles/anime_details.h"
#include "shell/home/title_list_services.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqml.h>

#include <optional>

namespace quorvinel::home {

class TvTitleListState : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QQuickItem* view MEMBER view_ NOTIFY changed)
    Q_PROPERTY(QString title MEMBER title_ NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY changed)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QVariantList titles READ titlesValue NOTIFY changed)

public:
    static constexpr int kPageSize = 24;

    bool loading() const { return loading_; }
    bool loadingMore() const { return loadingMore_; }
    bool hasMore() const { return hasMore_; }
    int page() const { return page_; }
    QString errorText() const { return errorText_; }
    const QList<AnimeDetails>& titles() const { return titles_; }
    QVariantList titlesValue() const;

    Q_INVOKABLE void start();
    Q_INVOKABLE void dispose();
    bool isShown() const { return started_ && !disposed_; }

    Task<void> load();
    Task<void> loadMore();
    Q_INVOKABLE void refresh() { (void)load(); }
    Q_INVOKABLE void showMore() { (void)loadMore(); }
    Task<void> openTitle(AnimeDetails title);
    Q_INVOKABLE void openTitleAt(int index);

signals:
    void changed();

protected:
    explicit TvTitleListState(QObject* parent);
    ~TvTitleListState() override;

    virtual Task<QList<AnimeDetails>> fetchPage(int page) = 0;
    // -1: no cap.
    virtual int cap() const { return -1; }
    // The list's own record opens when the lookup finds nothing.
    virtual bool opensOwnRecord() const = 0;

    TitleListServices services_;
    QString title_;

private:
    void repaint() { emit changed(); }
    bool current(quint64 gen) const { return isShown() && gen == generation_; }
    bool continues(int received) const;

    QPointer<QQuickItem> view_;
    bool started_ = false;
    bool disposed_ = false;
    quint64 generation_ = 0;
    int page_ = 1;
    bool loading_ = true;
    bool loadingMore_ = false;
    bool hasMore_ = true;
    QString errorText_;
    QList<AnimeDetails> titles_;
};

class TvCategoryAnimeListScreenState : public quorvinel::home::TvTitleListState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString subtitle MEMBER subtitle_ NOTIFY changed)
    Q_PROPERTY(QString categoryId MEMBER categoryId_ NOTIFY changed)
    // Given by the TV home and not used: the list is always newest first.
    Q_PROPERTY(QString sortField MEMBER sortField_ NOTIFY changed)
    Q_PROPERTY(QString sortOrder MEMBER sortOrder_ NOTIFY changed)

public:
    explicit TvCategoryAnimeListScreenState(QObject* parent = nullptr) : TvTitleListState(parent) {}

protected:
    Task<QList<AnimeDetails>> fetchPage(int page) override;
    bool opensOwnRecord() const override { return true; }

private:
    QString subtitle_;
    QString categoryId_;
    QString sortField_ = QStringLiteral("date");
    QString sortOrder_ = QStringLiteral("DESC");
};

class TvTopListScreenState : public quorvinel::home::TvTitleListState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int listType MEMBER listType_ NOTIFY changed)
    Q_PROPERTY(QString listData MEMBER listData_ NOTIFY changed)
    Q_PROPERTY(QVariant year READ yearValue WRITE setYearValue NOTIFY changed)

public:
    static constexpr int kMaxTitles = 100;

    explicit TvTopListScreenState(QObject* parent = nullptr) : TvTitleListState(parent) {}
    QVariant yearValue() const { return year_ ? QVariant(*year_) : QVariant(); }
    void setYearValue(const QVariant& year);

protected:
    Task<QList<AnimeDetails>> fetchPage(int page) override;
    int cap() const override { return kMaxTitles; }
    bool opensOwnRecord() const override { return false; }

private:
    int listType_ = 0;
    QString listData_;
    std::optional<QString> year_;
};

// The titles of a top list reply: map elements of "items" with an id of 1
// or more.
QList<AnimeDetails> topListTitles(const Json& payload);

}  // namespace quorvinel::home
