#pragma once

#include <QDialog>

class TDateEdit;

// "자료 삭제 ": the period of a clean-up command, both dates blank to start with.
class TFrmSelecetVisitDelete : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmSelecetVisitDelete(QWidget* parent = nullptr);
    QString startText() const;
    QString endText() const;

private:
    TDateEdit* m_edStart;
    TDateEdit* m_edEnd;
};
