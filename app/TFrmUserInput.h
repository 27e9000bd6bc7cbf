#pragma once

#include "Operators.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// The operator input screen "사용자 [등록/수정]" on the operator list's row being added or edited
// (Dm->DbUserList in insert or edit state). Closing it other than by a successful "확인" drops the row's
// unsaved changes.
class TFrmUserInput : public QDialog
{
    Q_OBJECT
public:
    TFrmUserInput(const Operators::EditAccess& access, QWidget* parent = nullptr);

    void btnOkClick();
    void btnCancelClick();
    void done(int result) override;

private:
    QLineEdit* edName;
    QComboBox* cbLevel;
    QLineEdit* edPasswd;
    QLineEdit* edConfirm;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    bool m_newPasswordRequired = false;
};
