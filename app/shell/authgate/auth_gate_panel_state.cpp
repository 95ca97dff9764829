#include "shell/authgate/auth_gate_panel_state.h"

#include <QQuickItem>

namespace quorvinel {

AuthGatePanelState::AuthGatePanelState(QObject* parent) : QObject(parent), content_(authGateContent(kind_)) {
    connect(this, &AuthGatePanelState::inputChanged, this, &AuthGatePanelState::relayout);
    relayout();
}

QString AuthGatePanelState::kind() const { return enumValueName(kind_); }

void AuthGatePanelState::setKind(const QString& kind) {
    const AuthGateKind value = enumFromValueName<AuthGateKind>(kind).value_or(AuthGateKind::Feed);
    if (value == kind_) return;
    kind_ = value;
    content_ = authGateContent(kind_);
    emit kindChanged();
    relayout();
}

void AuthGatePanelState::setView(QQuickItem* view) {
    if (view == view_) return;
    view_ = view;
    emit inputChanged();
}

void AuthGatePanelState::setScreenWidth(double w) {
    if (w == screen_.width()) return;
    screen_.setWidth(w);
    emit inputChanged();
}

void AuthGatePanelState::setScreenHeight(double h) {
    if (h == screen_.height()) return;
    screen_.setHeight(h);
    emit inputChanged();
}

void AuthGatePanelState::setPhone(bool on) {
    if (on == phone_) return;
    phone_ = on;
    emit inputChanged();
}

void AuthGatePanelState::setTablet(bool on) {
    if (on == tablet_) return;
    tablet_ = on;
    emit inputChanged();
}

void AuthGatePanelState::setDesktop(bool on) {
    if (on == desktop_) return;
    desktop_ = on;
    emit inputChanged();
}

AppFormFactor AuthGatePanelState::formFactor() const {
    if (phone_) return AppFormFactor::Phone;
    if (tablet_) return AppFormFactor::Tablet;
    if (desktop_) return AppFormFactor::Desktop;
    return AppFormFactor::Tv;
}

void AuthGatePanelState::setAvailableWidth(double w) {
    if (w == availableWidth_) return;
    availableWidth_ = w;
    emit inputChanged();
}

QString AuthGatePanelState::icon() const {
    // The icon font Debian ships predates person_2; person is its older form.
    if (content_.icon == u"person_2") return QStringLiteral("person");
    return content_.icon;
}

QVariantList AuthGatePanelState::features() const {
    QVariantList list;
    for (const AuthGateFeature& f : content_.features)
        list.append(QVariantMap{{QStringLiteral("icon"), f.icon}, {QStringLiteral("title"), f.title},
                                {QStringLiteral("text"), f.text}});
    return list;
}

void AuthGatePanelState::relayout() {
    AuthGateLayoutInput in;
    in.kind = kind_;
    in.formFactor = formFactor();
    in.screen = screen_;
    in.availableWidth = availableWidth_;
    in.padding = QMarginsF(paddingLeft_, paddingTop_, paddingRight_, paddingBottom_);
    in.featureCount = static_cast<int>(content_.features.size());
    NavBarMediaData media;
    media.size = screen_;
    in.navBar = view_ ? floatingNavBarMetricsOf(view_)
                      : FloatingNavBarMetrics::resolve(media, phone_);
    const AuthGateLayout next = authGateLayout(in);
    if (next == layout_) return;
    layout_ = next;
    emit layoutChanged();
}

}  // namespace quorvinel

#include "moc_auth_gate_panel_state.cpp"
