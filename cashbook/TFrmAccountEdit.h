#pragma once

#include "TFrmAccountFace.h"

#include <QDialog>

class QProgressBar;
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
    TFrmAccountFace m_face;
    QProgressBar* m_progress;
    int m_num = 0;
};
