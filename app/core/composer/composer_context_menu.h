#pragma once

// The selection menu of a composer field. With formatting the app opens its
// own format menu in a modal popup on the window's overlay (the formatting
// panel over the field's selection items); without, a standard menu of the
// field's own items. A Qt Quick text field offers no selection items of its
// own, so they are built here from its state.

#include "core/composer/composer_menu_items.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqml.h>

#include <functional>
#include <optional>
#include <vector>

namespace quorvinel {

// Cut and copy with a selection, paste when the field can paste, select all
// unless all is selected; each runs the field's own action.
std::vector<ComposerMenuItem> composerFieldMenuItems(QQuickItem* field);

// The label a standard menu shows for one of the field's kinds.
QString platformMenuItemLabel(ComposerMenuItemKind kind);

struct SelectionMenuAnchors {
    QPointF primary;
    std::optional<QPointF> secondary;
};

// Scene coordinates. With a selection: the top of its start rectangle and the
// bottom of its end rectangle; otherwise the pointer (field coordinates).
SelectionMenuAnchors selectionMenuAnchors(QQuickItem* field, QPointF pointer);

// After the current frame (a posted call here), when the field can take the
// focus: the focus and a request for the on-screen keyboard.
void reopenSoftKeyboard(QQuickItem* focusNode);

// The field's own selection toolbar and other selection menus do not exist
// on this platform; what is left is the close callback and the keyboard.
void closeMessageFormatContextMenu(QQuickItem* field, const std::function<void()>& close, QQuickItem* focusNode,
                                   bool reopenKeyboard);

// The selection menu `field` asks for at `pointer` (field coordinates):
// with formatting a MessageFormatContextMenuHost with the field's items,
// else the standard menu of those items. False when nothing opened.
bool buildComposerContextMenu(QQuickItem* field, QPointF pointer, bool formattingOffered = true);

// The item that Qt Quick Controls' popups of `item`'s window sit in; made
// when `popup` is parented to `item`. Null without a window.
QQuickItem* placePopupOnOverlay(QObject* popup, QQuickItem* item);

// The items of a menu for a view: maps of kind and label (a source text).
class ComposerMenuItemsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the composer menu")
    Q_PROPERTY(QVariantList items READ itemsForView CONSTANT)
    Q_PROPERTY(QQuickItem* field READ field CONSTANT)

public:
    ComposerMenuItemsModel(QQuickItem* field, std::vector<ComposerMenuItem> items, QObject* parent = nullptr);

    QQuickItem* field() const { return field_; }
    const std::vector<ComposerMenuItem>& menuItems() const { return items_; }
    virtual QVariantList itemsForView() const;
    // The item's own action (the standard menu).
    Q_INVOKABLE void runOwnAction(int index);

protected:
    QPointer<QQuickItem> field_;
    std::vector<ComposerMenuItem> items_;
};

// The format menu's content: counts itself among the open menus for its
// whole life and runs the items row's presses.
class MessageFormatContextMenuRouteState : public quorvinel::ComposerMenuItemsModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the format menu")
    Q_PROPERTY(QPointF primaryAnchor READ primaryAnchor CONSTANT)
    Q_PROPERTY(QPointF secondaryAnchor READ secondaryAnchor CONSTANT)
    Q_PROPERTY(bool hasSecondaryAnchor READ hasSecondaryAnchor CONSTANT)
    Q_PROPERTY(bool hasItems READ hasItems CONSTANT)

public:
    // `fieldItems` as the field offers them; the row shows them ordered,
    // relabelled and with a delete item.
    MessageFormatContextMenuRouteState(QQuickItem* field, const std::vector<ComposerMenuItem>& fieldItems,
                                       SelectionMenuAnchors anchors, QObject* parent = nullptr);
    ~MessageFormatContextMenuRouteState() override;

    QPointF primaryAnchor() const { return anchors_.primary; }
    QPointF secondaryAnchor() const { return anchors_.secondary.value_or(anchors_.primary); }
    bool hasSecondaryAnchor() const { return anchors_.secondary.has_value(); }
    bool hasItems() const { return !items_.empty(); }
    QVariantList itemsForView() const override;

    // One button of the row, by the row's index.
    Q_INVOKABLE void pressItem(int index);
    // The back button: back to typing.
    Q_INVOKABLE void back();
    // The view reports that the popup has closed.
    Q_INVOKABLE void routeClosed() { emit closed(); }

protected:
    // Escape pressed in the field (which keeps the focus) closes the menu
    // instead of reaching the screens behind it.
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The menu is to close (the route's closeWithRootNavigator).
    void closeRequested();
    void closed();

private:
    void close(bool reopenKeyboard);
    // The field left the view (hidden, or gone with its screen): the menu
    // would float over whatever comes next, acting on nothing.
    void fieldGone();

    SelectionMenuAnchors anchors_;
};

// What a composer field gets in place of its toolbar: opens the format menu
// at most once, and only while no other menu is scheduled or open.
class MessageFormatContextMenuHost : public QObject {
    Q_OBJECT
public:
    MessageFormatContextMenuHost(QQuickItem* field, std::vector<ComposerMenuItem> items, SelectionMenuAnchors anchors);
    // A host that goes before its menu showed or closed frees the next one.
    ~MessageFormatContextMenuHost() override;

    bool shown() const { return shown_; }
    // False when nothing happens. The host deletes itself once the menu has
    // closed or failed to open.
    bool open();

    static QUrl routeUrl();
    // An empty URL restores the real view.
    static void setRouteUrlForTesting(const QUrl& url);

private:
    void push();
    void pushMenu();
    void finish();

    QPointer<QQuickItem> field_;
    std::vector<ComposerMenuItem> items_;
    SelectionMenuAnchors anchors_;
    QPointer<QObject> route_;
    bool shown_ = false;
    bool finished_ = false;
};

}  // namespace quorvinel
