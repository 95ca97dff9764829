#pragma once

// How the remote's arrows move focus on the TV title page, as a pure
// function over the page's targets: their ids, laid-out rectangles in scene
// coordinates and whether they can take focus. The view reports these and
// focuses the answer.

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvinel {

namespace tvnode {
inline const QString kBack = QStringLiteral("tvDetailsBack");
inline const QString kWatch = QStringLiteral("tvDetailsWatch");
inline const QString kVoice = QStringLiteral("tvDetailsVoice");
inline const QString kMyList = QStringLiteral("tvDetailsMyList");
inline const QString kHeader = QStringLiteral("tvDetailsHeader");
inline const QString kScreenshots = QStringLiteral("tvDetailsScreenshots");
inline const QString kDescription = QStringLiteral("tvDetailsDescription");
inline const QString kCharacters = QStringLiteral("tvDetailsCharacters");
QString topPosition(int index);
QString screenshot(int index);
}  // namespace tvnode

struct TvFocusTarget {
    QString id;
    std::optional<QRectF> rect;  // none: not laid out
    bool focusable = true;
};

struct TvFocusFacts {
    QList<TvFocusTarget> targets;
    // The target holding the primary focus (or containing it); empty: nothing.
    QString focused;
    bool screenshotsShown = false;
    bool descriptionShown = false;
    bool charactersShown = false;
    int screenshotCount = 0;
    int topCount = 0;
    int topColumns = 1;
};

struct TvFocusMove {
    bool handled = false;
    QString target;  // empty: focus stays
    bool operator==(const TvFocusMove&) const = default;
};

// Back, watch, voice, list, header, tops, [screenshots card, screenshots], [description], [characters].
QStringList spatialTargets(const TvFocusFacts& facts);
// Back, watch, voice, list, header, [screenshots card], [description], [characters].
QStringList orderedTargets(const TvFocusFacts& facts);
// Focused or containing the focus (a top position sits in the header, a screenshot in its card).
bool isFocusedNode(const TvFocusFacts& facts, const QString& node);
// The first top position index whose node is focused; −1 when none.
int focusedTopPositionIndex(const TvFocusFacts& facts);
// Of back, watch and voice the one horizontally nearest to `rect`'s centre.
QString nearestActionButton(const TvFocusFacts& facts, const std::optional<QRectF>& rect);
std::optional<QRectF> globalRectOf(const TvFocusFacts& facts, const QString& node);
// An arrow key's move; anything else is not handled.
TvFocusMove moveFocus(int key, const TvFocusFacts& facts);

}  // namespace quorvinel
