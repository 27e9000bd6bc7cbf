#pragma once

#include <QDialog>

class QLineEdit;
class QProgressBar;
class QTableView;
class TAmountEdit;
class TDateEdit;
class TTable;

// "출납 수정": the entry the ledger put in edit. "저장" writes it and brings the balances up to date from
// the earlier of its old and new places in the book.
class TFrmAccountEdit : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmAccountEdit(QWidget* parent = nullptr);

    void btnSaveClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void takeAccount();

    TTable* m_account;
    TTable* m_codes;
    TDateEdit* m_date;
    QLineEdit* m_code;
    QLineEdit* m_name;
    QLineEdit* m_text;
    TAmountEdit* m_in;
    TAmountEdit* m_out;
    QTableView* m_grid;
    QProgressBar* m_progress;
    int m_num = 0;
};
