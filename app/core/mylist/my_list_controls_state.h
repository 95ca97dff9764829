#pragma once

// The search text and sort order of the my-list screen, whether the screen
// keeps them itself or hands them to its host, with the search debounce and
// the focus returns of the TV dialogs. The screen's state owns one.

#include "core/async/one_shot_timer.h"
#include "core/enums/app_enums.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QQuickItem>

namespace quorvinel {

class MyListControlsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // On TV every search change commits at once.
    Q_PROPERTY(bool tv READ tv WRITE setTv NOTIFY tvChanged)
    // The screen's route is current (shown) and its part of the tree is not muted (visible).
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    Q_PROPERTY(bool screenVisible READ screenVisible WRITE setScreenVisible NOTIFY screenVisibleChanged)
    // A controlled screen shows the host's values and hands changes to the
    // host when it takes them (hostTakesSearch, hostTakesSort).
    Q_PROPERTY(bool controlled READ controlled WRITE setControlled NOTIFY controlledChanged)
    Q_PROPERTY(bool hostTakesSearch MEMBER hostTakesSearch_ NOTIFY controlledChanged)
    Q_PROPERTY(bool hostTakesSort MEMBER hostTakesSort_ NOTIFY controlledChanged)
    Q_PROPERTY(QString hostSearchText MEMBER hostSearchText_ NOTIFY effectiveChanged)
    Q_PROPERTY(int hostSort MEMBER hostSort_ NOTIFY effectiveChanged)
    Q_PROPERTY(QString ownSearchText READ ownSearchText NOTIFY effectiveChanged)
    Q_PROPERTY(int ownSort READ ownSort NOTIFY effectiveChanged)
    Q_PROPERTY(QString effectiveSearchText READ effectiveSearchText NOTIFY effectiveChanged)
    Q_PROPERTY(int effectiveSort READ effectiveSort NOTIFY effectiveChanged)

public:
    static constexpr std::chrono::milliseconds kSearchDebounce{280};

    explicit MyListControlsState(QObject* parent = nullptr);

    bool tv() const { return tv_; }
    void setTv(bool tv);
    bool shown() const { return shown_; }
    void setShown(bool shown);
    bool screenVisible() const { return visible_; }
    void setScreenVisible(bool visible);
    bool controlled() const { return controlled_; }
    void setControlled(bool controlled);
    void setHostTakes(bool search, bool sort);
    void setHostValues(QString searchText, int sort);

    QString ownSearchText() const { return ownSearchText_; }
    int ownSort() const { return int(ownSort_); }
    QString effectiveSearchText() const { return controlled_ ? hostSearchText_ : ownSearchText_; }
    int effectiveSort() const { return controlled_ ? hostSort_ : int(ownSort_); }

    // Trimmed, then committed now (immediate, or on TV) or 280 ms after the
    // last call while the screen is still shown.
    Q_INVOKABLE void applySearchText(const QString& text, bool immediate = false);
    Q_INVOKABLE void _commitSearchText(const QString& text);
    Q_INVOKABLE void setSort(int mode);
    // After the next frame, while the screen is shown and visible, gives the
    // item the focus again. Nothing while the screen is not visible.
    Q_INVOKABLE void _refocusAfterFrame(QQuickItem* item);
    // The field's text at a rebuild: left alone while focused and typing,
    // else the committed text.
    Q_INVOKABLE bool searchFieldNeedsReset(const QString& fieldText, bool fieldFocused) const;

    bool searchPending() const { return searchDebounce_.isActive(); }

signals:
    void tvChanged();
    void shownChanged();
    void screenVisibleChanged();
    void controlledChanged();
    void effectiveChanged();
    // The host's onSearchChanged and onSortChanged.
    void searchChanged(const QString& text);
    void sortChanged(int mode);

private:
    bool tv_ = false;
    bool shown_ = true;
    bool visible_ = true;
    bool controlled_ = false;
    bool hostTakesSearch_ = false;
    bool hostTakesSort_ = false;
    QString hostSearchText_;
    int hostSort_ = 0;
    QString ownSearchText_;
    MyListSortMode ownSort_ = MyListSortMode::Newest;
    OneShotTimer searchDebounce_;
};

// Gives the item the focus when it can take it and has not got it.
void refocusAndRequestSync(QQuickItem* item);

}  // namespace quorvinel
