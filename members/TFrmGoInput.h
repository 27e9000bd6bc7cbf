#pragma once

#include <QDialog>
#include <QList>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TAmountEdit;
class TDateEdit;
class TResidentNoEdit;

// "회원 [등록 / 수정]": the member input screen on the current row of the shared member table. The caller
// appends a row (OpenNewMember), puts the row into edit state, or leaves it as it is; confirming stores the
// row with its status and copies the name to the member's other rows, closing in any other way discards
// the row's pending changes.
class TFrmGoInput : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmGoInput(QWidget* parent = nullptr);

    // Restricted operators may not change the period dates or the remaining count.
    void setPeriodReadOnly(bool readOnly);

    // A new member with the next free number and the given name; true when it was stored. The member table
    // is left in member number order.
    static bool OpenNewMember(const QString& name, QWidget* parent = nullptr);
    // A new member under a given number (a card not yet registered), with an empty name.
    static bool OpenNewMemberWithNumber(const QString& number, QWidget* parent = nullptr);

    void done(int result) override;

private:
    enum class Address { Home, Work };

    void btnOkClick();
    void btnCancelClick();
    void btnGonoEditClick();
    void edJunoExit();
    void cbBemChange();
    bool edPostEnter(Address address);

    // Every way of storing the row asks for a name first.
    bool nameGiven();
    void loadFields();
    void storeFields();
    template <typename W> W* bind(W* widget, const QString& field);

    QTabWidget* m_tabs;
    QPushButton* m_btnOk;
    QPushButton* m_btnCancel;
    QPushButton* m_btnGonoEdit;
    QLineEdit* m_edGono;
    QComboBox* m_cbGubun;
    QLineEdit* m_edName;
    TResidentNoEdit* m_edJuno;
    TDateEdit* m_dtBirthDay;
    QComboBox* m_cbSex;
    QComboBox* m_cbBem;
    QLineEdit* m_edYBirthDay;
    TAmountEdit* m_edNai;
    QLineEdit* m_edPost1;
    QLineEdit* m_edJuso11;
    QLineEdit* m_edJuso12;
    QLineEdit* m_edPost2;
    QLineEdit* m_edJuso21;
    QLineEdit* m_edJuso22;
    TDateEdit* m_dtStart;
    TDateEdit* m_dtEnd;
    TAmountEdit* m_edJancount;
    QComboBox* m_cbDamdang;

    struct Binding
    {
        QWidget* widget;
        QString field;
    };
    QList<Binding> m_bindings;
    bool m_loading = false;
};
