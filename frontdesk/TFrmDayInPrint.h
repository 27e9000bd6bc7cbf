#pragma once

#include "TicketReceipt.h"

#include <QDialog>

class QLineEdit;
class TAmountEdit;

// "입장권 출력": the open ticket sale row for confirmation; the persons field sets the total.
class TFrmDayInPrint : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmDayInPrint(QWidget* parent = nullptr);

    // What was sold, for the receipt (once accepted).
    TicketReceipt::Data receipt() const { return m_receipt; }

    void edPersonsExit();
    void btnOkClick();
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_name;
    TAmountEdit* m_price;
    QLineEdit* m_persons;
    TAmountEdit* m_total;
    TicketReceipt::Data m_receipt;
    bool m_telling = false; // a message box or the closing takes the focus: the field is not being left
};
