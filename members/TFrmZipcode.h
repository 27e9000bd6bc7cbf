#pragma once

#include <QDialog>

class QTableView;
class TTable;

// "우편번호 ": keeps the postcode table that the member input searches. The screen has its own table
// component on `Zipcode`, open while the screen lives.
class TFrmZipcode : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmZipcode(QWidget* parent = nullptr);
    ~TFrmZipcode() override;

    TTable* table() const { return m_table; }
    QTableView* grid() const { return m_grid; }

    void btnAddClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnSearchClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openInput(); // the input screen on the row in edit

    TTable* m_table;
    QTableView* m_grid;
};
