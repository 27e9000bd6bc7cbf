#pragma once

#include <QDialog>

class QTableView;
class TDataSet;

// "우편번호 찾기(선택 후 엔터를 누르세요)": the postcodes found for a place name. Enter or a double click
// chooses the current row (the rows' cursor stays on it); Esc or "취소" closes without a choice.
class TFrmPostFind : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmPostFind(TDataSet* rows, QWidget* parent = nullptr);

    QTableView* grid() const { return m_grid; }

private:
    void btnSelectClick();

    QTableView* m_grid;
};
