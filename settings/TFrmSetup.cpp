/*
 * Settings dialog over the single settings row of Dm->DbSetUp plus the automatic update switch.
 * The constructor puts the row into edit state through SettingsRows::beginSetup and copies it into
 * the widgets with loadRow. btnApplyClick copies the widgets back with storeRow, posts through
 * SettingsRows::applySetup and accepts. done() writes the update switch on every close and cancels
 * the row edit on any close other than accept. Numeric boxes are listed in m_numbers with their
 * field name as a property, so loading, storing and checking all walk that one list.
 */
#include "TFrmSetup.h"

#include "AutoUpdate.h"
#include "BackupFolder.h"
#include "CentreWindow.h"
#include "Dialogs.h"
#include "Dm.h"
#include "EngineError.h"
#include "Helpers.h"
#include "KeyNavigator.h"
#include "SettingsRows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QComboBox* choiceBox(QWidget* parent, const QString& name, const QStringList& values)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(values);
    return box;
}

// A stored value outside the list shows as no choice and is left as it is.
void selectValue(QComboBox* box, const QString& value)
{
    // findText gives -1 for an unknown value, and index -1 clears the selection; storeRow then
    // skips that box.
    box->setCurrentIndex(box->findText(value));
}

} // namespace

TFrmSetup::TFrmSetup(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FrmSetup"_s);
    setWindowTitle(u"기초설정"_s);

    auto* reader = new QGroupBox(u"리더기 설정"_s, this);
    cbReader = choiceBox(reader, u"cbReader"_s, SettingsRows::Readers);
    cbPort = choiceBox(reader, u"cbPort"_s, SettingsRows::ReaderPorts);
    // numberEdit adds each box to m_numbers, and the order of these calls is the order in which
    // the boxes are loaded, checked and stored.
    edReadStart = numberEdit(u"edReadStart"_s, u"ReadStart"_s);
    edReadEnd = numberEdit(u"edReadEnd"_s, u"ReadEnd"_s);
    auto* readerGrid = new QGridLayout(reader);
    readerGrid->addWidget(new QLabel(u"종  류"_s, reader), 0, 0);
    readerGrid->addWidget(cbReader, 0, 1, 1, 4);
    readerGrid->addWidget(new QLabel(u"사용포트"_s, reader), 1, 0);
    readerGrid->addWidget(cbPort, 1, 1, 1, 4);
    readerGrid->addWidget(new QLabel(u"유효자리"_s, reader), 2, 0);
    readerGrid->addWidget(edReadStart, 2, 1);
    readerGrid->addWidget(new QLabel(u"부터"_s, reader), 2, 2);
    readerGrid->addWidget(edReadEnd, 2, 3);
    readerGrid->addWidget(new QLabel(u"자리"_s, reader), 2, 4);

    auto* printer = new QGroupBox(u"영수증 프린터 설정"_s, this);
    cbPrinter = choiceBox(printer, u"cbPrinter"_s, SettingsRows::Printers);
    cbPort2 = choiceBox(printer, u"cbPort2"_s, SettingsRows::PrinterPorts);
    auto* printerGrid = new QGridLayout(printer);
    printerGrid->addWidget(new QLabel(u"종  류"_s, printer), 0, 0);
    printerGrid->addWidget(cbPrinter, 0, 1);
    printerGrid->addWidget(new QLabel(u"사용포트"_s, printer), 1, 0);
    printerGrid->addWidget(cbPort2, 1, 1);

    auto* other = new QGroupBox(u"기타 설정"_s, this);
    edBirthChk = numberEdit(u"edBirthChk"_s, u"BirthChk"_s);
    edBackupChk = numberEdit(u"edBackupChk"_s, u"BackupChk"_s);
    // Bound to the PrinterUse field in loadRow and storeRow.
    chkPrinterUse = new QCheckBox(u"일일중복방문 허용"_s, other);
    chkPrinterUse->setObjectName(u"chkPrinterUse"_s);
    edBackupPath = new QLineEdit(other);
    edBackupPath->setObjectName(u"edBackupPath"_s);
    // A backup folder's whole path shows without scrolling.
    edBackupPath->setMinimumWidth(edBackupPath->fontMetrics().averageCharWidth() * 48);
    chkAutoUpdate = new QCheckBox(u"온라인 버전 확인후 자동 업데이트 실행"_s, other);
    chkAutoUpdate->setObjectName(u"chkAutoUpdate"_s);
    auto* otherGrid = new QGridLayout(other);
    otherGrid->addWidget(new QLabel(u"생일 체크 기간"_s, other), 0, 0);
    otherGrid->addWidget(edBirthChk, 0, 1);
    otherGrid->addWidget(new QLabel(u"일"_s, other), 0, 2);
    otherGrid->addWidget(new QLabel(u"자료 백업 주기"_s, other), 1, 0);
    otherGrid->addWidget(edBackupChk, 1, 1);
    otherGrid->addWidget(new QLabel(u"일"_s, other), 1, 2);
    otherGrid->addWidget(chkPrinterUse, 2, 0, 1, 3);
    otherGrid->addWidget(new QLabel(u"백업경로"_s, other), 3, 0);
    otherGrid->addWidget(edBackupPath, 3, 1, 1, 2);
    otherGrid->addWidget(chkAutoUpdate, 4, 0, 1, 3);

    btnApply = new QPushButton(u"적용"_s, this);
    btnApply->setObjectName(u"btnApply"_s);
    // With auto-default off, Enter in a field does not press Apply; it is left to the key
    // navigator.
    btnApply->setAutoDefault(false);
    connect(btnApply, &QPushButton::clicked, this, &TFrmSetup::btnApplyClick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(reader);
    layout->addWidget(printer);
    layout->addWidget(other);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnApply);
    layout->addLayout(buttons);

    // Tab order follows the screen from top to bottom, which Enter and the arrows walk.
    const QList<QWidget*> order = {cbReader,      cbPort,       edReadStart,   edReadEnd,
                                   cbPrinter,     cbPort2,      edBirthChk,    edBackupChk,
                                   chkPrinterUse, edBackupPath, chkAutoUpdate, btnApply};
    // Each step links one widget to the next, chaining all twelve from cbReader to btnApply.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // The two callbacks let the navigator apply or leave from the keyboard. Leaving goes through
    // reject() and so through done(), which cancels the row edit.
    KeyNavigator::install(
        this, KeyNavigator::InputScreen, [this] { btnApplyClick(); }, [this] { reject(); });

    // The edit must exist before storeRow sets fields and before done() can cancel it. An empty
    // table gets a freshly appended row, whose null fields load as empty boxes.
    SettingsRows::beginSetup(*Dm);
    loadRow();
}

