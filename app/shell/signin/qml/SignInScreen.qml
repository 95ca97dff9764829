import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Images
import Quorvinel.Core.MediaView
import Quorvinel.Core.Ui
import Quorvinel.Shell.SignIn

// The sign-in sheet: a modal bottom sheet with the login, register and
// reset forms over one SignInScreenState. Escape and Back pop it, also
// while a step runs.
Popup {
    id: sheet
    objectName: "signInSheet"
    property bool startInRegistration: false
    property var signedInCallback: null
    // The page behind stays undimmed; else the sheets' own barrier.
    property bool clearBarrier: false
    readonly property alias screenState: signIn
    readonly property bool tv: frame.tv
    readonly property bool phonePortrait: frame.phone && !!parent && parent.width <= parent.height
    readonly property int mode: signIn.mode

    parent: Overlay.overlay
    modal: true
    dim: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    padding: 0
    width: parent ? Math.min(parent.width - 24, 560) : 400
    height: parent ? Math.min(card.implicitHeight + 40, parent.height - 52) : 600
    x: parent ? (parent.width - width) / 2 : 0
    // Typed loosely: qmllint knows Qt.inputMethod only as a QObject.
    readonly property var inputMethod: Qt.inputMethod
    y: parent ? parent.height - height - 12 - (inputMethod.visible ? inputMethod.keyboardRectangle.height : 0) : 0
    Behavior on y { NumberAnimation { duration: 160 } }
    background: Item {}
    Overlay.modal: sheet.clearBarrier ? clearDim : sheetDim
    // The barrier is made in this file's context: it reaches the sheet by id.
    // qmllint disable unqualified
    Component {
        id: sheetDim
        SheetBarrier { sheetPopup: sheet }
    }
    // qmllint enable unqualified
    Component {
        id: clearDim
        Rectangle {
            objectName: "sheetBarrier"
            color: "transparent"
        }
    }

    SignInScreenState {
        id: signIn
        objectName: "signInScreenState"
        tv: sheet.tv
        startInRegistration: sheet.startInRegistration
        signedInCallback: sheet.signedInCallback
        onCloseRequested: sheet.close()
        onFocusFieldRequested: (label) => sheet.focusLabel(label)
        onFocusDropRequested: sheet.dropFocus()
    }
    onOpened: signIn.start()
    onClosed: {
        signIn.end()
        sheet.destroy()
    }

    // The control named `label` takes the focus; false when it cannot.
    function focusLabel(label) {
        const item = findNamed(contentItem, label)
        if (!item || !item.visible || !item.enabled) return false
        if (!item.activeFocus) item.forceActiveFocus()
        return true
    }
    // The focus leaves the sheet's fields for the sheet's own scope, which
    // still takes Escape and Back.
    function dropFocus() {
        const focused = sheet.contentItem.Window.activeFocusItem
        for (let up = focused; up && focused !== frame; up = up.parent) {
            if (up === frame) {
                focused.focus = false
                break
            }
        }
        frame.forceActiveFocus()
    }
    function findNamed(item, name) {
        if (!item) return null
        if (item.objectName === name) return item
        const children = item.children || []
        for (let i = 0; i < children.length; ++i) {
            const found = findNamed(children[i], name)
            if (found) return found
        }
        if (item.contentItem && item.contentItem !== item) return findNamed(item.contentItem, name)
        return null
    }
    function key(name, label) { return sheet.tv ? label : name }

    FocusScope {
        id: frame
        readonly property bool tv: FormFactor.isTv
        readonly property bool phone: FormFactor.isPhone
        anchors.fill: parent
        focus: true
        Keys.onBackPressed: signIn.closeSheet()

        // The mode's picture over the card; its icon where the picture cannot be shown.
        Item {
            id: picture
            objectName: "signInPictureBox"
            readonly property var table: [
                { asset: "assets/notice_characters/vhod.webp", height: 190, dx: 0, dy: -10, icon: "person" },
                { asset: "assets/notice_characters/reg.webp", height: 170, dx: 0, dy: -103, icon: "assignment" },
                { asset: "assets/notice_characters/pass.webp", height: 180, dx: 80, dy: -128, icon: "lock_open" }
            ]
            readonly property var row: table[sheet.mode]
            width: row.height
            height: row.height
            x: (parent.width - width) / 2 + row.dx
            // Its lower 34 px over the card's top edge, then shifted: the
            // character stands on the card and never covers its title.
            y: card.y + 34 - height + row.dy
            z: 2
            // Made anew for each mode, so one mode's picture never stands in
            // for another's that failed.
            property AppAssetImage art: null
            readonly property bool artFailed: picture.art !== null && picture.art.failed
            Repeater {
                model: [picture.row.asset]
                onItemAdded: (index, item) => picture.art = item as AppAssetImage
                onItemRemoved: (index, item) => { if (picture.art === item) picture.art = null }
                AppAssetImage {
                    id: pictureArt
                    required property string modelData
                    objectName: "signInPicture"
                    anchors.fill: parent
                    source: pictureArt.modelData
                    fillMode: Image.PreserveAspectFit
                }
            }
            AppIcon {
                objectName: "signInPictureFallback"
                visible: picture.artFailed
                anchors.centerIn: parent
                name: picture.row.icon
                size: picture.row.height * 0.45
                color: AppColors.primaryText
            }
        }

        Rectangle {
            id: card
            objectName: "signInCard"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: Math.min(implicitHeight, parent.height - 40)
            implicitHeight: body.implicitHeight + 32
            radius: 28
            color: AppColors.dark ? "#0F1D31" : "#FFFFFF"
            border.width: 1
            border.color: AppColors.outlineVariant

            SoftShadow {
                objectName: "signInCardShadow"
                z: -1
                anchors.fill: parent
                cornerRadius: card.radius
                shadowOpacity: AppColors.dark ? 0.55 : 0.25
                blurRadius: 20
                offsetY: 4
            }

            AppFlickable {
                anchors.fill: parent
                anchors.margins: 16
                contentHeight: body.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                ColumnLayout {
                    id: body
                    width: parent.width
                    spacing: 12

                    Rectangle {
                        Layout.alignment: Qt.AlignHCenter
                        width: 36
                        height: 4
                        radius: 2
                        color: AppColors.outlineVariant
                    }
                    Banner {
                        objectName: "signInErrorBanner"
                        visible: signIn.error !== ""
                        text: qsTr(signIn.error)
                        fill: AppColors.errorContainer
                        textColor: AppColors.error
                        edge: AppColors.error
                    }
                    Banner {
                        objectName: "signInInfoBanner"
                        visible: signIn.info !== ""
                        text: qsTr(signIn.info)
                        fill: AppColors.dark ? Qt.rgba(1, 1, 1, 0.10) : "#E8F2FF"
                        textColor: AppColors.surfaceForeground
                        edge: AppColors.outlineVariant
                    }
                    ColumnLayout {
                        visible: sheet.mode === 0
                        Layout.fillWidth: true
                        spacing: 12
                        Rectangle {
                            Layout.fillWidth: true
                            implicitHeight: heading.implicitHeight + 28
                            radius: 20
                            color: AppColors.dark ? Qt.rgba(1, 1, 1, 0.05) : "#F4F8FD"
                            Column {
                                id: heading
                                anchors.centerIn: parent
                                width: parent.width - 28
                                spacing: 6
                                Text {
                                    width: parent.width
                                    horizontalAlignment: Text.AlignHCenter
                                    text: qsTr("Вход в Quorvinel")
                                    font.pixelSize: 20
                                    font.bold: true
                                    color: AppColors.surfaceForeground
                                }
                                Text {
                                    width: parent.width
                                    horizontalAlignment: Text.AlignHCenter
                                    wrapMode: Text.Wrap
                                    text: qsTr("Войдите, чтобы вести списки, комментировать и управлять профилем.")
                                    font.pixelSize: 14
                                    color: AppColors.surfaceForegroundVariant
                                }
                            }
                        }
                        SignInField {
                            objectName: sheet.key("auth-login-field", "authLoginField")
                            controller: signIn.loginField
                            label: qsTr("Логин или e-mail")
                            iconName: "person"
                            tv: sheet.tv
                            nextLabel: "authLoginPassword"
                            focusNext: sheet.focusLabel
                            actionNext: true
                            inputMethodHints: sheet.tv ? Qt.ImhEmailCharactersOnly : Qt.ImhNone
                        }
                        SignInField {
                            objectName: sheet.key("auth-login-password", "authLoginPassword")
                            controller: signIn.passwordField
                            label: qsTr("Пароль")
                            iconName: "lock"
                            hidden: true
                            trimOnSubmit: false
                            obscured: signIn.obscurePassword
                            tv: sheet.tv
                            toggleObscureAction: function() { signIn.obscurePassword = !signIn.obscurePassword }
                            submitAction: function() { if (!signIn.busy) signIn.submitLoginAction() }
                        }
                        SignInButton {
                            kind: "text"
                            label: qsTr("Забыли пароль?")
                            tv: sheet.tv
                            frameRadius: 14
                            focusLabel: "authLoginForgot"
                            objectName: sheet.tv ? "" : "auth-login-forgot"
                            actionEnabled: !signIn.busy
                            Layout.fillWidth: false
                            Layout.alignment: Qt.AlignRight
                            implicitWidth: Math.max(160, contentWidth + 24)
                            implicitHeight: 40
                            onActivated: signIn.switchModeAction(2)
                        }
                        RowLayout {
                            objectName: sheet.phonePortrait && !sheet.tv ? "auth-login-inline-actions" : ""
                            visible: sheet.phonePortrait && !sheet.tv
                            spacing: 10
                            Layout.fillWidth: true
                            SignInButton {
                                objectName: parent.visible ? "auth-login-submit" : ""
                                label: qsTr("Войти")
                                busy: signIn.busy
                                actionEnabled: !signIn.busy
                                onActivated: signIn.submitLoginAction()
                            }
                            SignInButton {
                                objectName: parent.visible ? "auth-login-later" : ""
                                kind: "outlined"
                                label: qsTr("Позже")
                                actionEnabled: !signIn.busy
                                onActivated: signIn.closeSheet()
                            }
                        }
                        SignInButton {
                            visible: !(sheet.phonePortrait && !sheet.tv)
                            objectName: visible ? sheet.key("auth-login-submit", "") : ""
                            label: qsTr("Войти")
                            busy: signIn.busy
                            tv: sheet.tv
                            focusLabel: "authLoginSubmit"
                            actionEnabled: !signIn.busy
                            onActivated: signIn.submitLoginAction()
                        }
                        SignInButton {
                            objectName: sheet.key("auth-login-register", "")
                            kind: "outlined"
                            label: qsTr("Регистрация")
                            iconName: "person_add"
                            tv: sheet.tv
                            focusLabel: "authLoginRegister"
                            actionEnabled: !signIn.busy
                            onActivated: signIn.switchModeAction(1)
                        }
                        SignInButton {
                            visible: !(sheet.phonePortrait && !sheet.tv)
                            objectName: visible ? sheet.key("auth-login-later", "") : ""
                            kind: "text"
                            label: qsTr("Позже")
                            tv: sheet.tv
                            frameRadius: 14
                            focusLabel: "authLoginLater"
                            actionEnabled: !signIn.busy
                            onActivated: signIn.closeSheet()
                        }
                    }
                    ColumnLayout {
                        visible: sheet.mode === 1
                        Layout.fillWidth: true
                        spacing: 12
                        HeaderRow {
                            title: qsTr("Регистрация")
                            backKey: "authRegisterBack"
                            tv: sheet.tv
                            busy: signIn.busy
                            onBack: signIn.switchModeAction(0)
                        }
                        HintCard {
                            text: signIn.regCodeSent
                                  ? qsTr("Введите код из письма и завершите регистрацию. Можно изменить логин или e-mail и запросить новый код повторно.")
                                  : qsTr("Создай аккаунт, чтобы сохранять прогресс, вести списки и пользоваться всем функционалом приложения.")
                        }
                        SignInField {
                            objectName: sheet.key("auth-register-login", "authRegisterLogin")
                            controller: signIn.regLoginField
                            label: qsTr("Логин")
                            iconName: "person"
                            tv: sheet.tv
                            nextLabel: "authRegisterEmail"
                            focusNext: sheet.focusLabel
                            actionNext: true
                        }
                        RowLayout {
                            objectName: "auth-register-nick-status"
                            visible: signIn.nickStatus !== ""
                            spacing: 8
                            Loader {
                                active: signIn.nickChecking
                                visible: active
                                sourceComponent: ImageLoadingRing {
                                    objectName: "auth-register-nick-ring"
                                    width: 14
                                    height: 14
                                }
                            }
                            AppIcon {
                                visible: !signIn.nickChecking && signIn.nickAvailable !== undefined
                                name: signIn.nickAvailable === true ? "check_circle" : "error"
                                size: 16
                                color: signIn.nickAvailable === true ? "#4CAF50" : AppColors.error
                            }
                            Text {
                                objectName: "auth-register-nick-text"
                                Layout.fillWidth: true
                                wrapMode: Text.Wrap
                                text: qsTr(signIn.nickStatus)
                                font.pointSize: 12.5 * 0.75
                                color: signIn.nickChecking ? (AppColors.dark ? Qt.rgba(1, 1, 1, 0.7) : "#5F7289")
                                     : signIn.nickAvailable === true ? "#4CAF50"
                                     : signIn.nickAvailable === false ? AppColors.error : AppColors.surfaceForeground
                            }
                        }
                        SignInField {
                            objectName: sheet.key("auth-register-email", "authRegisterEmail")
                            controller: signIn.regEmailField
                            label: "E-mail"
                            iconName: "alternate_email"
                            tv: sheet.tv
                            nextLabel: signIn.regCodeSent ? "authRegisterCode" : "authRegisterPassword"
                            focusNext: sheet.focusLabel
                            actionNext: true
                            inputMethodHints: Qt.ImhEmailCharactersOnly
                        }
                        SignInField {
                            visible: signIn.regCodeSent
                            objectName: sheet.key("auth-register-code", "authRegisterCode")
                            controller: signIn.regCodeField
                            label: qsTr("Код из письма")
                            iconName: "shield"
                            tv: sheet.tv
                            nextLabel: "authRegisterPassword"
                            focusNext: sheet.focusLabel
                            actionNext: true
                            inputMethodHints: Qt.ImhDigitsOnly
                            trailingIcon: "content_paste"
                            trailingTip: qsTr("Вставить код")
                            trailingAction: function() { signIn.pasteCodeAction() }
                        }
                        SignInField {
                            objectName: sheet.key("auth-register-password", "authRegisterPassword")
                            controller: signIn.regPasswordField
                            label: qsTr("Пароль")
                            iconName: "lock"
                            hidden: true
                            trimOnSubmit: false
                            obscured: signIn.obscureRegPassword
                            tv: sheet.tv
                            nextLabel: "authRegisterPasswordRepeat"
                            focusNext: sheet.focusLabel
                            actionNext: true
                            toggleObscureAction: function() { signIn.obscureRegPassword = !signIn.obscureRegPassword }
                        }
                        SignInField {
                            objectName: sheet.key("auth-register-repeat", "authRegisterPasswordRepeat")
                            controller: signIn.regRepeatField
                            label: qsTr("Повторите пароль")
                            iconName: "lock_person"
                            hidden: true
                            trimOnSubmit: false
                            obscured: signIn.obscureRegRepeat
                            tv: sheet.tv
                            toggleObscureAction: function() { signIn.obscureRegRepeat = !signIn.obscureRegRepeat }
                            submitAction: function() { if (!signIn.busy) signIn.submitRegistrationAction() }
                        }
                        SignInButton {
                            objectName: sheet.key("auth-register-submit", "")
                            label: signIn.regCodeSent ? qsTr("Подтвердить и создать аккаунт") : qsTr("Получить код")
                            busy: signIn.busy
                            tv: sheet.tv
                            focusLabel: "authRegisterSubmit"
                            actionEnabled: !signIn.busy
                            onActivated: signIn.submitRegistrationAction()
                        }
                        Flow {
                            visible: signIn.regCodeSent
                            Layout.fillWidth: true
                            spacing: 12
                            SignInButton {
                                objectName: sheet.key("auth-register-resend", "")
                                kind: "outlined"
                                label: qsTr("Отправить код ещё раз")
                                iconName: "refresh"
                                tv: sheet.tv
                                focusLabel: "authRegisterResend"
                                width: sheet.tv ? parent.width : implicitWidth
                                implicitWidth: Math.max(240, contentWidth + 32)
                                implicitHeight: sheet.tv ? 48 : 52
                                actionEnabled: !signIn.busy
                                onActivated: signIn.resendRegistrationCodeAction()
                            }
                            SignInButton {
                                objectName: sheet.key("auth-register-change", "")
                                kind: "outlined"
                                label: qsTr("Изменить логин / e-mail")
                                iconName: "edit"
                                tv: sheet.tv
                                focusLabel: "authRegisterChangeIdentity"
                                width: sheet.tv ? parent.width : implicitWidth
                                implicitWidth: Math.max(240, contentWidth + 32)
                                implicitHeight: sheet.tv ? 48 : 52
                                actionEnabled: !signIn.busy
                                onActivated: signIn.changeRegistrationIdentityAction()
                            }
                        }
                    }
                    ColumnLayout {
                        visible: sheet.mode === 2
                        Layout.fillWidth: true
                        spacing: 12
                        HeaderRow {
                            title: qsTr("Восстановление")
                            backKey: "authResetBack"
                            tv: sheet.tv
                            busy: signIn.busy
                            onBack: signIn.switchModeAction(0)
                        }
                        HintCard {
                            text: signIn.resetCodeSent
                                  ? qsTr("Введи код из письма и задай новый пароль. Можно изменить логин или e-mail и запросить новый код повторно.")
                                  : qsTr("Введи e-mail или логин. Мы отправим одноразовый код, после чего можно будет задать новый пароль.")
                        }
                        SignInField {
                            objectName: sheet.key("auth-reset-identifier", "authResetIdentifier")
                            controller: signIn.resetIdField
                            label: qsTr("E-mail или логин")
                            iconName: "alternate_email"
                            tv: sheet.tv
                            nextLabel: signIn.resetCodeSent ? "authResetCode" : ""
                            focusNext: sheet.focusLabel
                            inputMethodHints: Qt.ImhEmailCharactersOnly
                            actionNext: true
                            // Only TV submits from the field; elsewhere Enter moves on to "Получить код".
                            submitAction: function() { if (sheet.tv && !signIn.resetCodeSent && !signIn.busy) signIn.requestResetCodeAction() }
                        }
                        SignInButton {
                            visible: !signIn.resetCodeSent
                            objectName: visible ? sheet.key("auth-reset-request", "") : ""
                            label: qsTr("Получить код")
                            busy: signIn.busy
                            tv: sheet.tv
                            focusLabel: "authResetRequestCode"
                            actionEnabled: !signIn.busy
                            onActivated: signIn.requestResetCodeAction()
                        }
                        SignInField {
                            visible: signIn.resetCodeSent
                            objectName: sheet.key("auth-reset-code", "authResetCode")
                            controller: signIn.resetCodeField
                            label: qsTr("Код из письма / SMS")
                            iconName: "dialpad"
                            tv: sheet.tv
                            nextLabel: "authResetPassword"
                            focusNext: sheet.focusLabel
                            actionNext: true
                            inputMethodHints: Qt.ImhDigitsOnly
                            // Typing takes digits only, at most 6; a pasted code is set from the state whole.
                            validator: RegularExpressionValidator { regularExpression: /\d{0,6}/ }
                            trailingIcon: "content_paste"
                            trailingEnabled: !signIn.busy
                            trailingAction: function() { signIn.pasteCodeAction() }
                        }
                        SignInField {
                            visible: signIn.resetCodeSent
                            objectName: sheet.key("auth-reset-password", "authResetPassword")
                            controller: signIn.resetPasswordField
                            label: qsTr("Новый пароль")
                            iconName: "lock"
                            hidden: true
                            trimOnSubmit: false
                            obscured: signIn.obscureResetPassword
                            tv: sheet.tv
                            nextLabel: "authResetPasswordRepeat"
                            focusNext: sheet.focusLabel
                            actionNext: true
                            toggleObscureAction: function() { signIn.obscureResetPassword = !signIn.obscureResetPassword }
                        }
                        SignInField {
                            visible: signIn.resetCodeSent
                            objectName: sheet.key("auth-reset-repeat", "authResetPasswordRepeat")
                            controller: signIn.resetRepeatField
                            label: qsTr("Повтори пароль")
                            iconName: "enhanced_encryption"
                            hidden: true
                            trimOnSubmit: false
                            obscured: signIn.obscureResetRepeat
                            tv: sheet.tv
                            toggleObscureAction: function() { signIn.obscureResetRepeat = !signIn.obscureResetRepeat }
                            submitAction: function() { if (!signIn.busy) signIn.submitPasswordResetAction() }
                        }
                        SignInButton {
                            visible: signIn.resetCodeSent
                            objectName: visible ? sheet.key("auth-reset-save", "") : ""
                            label: qsTr("Сохранить пароль")
                            busy: signIn.busy
                            tv: sheet.tv
                            focusLabel: "authResetSave"
                            actionEnabled: !signIn.busy
                            onActivated: signIn.submitPasswordResetAction()
                        }
                        RowLayout {
                            visible: signIn.resetCodeSent
                            spacing: 10
                            Layout.fillWidth: true
                            SignInButton {
                                objectName: sheet.key("auth-reset-resend", "")
                                kind: "outlined"
                                label: qsTr("Отправить код ещё раз")
                                tv: sheet.tv
                                frameRadius: 18
                                focusLabel: "authResetResend"
                                actionEnabled: !signIn.busy
                                onActivated: signIn.requestResetCodeAction()
                            }
                            SignInButton {
                                objectName: sheet.key("auth-reset-change-email", "")
                                kind: "outlined"
                                label: qsTr("Изменить почту")
                                tv: sheet.tv
                                frameRadius: 18
                                focusLabel: "authResetChangeEmail"
                                actionEnabled: !signIn.busy
                                onActivated: signIn.changeResetEmailAction()
                            }
                        }
                    }
                }
            }
        }
    }

    component Banner: Rectangle {
        property alias text: bannerText.text
        property color fill
        property color textColor
        property color edge
        Layout.fillWidth: true
        implicitHeight: bannerText.implicitHeight + 24
        radius: 16
        color: fill
        border.width: 1
        border.color: edge
        Text {
            id: bannerText
            anchors.fill: parent
            anchors.margins: 12
            wrapMode: Text.Wrap
            color: parent.textColor
            font.pixelSize: 14
            text: ""
        }
    }

    component HeaderRow: RowLayout {
        id: header
        property string title
        property string backKey
        property bool tv: false
        property bool busy: false
        signal back()
        Layout.fillWidth: true
        spacing: 8
        Item {
            id: backArrow
            objectName: header.tv ? "" : header.backKey + "-arrow"
            implicitWidth: 40
            implicitHeight: 40
            activeFocusOnTab: !header.tv
            Keys.onReturnPressed: (event) => { if (!header.busy) header.back(); event.accepted = true }
            Keys.onEnterPressed: (event) => { if (!header.busy) header.back(); event.accepted = true }
            Keys.onSpacePressed: (event) => { if (!header.busy) header.back(); event.accepted = true }
            FocusRing { shown: backArrow.activeFocus && !header.tv }
            AppIcon {
                anchors.centerIn: parent
                name: "arrow_back"
                color: AppColors.surfaceForeground
                opacity: header.busy ? 0.5 : 1
            }
            TapHandler { enabled: !header.tv && !header.busy; onTapped: header.back() }
            FocusableTapCard {
                anchors.fill: parent
                visible: header.tv
                objectName: header.tv ? header.backKey : ""
                borderRadius: 16
                focusScale: 1
                focusable: true
                tapAction: function() { if (!header.busy) header.back() }
            }
        }
        Text {
            text: header.title
            font.pixelSize: 22
            font.bold: true
            color: AppColors.surfaceForeground
            Layout.fillWidth: true
        }
    }

    component HintCard: Rectangle {
        property alias text: hint.text
        Layout.fillWidth: true
        implicitHeight: hint.implicitHeight + 24
        radius: 16
        color: AppColors.dark ? Qt.rgba(1, 1, 1, 0.05) : "#F4F8FD"
        Text {
            id: hint
            anchors.fill: parent
            anchors.margins: 12
            wrapMode: Text.Wrap
            font.pixelSize: 14
            color: AppColors.surfaceForegroundVariant
        }
    }

}
