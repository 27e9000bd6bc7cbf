#pragma once

#include <QDialog>

class QAction;
class QTableView;
class TDataGridModel;

// The operator list "관리자": adds, edits and deletes the rows of UserList within the logged-in
// operator's rights. Works on Dm->DbUserList.
class TFrmUserList : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmUserList(QWidget* parent = nullptr);

    void btnAddClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnCloseClick();

private:
    QAction* btnAdd;
    QAction* btnEdit;
    QAction* btnDelete;
    QAction* btnClose;
    QTableView* DBGrid;
    TDataGridModel* m_model;
};