void TFrmSetup::execute(QWidget* parent)
{
    // The dialog lives on the stack, so it is destroyed as soon as exec() returns.
    TFrmSetup frm(parent);
    frm.exec();
}

QLineEdit* TFrmSetup::numberEdit(const QString& name, const QString& field)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    // The field name travels on the widget as a dynamic property, which loadRow and storeRow read
    // back.
    edit->setProperty("field", field);
    // Nine characters keep any digit string within int range, since the largest is 999999999.
    edit->setMaxLength(9);
    edit->installEventFilter(this);
    m_numbers << edit;
    return edit;
}

void TFrmSetup::loadRow()
{
    TTable& t = *Dm->DbSetUp;
    selectValue(cbReader, t.field(u"Reader"_s).asString());
    selectValue(cbPort, t.field(u"Port"_s).asString());
    selectValue(cbPrinter, t.field(u"Printer"_s).asString());
    selectValue(cbPort2, t.field(u"Port2"_s).asString());
    for (QLineEdit* edit : std::as_const(m_numbers)) {
        const TField f = t.field(edit->property("field").toString());
        // A null field shows as an empty box, not as 0.
        edit->setText(f.isNull() ? QString() : QString::number(f.asInteger()));
    }
    chkPrinterUse->setChecked(t.field(u"PrinterUse"_s).asBoolean());
    edBackupPath->setText(BackupFolder::shown(t.field(u"BackupPath"_s).asString()));
}

