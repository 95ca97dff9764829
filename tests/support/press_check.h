#pragma once

// One press, one action, as a test. Qt Quick 6.4 gives a press to every
// pointer handler under it that only watches (a TapHandler with the default
// drag-threshold policy takes a passive grab), and to the handlers of the
// items under those: a TapHandler inside a tappable row, card or button acts
// together with the one beneath it. An inner
// handler takes its press alone with an exclusive policy (ReleaseWithinBounds
// or WithinBounds); one that shares it on purpose says why in a property
//     property string sharesPressBecause: "…"
// and is left out; so is, as the one beneath, a handler that only watches
// presses and says so the same way, or one that leaves presses on the
// controls inside its item alone (BackgroundTapHandler).

#include <QStringList>

class QQuickItem;

namespace quorvinel::test {

// Every shown TapHandler under `root` with the drag-threshold policy and no
// reason to share, whose press (at the middle of where its item takes
// presses) also reaches a handler for one of its buttons on an ancestor (a
// TapHandler, a MouseArea, a button). One line each, "inner handler <- the
// ancestor". Siblings stacked over a tappable layer (controls over a
// picture) are not looked for: the views' own tests click those.
QStringList sharedPressHandlers(QQuickItem* root);

// From now on every press on a window of the program is checked first, and a
// handler found sharing its press fails the running case once; as long as
// a QmlTestLoader lives (it calls these).
void watchPressesForSharedHandlers();
void stopWatchingPresses();

}  // namespace quorvinel::test
