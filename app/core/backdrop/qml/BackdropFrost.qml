import QtQuick
import Quorvinel.Core.Ui
import Qt5Compat.GraphicalEffects

// The backdrop's frost: its still picture blurred at a quarter of its size,
// the texture frosted cards show behind them, handed to the frame's scope.
Item {
    id: frost
    required property AppBackdropScope scope
    required property ShaderEffectSource still

    FastBlur {
        id: frostBlur
        visible: false
        width: Math.max(1, Math.ceil(frost.width / 4))
        height: Math.max(1, Math.ceil(frost.height / 4))
        source: frost.still
        radius: 24
    }
    ShaderEffectSource {
        id: frostTexture
        objectName: "backdropFrostTexture"
        visible: false
        sourceItem: frostBlur
        hideSource: true
        live: true
    }
    Component.onCompleted: frost.scope.frost = frostTexture
}
