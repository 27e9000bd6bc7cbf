#pragma once

#include <QDialog>

class QLineEdit;

// "고객번호변경": gives the current member a new number, carried through the member's other rows, lockers and
// photo. Opened from the member input screen, which goes on editing the same member afterwards.
class TFrmGonoEdit : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmGonoEdit(QWidget* parent = nullptr);

private:
    void btnChangeClick();

    QLineEdit* m_edOld;
    QLineEdit* m_edNew;
};
