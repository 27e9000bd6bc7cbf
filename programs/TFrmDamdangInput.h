#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class TDateEdit;
class TResidentNoEdit;

// "트레이너 [추가/수정]": the current trainer row, appended or put into edit state by the list. "적용"
// posts it with the birth date; closing in any other way discards the change.
class TFrmDamdangInput : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmDamdangInput(QWidget* parent = nullptr);
    void done(int result) override;

    void btnOkClick();
    void btnCancelClick();

private:
    void edJunoExit();
    void cbEmChange();

    QLineEdit* edDamdangName;
    TResidentNoEdit* edJuno;
    TDateEdit* dtBirthDay;
    QComboBox* cbEm;
    QLineEdit* edYBirthDay;
    QLineEdit* edTel1;
    QLineEdit* edTel2;
    QLineEdit* edTel3;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    bool m_loading = false;
};
