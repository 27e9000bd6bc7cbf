#pragma once

#include <QDialog>

class QTableView;

// "상품등록": the goods catalogue (Sangmast) with its prices.
class TFrmSangPum : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmSangPum(QWidget* parent = nullptr);

    QTableView* grid() const { return m_grid; }

    void btnAddClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnSearchClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openInput(); // the row in edit or insert on the input screen
    QTableView* m_grid;
};
