#pragma once

#include <QDialog>

class QTableView;

// "트레이너": the trainer list; trainers are entered and edited on TFrmDamdangInput.
class TFrmDamdang : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmDamdang(QWidget* parent = nullptr);
    QTableView* grid() const { return DBGrid; }

    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnCloseClick();

private:
    void openInput(); // the row in edit or insert on the input screen
    // Every column as wide as its texts, the window wide enough for them all as far as the screen allows.
    void fitColumns();
    QTableView* DBGrid;
};
