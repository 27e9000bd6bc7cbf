#pragma once

#include "ProgramCatalog.h"

#include <QDialog>

class QTableView;

// "프로그램 기초 항목": the four tables of basic items a program is built from, side by side, each with its
// add, edit and delete.
class TFrmProgramInit : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmProgramInit(QWidget* parent = nullptr);
    QTableView* grid(ProgramCatalog::Item item) const { return m_grids[int(item)]; }

private:
    void btnAddClick(ProgramCatalog::Item item);
    void btnEditClick(ProgramCatalog::Item item);
    void btnDeleteClick(ProgramCatalog::Item item);

    QTableView* m_grids[4] = {};
};
