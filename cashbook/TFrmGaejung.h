#pragma once

#include <QDialog>

#include <functional>

class QTableView;
class TTable;

// "계정": the chart of accounts the entries take their code and name from.
class TFrmGaejung : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmGaejung(QWidget* parent = nullptr);

    QTableView* grid() const { return m_grid; }
    void btnAddClick();
    void btnEditClick();
    void btnDeleteClick();

    // The input screen is shown through this; tests replace it.
    std::function<void(QDialog&)> runSubScreen = [](QDialog& d) { d.exec(); };

private:
    void openInput(); // the input screen on the row in edit; the row's edit ends with it

    TTable* m_codes;
    QTableView* m_grid;
};
