#pragma once

// The auth gate panel's state: the kind's content and the layout of the
// current build. The entrance animation and the sign-in sheet live in the
// view (AuthGatePanel.qml), which creates this state once per panel.

#include "shell/authgate/auth_gate_content.h"
#include "shell/authgate/auth_gate_layout.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqml.h>

namespace quorvinel {

class AuthGatePanelState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "profile", "myList" or "feed".
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY kindChanged)
    // The panel, for its form factor and navigation bar.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY inputChanged)
    Q_PROPERTY(double screenWidth READ screenWidth WRITE setScreenWidth NOTIFY inputChanged)
    Q_PROPERTY(double screenHeight READ screenHeight WRITE setScreenHeight NOTIFY inputChanged)
    // The form factor as FormFactor tells it (none of the three: TV).
    Q_PROPERTY(bool phone READ phone WRITE setPhone NOTIFY inputChanged)
    Q_PROPERTY(bool tablet READ tablet WRITE setTablet NOTIFY inputChanged)
    Q_PROPERTY(bool desktop READ desktop WRITE setDesktop NOTIFY inputChanged)
    Q_PROPERTY(double availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY inputChanged)
    Q_PROPERTY(double paddingLeft MEMBER paddingLeft_ NOTIFY inputChanged)
    Q_PROPERTY(double paddingTop MEMBER paddingTop_ NOTIFY inputChanged)
    Q_PROPERTY(double paddingRight MEMBER paddingRight_ NOTIFY inputChanged)
    Q_PROPERTY(double paddingBottom MEMBER paddingBottom_ NOTIFY inputChanged)

    Q_PROPERTY(QString icon READ icon NOTIFY kindChanged)
    Q_PROPERTY(QString title READ title NOTIFY kindChanged)
    Q_PROPERTY(QString headline READ headline NOTIFY kindChanged)
    Q_PROPERTY(QString body READ body NOTIFY kindChanged)
    Q_PROPERTY(QString signInLabel READ signInLabel NOTIFY kindChanged)
    Q_PROPERTY(QString registrationLabel READ registrationLabel NOTIFY kindChanged)
    Q_PROPERTY(QString showcaseTitle READ showcaseTitle NOTIFY kindChanged)
    Q_PROPERTY(QString showcaseSubtitle READ showcaseSubtitle NOTIFY kindChanged)
    // Maps of icon, title and text.
    Q_PROPERTY(QVariantList features READ features NOTIFY kindChanged)

    Q_PROPERTY(bool compactProfile READ compactProfile NOTIFY layoutChanged)
    Q_PROPERTY(bool wide READ wide NOTIFY layoutChanged)
    Q_PROPERTY(bool twoColumns READ twoColumns NOTIFY layoutChanged)
    Q_PROPERTY(bool buttonsInHero READ buttonsInHero NOTIFY layoutChanged)
    Q_PROPERTY(bool separateActionRow READ separateActionRow NOTIFY layoutChanged)
    Q_PROPERTY(int actionRowIndex READ actionRowIndex NOTIFY layoutChanged)
    Q_PROPERTY(double contentWidth READ contentWidth NOTIFY layoutChanged)
    Q_PROPERTY(bool alignTop READ alignTop NOTIFY layoutChanged)
    Q_PROPERTY(double outerBottom READ outerBottom NOTIFY layoutChanged)

public:
    explicit AuthGatePanelState(QObject* parent = nullptr);

    QString kind() const;
    void setKind(const QString& kind);
    AuthGateKind kindValue() const { return kind_; }
    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);
    double screenWidth() const { return screen_.width(); }
    void setScreenWidth(double w);
    double screenHeight() const { return screen_.height(); }
    void setScreenHeight(double h);
    bool phone() const { return phone_; }
    void setPhone(bool on);
    bool tablet() const { return tablet_; }
    void setTablet(bool on);
    bool desktop() const { return desktop_; }
    void setDesktop(bool on);
    AppFormFactor formFactor() const;
    double availableWidth() const { return availableWidth_; }
    void setAvailableWidth(double w);

    // The kind's icon as the bundled icon font draws it.
    QString icon() const;
    QString title() const { return content_.title; }
    QString headline() const { return content_.headline; }
    QString body() const { return content_.body; }
    QString signInLabel() const { return content_.signInLabel; }
    QString registrationLabel() const { return content_.registrationLabel; }
    QString showcaseTitle() const { return content_.showcaseTitle; }
    QString showcaseSubtitle() const { return content_.showcaseSubtitle; }
    QVariantList features() const;

    const AuthGateLayout& layout() const { return layout_; }
    bool compactProfile() const { return layout_.compactProfile; }
    bool wide() const { return layout_.wide; }
    bool twoColumns() const { return layout_.twoColumns; }
    bool buttonsInHero() const { return layout_.buttonsInHero; }
    bool separateActionRow() const { return layout_.separateActionRow; }
    int actionRowIndex() const { return layout_.actionRowIndex; }
    double contentWidth() const { return layout_.contentWidth; }
    bool alignTop() const { return layout_.alignTop; }
    double outerBottom() const { return layout_.outer.bottom(); }

signals:
    void kindChanged();
    void inputChanged();
    void layoutChanged();

private:
    void relayout();

    AuthGateKind kind_ = AuthGateKind::Feed;
    AuthGateContent content_;
    QPointer<QQuickItem> view_;
    QSizeF screen_;
    bool phone_ = false, tablet_ = false, desktop_ = true;
    double availableWidth_ = 0;
    double paddingLeft_ = 18, paddingTop_ = 18, paddingRight_ = 18, paddingBottom_ = 118;
    AuthGateLayout layout_;
};

}  // namespace quorvinel
