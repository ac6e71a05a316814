import QtQuick
import Kestrana

// Opens and closes the side menu.
Item {
    id: button
    objectName: "sideMenuButton"
    width: 55
    height: 55

    Image {
        id: sideMenuBtn
        anchors.fill: parent
        source: "qrc:/images/sidemenu-button.svg"
        sourceSize.width: 110
        sourceSize.height: 110
        opacity: area.pressed && area.containsMouse ? 0.5 : 1
    }
    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: Kestrana.toggleSideMenu()
    }
}
