#pragma once

#include <QDialog>

#include <memory>

class QTableView;
class ReceiptPrinter;

// "입장권 발매": sells a daily admission ticket of the kind chosen and prints its receipt.
class TFrmDayIn : public QDialog
{
    Q_OBJECT
public:
    // Receipts go to `printer`, or to the system's default printer when none is given.
    explicit TFrmDayIn(QWidget* parent = nullptr, ReceiptPrinter* printer = nullptr);
    ~TFrmDayIn() override;

    QTableView* grid() const { return m_grid; }

    void btnSaleClick();

private:
    QTableView* m_grid;
    std::unique_ptr<ReceiptPrinter> m_ownPrinter;
    ReceiptPrinter* m_printer;
};

// The system's default printer as a receipt printer.
std::unique_ptr<ReceiptPrinter> DefaultReceiptPrinter();
