import QtQuick
import Kestrana

// A part of the login look, made only when first needed.
Item {
    id: bar
    // Set by the login look once this part is made.
    property LoginView view: null

    Image {
        id: loginButton
        objectName: "loginButton"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 20
        width: 260
        height: 48
        source: "qrc:/images/login/login-button.svg"
        sourceSize.width: width * Kestrana.renderScale
        sourceSize.height: height * Kestrana.renderScale
        opacity: loginArea.pressed && loginArea.containsMouse ? 0.7 : 1

        MouseArea {
            id: loginArea
            anchors.fill: parent
            onClicked: bar.view.facebookLogin()
        }
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: loginButton.bottom
        anchors.topMargin: 12
        text: LocalizedStrings.getString("NEVER.POST.WITHOUT.ASKING", LocalizedStrings.revision)
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: 12
    }
}
