#pragma once

#include "LockerBank.h"

#include <QDialog>

#include <functional>

class QPushButton;
class TAmountEdit;
class TDateEdit;

// "개인 라카": one locker of the personal bank, opened by a double click on the desk's locker grid. A free
// locker offers "부여" and "취소" for the current member, a rented one "회수" and "변경".
class TFrmManRaca : public QDialog
{
    Q_OBJECT
public:
    TFrmManRaca(const LockerBank::Opening& opening, QWidget* parent = nullptr);

    // The desk's double click: decides what the locker offers and opens the dialog of its bank.
    static void openLocker(int bank, int racaNo, QWidget* parent);

    void btnLeftClick();  // "부여" or "회수"
    void btnRightClick(); // "취소" or "변경"

protected:
    TFrmManRaca(LockerBank::Bank bank, const LockerBank::Opening& opening, QWidget* parent);

private:
    LockerBank::Deal deal() const;
    void run(const std::function<QString()>& command);

    LockerBank::Bank m_bank;
    LockerBank::Opening m_opening;
    TDateEdit* m_start;
    TDateEdit* m_end;
    TAmountEdit* m_pay;
    TAmountEdit* m_prePay;
};
