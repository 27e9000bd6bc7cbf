#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// The settings screen "기초설정": card reader, receipt printer and other settings of the Setup row, and
// the automatic update switch of Drivana.ini. Works on Dm->DbSetUp.
class TFrmSetup : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmSetup(QWidget* parent = nullptr);

    // The menu command "기초설정": shows the screen; edits not applied are dropped.
    static void execute(QWidget* parent = nullptr);

    void btnApplyClick();

    // The update switch is written however the screen closes; the row's edits are dropped unless applied.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* numberEdit(const QString& name, const QString& field);
    void loadRow();
    bool storeRow();
    bool checkNumber(QLineEdit* edit);

    QComboBox* cbReader;
    QComboBox* cbPort;
    QLineEdit* edReadStart;
    QLineEdit* edReadEnd;
    QComboBox* cbPrinter;
    QComboBox* cbPort2;
    QLineEdit* edBirthChk;
    QLineEdit* edBackupChk;
    QCheckBox* chkPrinterUse;
    QLineEdit* edBackupPath;
    QCheckBox* chkAutoUpdate;
    QPushButton* btnApply;
    QList<QLineEdit*> m_numbers;
    bool m_activated = false;
};
