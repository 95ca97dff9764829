import QtQuick
import Quorvinel.Profile.Views as Views

// The card around every section of another user's profile: the own
// profile's card, more translucent over a backdrop.
Views.ProfileSectionCard {
    id: card
    property bool backdrop: false
    underBackdrop: card.backdrop
}
