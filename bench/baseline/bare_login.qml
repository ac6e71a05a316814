import QtQuick
import QtQuick.Window

// The start-up benchmark's second baseline: the login screen's first picture drawn
// by plain QML, with none of the application behind it: the same window, the same
// background and logo pictures, the same fonts and texts.
Window {
    id: window

    // Set by the program: the folder of the application's pictures and fonts.
    property string resources: ""

    width: 320
    height: 568
    visible: true
    color: "#000000"

    FontLoader { source: window.resources + "/fonts/RobotoCondensed-Regular.ttf" }
    FontLoader { source: window.resources + "/fonts/RobotoCondensed-Bold.ttf" }
    FontLoader { source: window.resources + "/fonts/BebasNeue-Regular.otf" }
    FontLoader { source: window.resources + "/fonts/BebasNeue-Bold.otf" }

    Image {
        width: parent.width
        height: parent.height
        source: window.resources + "/images/login/login-bg@2x.svg"
        sourceSize.width: width
        sourceSize.height: height
        fillMode: Image.PreserveAspectCrop
    }
    Image {
        id: logo
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.round(parent.height * 0.11)
        width: 200
        height: 182
        source: window.resources + "/images/logo.svg"
        sourceSize.width: width
        sourceSize.height: height
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: logo.bottom
        anchors.topMargin: 2
        text: "Second screen football"
        color: "#F5C400"
        font.family: "Roboto Condensed"
        font.bold: true
        font.pixelSize: 12
        font.letterSpacing: 2.5
    }
    Text {
        x: 25
        y: Math.round(parent.height * 0.58) + 1
        width: parent.width - 48
        text: "Checking with Facebook..."
        color: "#000000"
        opacity: 0.7
        font.family: "Roboto Condensed"
        font.pixelSize: 17
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }
    Text {
        x: 24
        y: Math.round(parent.height * 0.58)
        width: parent.width - 48
        text: "Checking with Facebook..."
        color: "#F4F6F2"
        font.family: "Roboto Condensed"
        font.pixelSize: 17
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }
}
