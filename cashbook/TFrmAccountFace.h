#pragma once

#include <QString>

class QDialog;
class QFormLayout;
class QLineEdit;
class QTableView;
class TAmountEdit;
class TDateEdit;

// The face both cash book entry screens share: the entry's fields in a form on the left (the screen adds its
// buttons below them) and the list of account codes on the right.
struct TFrmAccountFace
{
    // textCaption and textLength: the content field's caption and how many characters it takes.
    TFrmAccountFace(QDialog* screen, const QString& textCaption, int textLength);

    QFormLayout* form;
    TDateEdit* date;
    QLineEdit* code;
    QLineEdit* name; // the account's name, shown only
    QLineEdit* text;
    TAmountEdit* in;
    TAmountEdit* out;
    QTableView* grid;
};
