#pragma once

#include <QDialog>

class QTableView;
class TDateEdit;

// "프로그램 등록 고객 현황 ": the period and the program of report 205. The program is the current row of
// the shared program table, chosen in its grid.
class TFrmSelectDateProgram : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmSelectDateProgram(QWidget* parent = nullptr);
    QString startText() const;
    QString endText() const;
    QString programCode() const;
    QString programName() const;

private:
    TDateEdit* m_edStart;
    TDateEdit* m_edEnd;
    QTableView* m_grid;
};
