#pragma once

#include <QDialog>

class QTableView;

// "입장권 등록": the ticket kinds (Program2) with their prices.
class TFrmTicket : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmTicket(QWidget* parent = nullptr);

    QTableView* grid() const { return m_grid; }

    void btnAddClick();
    void btnEditClick();
    void btnDeleteClick();

private:
    void openInput(); // the row in edit or insert on the input screen
    QTableView* m_grid;
};
