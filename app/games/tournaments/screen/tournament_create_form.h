#pragma once

// The state of one open tournament creation sheet: its fields and choices,
// the default titles, saved vote formats, the years and the candidate filter
// signature that ties a manual character selection to its filters, the
// character picker's opening, and the submit with its checks and request.

#include "tournament_api.h"
#include "tournament_character_picker.h"

#include "games/tournaments/tournament_candidates.h"
#include "games/tournaments/tournament_records.h"

#include "core/async/task.h"
#include "core/users/user_account.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqml.h>

#include <memory>
#include <optional>

namespace quorvinel {

class TournamentsScreenState;

// Distinct years 1900..2100, ascending; an empty text gives none. Throws
// FormatException("Укажите годы через запятую, например: 2025, 2026.").
QList<qint64> parseTournamentYears(const QString& text);

class TournamentCreateForm : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the tournaments screen")
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY changed)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY changed)
    Q_PROPERTY(QString labelRu READ labelRu WRITE setLabelRu NOTIFY changed)
    Q_PROPERTY(QString labelUk READ labelUk WRITE setLabelUk NOTIFY changed)
    Q_PROPERTY(QString labelEn READ labelEn WRITE setLabelEn NOTIFY changed)
    Q_PROPERTY(QString years READ years WRITE setYears NOTIFY changed)
    Q_PROPERTY(QString categories READ categories WRITE setCategories NOTIFY changed)
    Q_PROPERTY(QString excludedCategories READ excludedCategories WRITE setExcludedCategories NOTIFY changed)
    Q_PROPERTY(QString genre READ genre WRITE setGenre NOTIFY changed)
    Q_PROPERTY(QString candidateLimit READ candidateLimit WRITE setCandidateLimit NOTIFY changed)
    Q_PROPERTY(QString rounds READ rounds WRITE setRounds NOTIFY changed)
    Q_PROPERTY(QString participantType READ participantType NOTIFY changed)
    Q_PROPERTY(QString voteMode READ voteMode NOTIFY changed)
    Q_PROPERTY(int savedFormatId READ savedFormatIdForQml NOTIFY changed)
    Q_PROPERTY(double roundDuration READ roundDuration NOTIFY changed)
    Q_PROPERTY(QString seedStrategy READ seedStrategy NOTIFY changed)
    Q_PROPERTY(bool submitting READ submitting NOTIFY changed)
    Q_PROPERTY(bool stale READ stale NOTIFY changed)
    Q_PROPERTY(QVariantList selectedAvatars READ selectedAvatars NOTIFY changed)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY changed)
    Q_PROPERTY(QString note READ note NOTIFY changed)
    // The offered saved formats: [{id, label}].
    Q_PROPERTY(QVariantList savedFormats READ savedFormats NOTIFY changed)

