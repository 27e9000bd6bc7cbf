#pragma once

#include "CashBook.h"

#include <QDialog>

#include <functional>

class TDateEdit;

// "기간 자료 삭제": deletes the entries of a period, leaving one summary entry with their totals.
class TFrmAcDelete : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmAcDelete(QWidget* parent = nullptr);

    TDateEdit* fromEdit() const { return m_from; }
    TDateEdit* toEdit() const { return m_to; }
    // The ledger runs the deletion under its progress panel; answers false after an error it has shown.
    using Work = std::function<bool(const std::function<void(const CashBook::Progress&)>&)>;
    void setWork(Work work) { m_work = std::move(work); }
    bool deleted() const { return m_deleted; }

    void btnDeleteClick();

private:
    TDateEdit* m_from;
    TDateEdit* m_to;
    Work m_work;
    bool m_deleted = false;
};
