#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "조건지정 [ caption ]": the low and high bound of a range condition on one column of a report.
class TFrmFillter : public QDialog
{
    Q_OBJECT
public:
    TFrmFillter(const QString& columnCaption, const QString& low, QWidget* parent = nullptr);
    QString low() const;
    QString high() const;

private:
    QLineEdit* m_edLow;
    QLineEdit* m_edHigh;
    QPushButton* m_btnOk;
    QPushButton* m_btnCancel;
};
