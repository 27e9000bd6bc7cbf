#pragma once

#include <QDialog>

class QPushButton;
class QTableView;

// "프로그램  구성": the program catalogue with add, edit and delete; programs are entered on
// TFrmProgramInPut.
class TFrmProgram : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmProgram(QWidget* parent = nullptr);
    QTableView* grid() const { return DBGrid; }

    void btnAddClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnCloseClick();

private:
    void openInput(); // the row in edit or insert on the input screen
    QTableView* DBGrid;
};