public:
    TournamentCreateForm(TournamentsScreenState* screen, UserAccount account,
                         std::shared_ptr<TournamentApi> api, QObject* parent = nullptr);
    ~TournamentCreateForm() override;

    static QString candidateFilterSignature(const QString& included, const QString& excluded, const QString& genre,
                                            const QString& mode, const QString& label, const QString& labelRu,
                                            const QString& labelUk, const QString& labelEn, qint64 savedFormatId,
                                            const QString& yearsText);
    static bool offersSavedFormat(const TournamentVoteFormat& format);
    // "Лучшее аниме {year} года" / "Лучшие персонажи {year} года".
    static QString defaultAnimeTitle(int year);
    static QString defaultPersonTitle(int year);

    // --- choices (each rebuilds the sheet) ---
    Q_INVOKABLE void setParticipantType(const QString& type);
    Q_INVOKABLE void setVoteMode(const QString& mode);
    Q_INVOKABLE void setRoundDuration(double days);
    Q_INVOKABLE void setSeedStrategy(const QString& strategy);
    void chooseSavedFormat(const TournamentVoteFormat& format);
    Q_INVOKABLE void chooseSavedFormatById(qint64 id);
    Q_INVOKABLE void customLabelEdited();
    Q_INVOKABLE void filterFieldEdited();
    Q_INVOKABLE void resetCharacterSelection();
    void applyCharacterSelection(const QList<TournamentCandidate>& candidates, const QString& signature);

    // --- actions ---
    Task<void> submit();
    Task<void> pickCharacters();
    Q_INVOKABLE void submitFromView() { (void)submit(); }
    Q_INVOKABLE void pickFromView() { (void)pickCharacters(); }
    // Shows the picker (pickerOpened) with a loader bound to these filters;
    // the picker's result, or none when it was dismissed.
    Task<std::optional<TournamentCharacterPickerResult>> showCharacterPicker(
        QString included, QString excluded, QString genre, QList<TournamentCandidate> preselected, QString mode,
        QString label, QString labelEn, QString labelRu, QString labelUk, qint64 userId, qint64 savedFormatId,
        QList<qint64> years);
    // The sheet is gone: results that arrive later change nothing.
    Q_INVOKABLE void sheetClosed();
    // The view is done with the form: it goes at the next turn of the loop.
    Q_INVOKABLE void dispose() { deleteLater(); }
    bool sheetShown() const { return sheetShown_; }

    // --- state ---
    QString currentSignature() const;
    bool stale() const;
    const UserAccount& account() const { return account_; }
    const QString& title() const { return title_; }
    void setTitle(const QString& v) { setText(title_, v); }
    const QString& description() const { return description_; }
    void setDescription(const QString& v) { setText(description_, v); }
    const QString& labelRu() const { return labelRu_; }
    void setLabelRu(const QString& v) { setText(labelRu_, v); }
    const QString& labelUk() const { return labelUk_; }
    void setLabelUk(const QString& v) { setText(labelUk_, v); }
    const QString& labelEn() const { return labelEn_; }
    void setLabelEn(const QString& v) { setText(labelEn_, v); }
    const QString& years() const { return years_; }
    void setYears(const QString& v) { setText(years_, v); }
    const QString& categories() const { return categories_; }
    void setCategories(const QString& v) { setText(categories_, v); }
    const QString& excludedCategories() const { return excludedCategories_; }
    void setExcludedCategories(const QString& v) { setText(excludedCategories_, v); }
    const QString& genre() const { return genre_; }
    void setGenre(const QString& v) { setText(genre_, v); }
    const QString& candidateLimit() const { return candidateLimit_; }
    void setCandidateLimit(const QString& v) { setText(candidateLimit_, v); }
    const QString& rounds() const { return rounds_; }
    void setRounds(const QString& v) { setText(rounds_, v); }
    const QString& participantType() const { return participantType_; }
    const QString& voteMode() const { return voteMode_; }
    qint64 savedFormatId() const { return savedFormatId_; }
    int savedFormatIdForQml() const { return int(savedFormatId_); }
    double roundDuration() const { return roundDuration_; }
    const QString& seedStrategy() const { return seedStrategy_; }
    bool submitting() const { return submitting_; }
    const QList<TournamentCandidate>& selectedCharacters() const { return selected_; }
    const QString& selectionSignature() const { return selectionSignature_; }
    QVariantList selectedAvatars() const;
    int selectedCount() const { return int(selected_.size()); }
    QString note() const;
    QList<TournamentVoteFormat> offeredFormats() const;
    QVariantList savedFormats() const;
    TournamentCharacterPicker* picker() const { return picker_; }

signals:
    void changed();
    // A successful creation: the sheet closes.
    void closeRequested();
    void pickerOpened(TournamentCharacterPicker* picker);
    // The pick action takes the keyboard focus away from the fields.
    void fieldFocusReleased();

private:
    void rebuild() { emit changed(); }
    void setText(QString& field, const QString& value);
    void showMessage(const QString& text) const;
    bool customLabelsMissing() const;
    std::optional<QList<qint64>> labelsAndYears();
    QString yearsKeyForSignature() const;

    QPointer<TournamentsScreenState> screen_;
    UserAccount account_;
    std::shared_ptr<TournamentApi> api_;
    QString title_;
    QString description_;
    QString labelRu_, labelUk_, labelEn_;
    QString years_;
    QString categories_, excludedCategories_, genre_;
    QString candidateLimit_ = QStringLiteral("128");
    QString rounds_;
    QString participantType_ = QStringLiteral("anime");
    QString voteMode_ = QStringLiteral("best");
    qint64 savedFormatId_ = 0;
    double roundDuration_ = 1.0;
    QString seedStrategy_ = QStringLiteral("rating");
    bool submitting_ = false;
    QList<TournamentCandidate> selected_;
    QString selectionSignature_;
    bool sheetShown_ = true;
    QPointer<TournamentCharacterPicker> picker_;
};

}  // namespace quorvinel
