#pragma once

#include "AccountReports.h"

#include <QDialog>

class QRadioButton;
class TDateEdit;

// "인쇄": one of the cash book's three printouts over a period, shown in the print preview.
class TFrmAccountPrint : public QDialog
{
    Q_OBJECT
public:
    TFrmAccountPrint(const QString& from, const QString& to, QWidget* parent = nullptr);

    TDateEdit* fromEdit() const { return m_from; }
    TDateEdit* toEdit() const { return m_to; }
    void choose(AccountReports::Kind kind);
    AccountReports::Kind chosen() const;

    void btnPrintClick();

private:
    QList<std::pair<QRadioButton*, AccountReports::Kind>> m_options;
    TDateEdit* m_from;
    TDateEdit* m_to;
};