bool TFrmSetup::storeRow()
{
    // Every numeric box is checked before any field is set, so one bad entry leaves the row
    // untouched.
    for (QLineEdit* edit : std::as_const(m_numbers))
        if (!checkNumber(edit))
            return false;
    TTable& t = *Dm->DbSetUp;
    const auto storeChoice = [&t](QComboBox* box, const QString& field) {
        // A box with no choice leaves the field as it was loaded.
        if (box->currentIndex() >= 0)
            t.field(field).setAsString(box->currentText());
    };
    storeChoice(cbReader, u"Reader"_s);
    storeChoice(cbPort, u"Port"_s);
    storeChoice(cbPrinter, u"Printer"_s);
    storeChoice(cbPort2, u"Port2"_s);
    for (QLineEdit* edit : std::as_const(m_numbers)) {
        TField f = t.field(edit->property("field").toString());
        const QString text = edit->text().trimmed();
        // An empty box clears the field to null, so it reloads as an empty box.
        if (text.isEmpty())
            f.clear();
        else
            f.setAsFloat(text.toInt());
    }
    t.field(u"PrinterUse"_s).setAsBoolean(chkPrinterUse->isChecked());
    // The program folder's Backup is kept as an empty setting, so it moves with the program.
    t.field(u"BackupPath"_s).setAsString(BackupFolder::stored(edBackupPath->text()));
    return true;
}

// A numeric box that does not hold a whole number is refused with the standard message and keeps the focus.
bool TFrmSetup::checkNumber(QLineEdit* edit)
{
    const QString text = edit->text().trimmed();
    bool ok = true;
    // Empty counts as valid, because storeRow turns it into a null field.
    if (!text.isEmpty())
        text.toInt(&ok);
    if (ok)
        return true;
    Dialogs::message(ConversionErrorText(edit->text()));
    // The zero timer defers the focus move until the current focus change and the message have
    // finished, which puts the focus back on the rejected box.
    QTimer::singleShot(0, edit, [edit] {
        edit->setFocus();
        edit->selectAll();
    });
    return false;
}

bool TFrmSetup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Only a move to another field of the screen: a message box taking the focus is no leaving.
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            checkNumber(static_cast<QLineEdit*>(watched));
    }
    // The event is always passed on, so the box still loses the focus as usual.
    return QDialog::eventFilter(watched, event);
}

void TFrmSetup::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Every field shows from the first opening on, before the screen is centred at that size.
    layout()->activate();
    resize(size().expandedTo(sizeHint()));
    centreWindow(this);
    // The update switch is settled on the first show only; later shows just resize and re-centre.
    if (m_activated)
        return;
    m_activated = true;
    // decide() may ask the operator and store the answer, so the question appears once the screen
    // is on display.
    chkAutoUpdate->setChecked(AutoUpdate::decide());
}

void TFrmSetup::btnApplyClick()
{
    // An engine error raised while storing or posting is shown, and the screen stays open with the
    // edit still pending.
    try {
        if (!storeRow())
            return;
        // On a port clash the row stays in edit state, so a port can be changed and applied again.
        if (SettingsRows::applySetup(*Dm) == SettingsRows::ApplyResult::DuplicatePort) {
            Dialogs::message(SettingsRows::DuplicatePortText);
            return;
        }
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return;
    }
    accept();
}

void TFrmSetup::done(int result)
{
    // Written before the result is looked at, so even a cancelled screen keeps the switch as
    // ticked.
    AutoUpdate::write(chkAutoUpdate->isChecked());
    // "적용" has posted the row; any other way out leaves the shared row as it was.
    if (result != QDialog::Accepted)
        Dm->DbSetUp->cancel();
    QDialog::done(result);
}
