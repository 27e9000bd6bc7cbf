#pragma once

#include <QDialog>

class TDateEdit;

// "기간설정": the period a report covers, the current month to start with.
class TFrmSelectDate : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmSelectDate(QWidget* parent = nullptr);
    QString startText() const;
    QString endText() const;

private:
    TDateEdit* m_edStart;
    TDateEdit* m_edEnd;
};
