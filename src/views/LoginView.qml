import QtQuick
import Kestrana

// The login screen: background, the loading image, the status line with its
// shadow, the busy indicator, the button bar and the social network's login sheet.
LoginViewSkin {
    id: root

    required property LoginView view

    state: root.view.currentState
    states: [
        State { name: "start" },
        State { name: "loggingIn" },
        State {
            name: "loggedOut"
            PropertyChanges { target: buttonBar; opacity: 1; active: true }
        },
        State { name: "loggedIn" }
    ]

    // Sized by bindings, not anchors: anchors would size it only after its first
    // load, and the picture would be drawn twice.
    Image {
        width: parent.width
        height: parent.height
        source: root.view.bgImageSource
        sourceSize.width: width * Kestrana.renderScale
        sourceSize.height: height * Kestrana.renderScale
        fillMode: Image.PreserveAspectCrop
    }

    // Each login picture has its yellow band across its middle and is drawn
    // centred, so the band starts half-way down whatever the size; the logo and
    // the tagline (yellow as well) stay above it.
    readonly property real bandTop: height / 2

    Image {
        id: loadingImage
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.min(Math.round(parent.height * 0.11),
                    Math.floor(root.bandTop - 6 - tagline.height - tagline.anchors.topMargin - height))
        width: 200
        height: 182
        source: "qrc:/images/logo.svg"
        sourceSize.width: width * Kestrana.renderScale
        sourceSize.height: height * Kestrana.renderScale

        MouseArea {
            anchors.fill: parent
            onClicked: root.view.loadingImageClicked()
        }
    }
    Text {
        id: tagline
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: loadingImage.bottom
        anchors.topMargin: 2
        text: LocalizedStrings.getString("SECOND.SCREEN.FOOTBALL", LocalizedStrings.revision)
        color: Theme.accent
        font.family: Theme.textFont
        font.bold: true
        font.pixelSize: 12
        font.letterSpacing: 2.5
    }

    Text {
        id: statusShadow
        x: status.x + 1
        y: status.y + 1
        width: status.width
        text: status.text
        textFormat: Text.PlainText
        color: "#000000"
        opacity: 0.7
        font: status.font
        wrapMode: status.wrapMode
        horizontalAlignment: status.horizontalAlignment
    }
    Text {
        id: status
        x: 24
        y: Math.round(parent.height * 0.58)
        width: parent.width - 48
        text: root.view.statusText
        textFormat: Text.PlainText
        color: Theme.paper
        font.family: Theme.textFont
        font.pixelSize: 17
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }
    Spinner {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: status.bottom
        anchors.topMargin: 14
        running: root.view.busy
    }

    // Made when first needed: neither the button bar nor the login sheet is part
    // of the first frame.
    Loader {
        id: buttonBar
        anchors.bottom: parent.bottom
        width: parent.width
        height: 120
        opacity: 0
        active: false
        Behavior on opacity { NumberAnimation { duration: 200 } }

        source: "LoginButtonBar.qml"

        Binding {
            target: buttonBar.item
            property: "view"
            value: root.view
        }
    }

    // The social network's own login page, over the screen below its top 80.
    Loader {
        id: webLogin
        y: 80
        width: parent.width
        height: parent.height - 80
        active: root.view.webLoginShown

        source: "WebLoginSheet.qml"

        Binding {
            target: webLogin.item
            property: "view"
            value: root.view
        }
    }
}
