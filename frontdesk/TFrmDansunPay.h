#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QTableView;
class TAmountEdit;
class TDateEdit;

// "고객 매출": a goods sale to the current member. The sale row is appended before the screen opens; the
// screen posts it with the member's totals on "적용" and drops it on every other way out.
class TFrmDansunPay : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmDansunPay(QWidget* parent = nullptr);

    // The desk's command: a new sale row for the current member and the screen over it.
    static void sell(QWidget* parent);

    QTableView* grid() const { return m_grid; }

    void goodsChosen();
    void edQuantityExit();
    void edPaidExit();
    void btnOkClick();
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRow();

    QTableView* m_grid;
    TDateEdit* m_date;
    QLineEdit* m_name;
    TAmountEdit* m_price;
    TAmountEdit* m_quantity;
    TAmountEdit* m_total;
    TAmountEdit* m_paid;
    TAmountEdit* m_owing;
    QComboBox* m_payKind;
    bool m_telling = false;
};
