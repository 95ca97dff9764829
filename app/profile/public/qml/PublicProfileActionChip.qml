import QtQuick
import Quorvinel.Profile.Views as Views

// The friends card's pill button, more translucent over a backdrop.
Views.ProfileActionChip {
    property bool backdrop: false
    underBackdrop: backdrop
}
