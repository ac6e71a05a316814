#pragma once

#include "Helpers.h"

#include "ValueObject.h"
#include "View.h"

#include <QList>
#include <QPointer>

class Product;
class ProgressDialog;
namespace services {
class Kestrana;
}

// The prizes: a carousel of one prize per page, the member's spendable stars,
// and the redemption of the prize in view after a confirmation.
class PrizesView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are created by their view stack")
    Q_CLASSINFO("look", "views/MainView/MatchView/PrizesView.qml")
    Q_PROPERTY(QVariantList products READ productObjectsModel NOTIFY productsChanged)
    Q_PROPERTY(int productCount READ productCount NOTIFY productsChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(QString currentPoints READ currentPoints NOTIFY currentPointsChanged)
    Q_PROPERTY(double viewportX READ viewportX WRITE setViewportX NOTIFY viewportChanged)
    Q_PROPERTY(double pageWidth READ pageWidth WRITE setPageWidth NOTIFY viewportChanged)
public:
    Q_INVOKABLE explicit PrizesView(QObject *parent = nullptr);
    ~PrizesView() override;

    QList<QSharedPointer<Product>> products() const { return m_products; }
    QList<QObject *> productObjects() const;
    // The same rows for the look, in a list type its tools can check.
    QVariantList productObjectsModel() const { return Helpers::objectList(productObjects()); }
    int productCount() const { return int(m_products.size()); }
    int selectedIndex() const { return m_selectedIndex; }
    QSharedPointer<Product> selectedProduct() const { return m_selectedProduct; }
    QString currentPoints() const { return m_currentPoints; }

    // The carousel's scroll position and page width, kept in step by the look.
    double viewportX() const { return m_viewportX; }
    void setViewportX(double x);
    double pageWidth() const { return m_pageWidth; }
    void setPageWidth(double width);
    // The lowest index of the prizes at least partly in view; -1 when none is.
    int firstIndexInView() const;

    Q_INVOKABLE void left();
    Q_INVOKABLE void right();
    Q_INVOKABLE void confirm();

Q_SIGNALS:
    void productsChanged();
    void selectedIndexChanged();
    void currentPointsChanged();
    void viewportChanged();
    // The look scrolls the carousel so that this prize is visible.
    void showIndex(int index);

protected:
    void onActivate() override;
    void onDeactivate() override;

private:
    void updateCurrentPoints();
    void loadProducts();
    void select(int index);
    void redeem();
    void redeemAnswered(const QSharedPointer<class Response> &response);
    void fault(const QString &message);
    void closeSubmitting();
    void log(const QString &name);

    QList<QSharedPointer<Product>> m_products;
    QSharedPointer<Product> m_selectedProduct;
    QString m_currentPoints;
    QPointer<ProgressDialog> m_submitting;
    int m_selectedIndex = -1;
    double m_viewportX = 0;
    double m_pageWidth = 0;
};
