#pragma once

#include <QDialog>

class TDateEdit;

// The face the period dialogs share: "기간 선택" with a first and a last date, "적용" and "취소"; Enter goes
// on from box to box and the first date starts with the focus.
class TFrmPeriod : public QDialog
{
    Q_OBJECT
public:
    QString startText() const;
    QString endText() const;

protected:
    TFrmPeriod(const QString& title, const QString& startCaption, const QString& endCaption, QWidget* parent);

    TDateEdit* m_edStart;
    TDateEdit* m_edEnd;
};
