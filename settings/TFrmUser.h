#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The business identity screen "사용자 정보": the one row of User, whose name is the range's name on the
// main window and on receipts. Works on Dm->DbUser.
class TFrmUser : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmUser(QWidget* parent = nullptr);

    // The menu command: shows the screen; anything not applied is dropped.
    static void execute(QWidget* parent = nullptr);

    void btnApplyClick();
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* addEdit(const QString& field, bool korean);

    QList<QLineEdit*> m_edits;
    QPushButton* btnApply;
};
