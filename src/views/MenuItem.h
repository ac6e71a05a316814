#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One row of the side menu.
class MenuItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the side menu")
    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(QString viewClassName READ viewClassName CONSTANT)
    Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY selectedChanged)
    Q_PROPERTY(QString icon READ icon CONSTANT)
    Q_PROPERTY(QString iconSource READ iconSource CONSTANT)
public:
    MenuItem(const QString &label, const QString &viewClassName, const QString &icon, QObject *parent = nullptr);

    QString label() const { return m_label; }
    QString viewClassName() const { return m_viewClassName; }
    // The screen the row opens; nullptr while that screen is not part of the build.
    const QMetaObject *view() const;
    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    // The picture's name ("assets/images/menu/...png") and the drawn picture it stands for.
    QString icon() const { return m_icon; }
    QString iconSource() const;

    // "assets/images/x/y.png" -> "qrc:/images/x/y.svg"

Q_SIGNALS:
    void selectedChanged();

private:
    QString m_label;
    QString m_viewClassName;
    QString m_icon;
    bool m_selected = false;
};
