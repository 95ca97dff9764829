#pragma once

// What the creation sheet's character views show: a candidate card's model
// with its source anime, the chosen characters' avatars, the anime dialog's
// size and the round duration chips' labels. TournamentCreateViews hands
// them to QML.

#include "games/tournaments/tournament_candidates.h"

#include <QObject>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;

namespace quorvinel {

struct TournamentCharacterCard {
    // The candidate's source posts; without them, entries made from the
    // source ids and titles (the longer list decides), with the only year
    // when there is exactly one.
    static QList<TournamentSourcePost> sourceAnime(const TournamentCandidate& candidate);
    static constexpr double kAvatarAreaWidth = 118;
    static double avatarAreaHeight(const TournamentCandidate& candidate) {
        return sourceAnime(candidate).isEmpty() ? 72 : 88;
    }
};

// {entityKey, title, image, initial, selected, animeCount, animeBadge,
//  avatarHeight, bottomText, homonymText, dialogTitle, animeEntries:
//  [{title, detail}]}
QVariantMap tournamentCharacterCardModel(const TournamentCandidate& candidate, bool selected);
// {entityKey, title, image}
QVariantMap tournamentSelectedAvatarModel(const TournamentCandidate& candidate);
// The first character of the trimmed name, upper-cased; empty for none.
QString tournamentCharacterInitial(const QString& name);
// "{count} день" for exactly 1, "{count} дня" for every other duration.
QString tournamentRoundDurationLabel(double days);
// The anime dialog's list box for a window and a number of entries.
QSizeF tournamentCharacterAnimeDialogSize(double windowWidth, double windowHeight, int entries);
// A picker card's height: 190, and 54 more for a text scale of 2 or above
// (in proportion between 1 and 2), so four-line names still fit.
double tournamentPickerCardHeight(double textScale);
// Whether the picker's bottom bar stacks its texts above a full-width
// button: a sheet narrower than 420 or a text scale above 1.3.
bool tournamentPickerBarStacked(double sheetWidth, double textScale);

class TournamentCreateViews : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TournamentCreateViews(QObject* parent = nullptr) : QObject(parent) {}
    static TournamentCreateViews* create(QQmlEngine*, QJSEngine*) { return new TournamentCreateViews; }

    Q_INVOKABLE QString durationLabel(double days) const { return tournamentRoundDurationLabel(days); }
    Q_INVOKABLE QString initialOf(const QString& name) const { return tournamentCharacterInitial(name); }
    Q_INVOKABLE QSizeF animeDialogSize(double windowWidth, double windowHeight, int entries) const {
        return tournamentCharacterAnimeDialogSize(windowWidth, windowHeight, entries);
    }
    Q_INVOKABLE double pickerCardHeight(double textScale) const { return tournamentPickerCardHeight(textScale); }
    Q_INVOKABLE bool pickerBarStacked(double sheetWidth, double textScale) const {
        return tournamentPickerBarStacked(sheetWidth, textScale);
    }
};

}  // namespace quorvinel
