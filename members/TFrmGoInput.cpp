/*
 * Edits the current row of the shared member table Dm->DbGomast across four tabs. The constructor
 * creates each field and registers it with bind(), which records a widget and its table field.
 * loadFields() copies the row into those widgets and storeFields() copies them back, both walking
 * the same list in bind order, while the three date edits are unbound and handled by name.
 * Confirming validates, stores, sets Status and posts. Every close goes through done(), which
 * cancels whatever the row still has pending.
 */
#include "TFrmGoInput.h"

#include "AmountEdit.h"
#include "Birthday.h"
#include "DateEdit.h"
#include "Dialogs.h"
#include "Dm.h"
#include "EngineError.h"
#include "Helpers.h"
#include "InputMode.h"
#include "KeyNavigator.h"
#include "MemberNumber.h"
#include "MemberRecord.h"
#include "MemberStatus.h"
#include "PostcodeLookup.h"
#include "ResidentNoEdit.h"
#include "TFrmGonoEdit.h"
#include "TFrmPostFind.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// One tab's fields: a caption and its field (or a row of fields) per line.
class FieldGrid
{
public:
    // Column 1 takes the spare width, so fields stretch and captions stay narrow.
    explicit FieldGrid(QWidget* page) : m_grid(new QGridLayout(page)) { m_grid->setColumnStretch(1, 1); }

    // With after, the field and the extra widget share one grid cell in a row layout, the field
    // taking the width; each call moves down one row.
    void add(const QString& caption, QWidget* field, QWidget* after = nullptr)
    {
        m_grid->addWidget(new QLabel(caption), m_row, 0);
        if (after) {
            auto* line = new QHBoxLayout;
            line->addWidget(field, 1);
            line->addWidget(after);
            m_grid->addLayout(line, m_row, 1);
        } else {
            m_grid->addWidget(field, m_row, 1);
        }
        ++m_row;
    }
    // A stretching row under the last one keeps the fields packed at the top of the page.
    void finish() { m_grid->setRowStretch(m_row, 1); }

private:
    QGridLayout* m_grid;
    int m_row = 0;
};

// Editable combos take text not in the list; fixed ones are read and written by item text in
// loadFields() and storeFields().
QComboBox* choice(const QStringList& items, bool editable = false)
{
    auto* c = new QComboBox;
    c->setEditable(editable);
    c->addItems(items);
    return c;
}

} // namespace

// Records the widget under its field name and hands it back, so a field can be created, bound and
// placed in one expression; the list order is the load and store order.
template <typename W> W* TFrmGoInput::bind(W* widget, const QString& field)
{
    m_bindings.append({widget, field});
    return widget;
}

TFrmGoInput::TFrmGoInput(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"회원 [등록 / 수정]"_s);
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    m_btnOk = new QPushButton(u"적용(F9)"_s);
    m_btnCancel = new QPushButton(u"취소(ESC)"_s);
    for (QPushButton* b : {m_btnOk, m_btnCancel}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus); // F9 and Esc press them; Enter runs through the fields only
    }
    buttons->addStretch();
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);
    layout->addLayout(buttons);
    m_tabs = new QTabWidget;
    m_tabs->tabBar()->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_tabs);

    // Fields are created in the order Enter walks through them.
    {
        auto* page = new QWidget;
        FieldGrid g(page);
        m_edGono = bind(new QLineEdit, u"Gono"_s);
        // The number is only shown: storeFields() skips read-only line edits, so it changes only
        // through the number dialog behind the button next to it.
        m_edGono->setReadOnly(true);
        m_edGono->setFocusPolicy(Qt::NoFocus);
        m_btnGonoEdit = new QPushButton(u"변경"_s);
        m_btnGonoEdit->setAutoDefault(false);
        m_btnGonoEdit->setFocusPolicy(Qt::NoFocus);
        m_cbGubun =
            bind(choice({MemberKinds::General, MemberKinds::Period, MemberKinds::Coupon}), u"Gubun"_s);
        auto* numberLine = new QWidget;
        auto* nl = new QHBoxLayout(numberLine);
        nl->setContentsMargins(0, 0, 0, 0);
        nl->addWidget(m_edGono, 1);
        nl->addWidget(m_btnGonoEdit);
        nl->addWidget(m_cbGubun);
        g.add(u"고객번호"_s, numberLine);
        m_edName = bind(new QLineEdit, u"Name"_s);
        setKoreanInput(m_edName, true);
        g.add(u"성  명"_s, m_edName);
        auto* nameEng = bind(new QLineEdit, u"NameEng"_s);
        setKoreanInput(nameEng, false);
        g.add(u"영문"_s, nameEng);
        g.add(u"전  화"_s, bind(new QLineEdit, u"Tel1"_s));
        g.add(u"휴대폰"_s, bind(new QLineEdit, u"HandPhone"_s));
        m_edJuno = bind(new TResidentNoEdit, u"Juno"_s);
        g.add(u"주민번호"_s, m_edJuno);
        // The date edits stay out of m_bindings and are loaded and stored by name; the birth date
        // is also filled from the resident number and read by cbBemChange().
        m_dtBirthDay = new TDateEdit;
        g.add(u"생년월일"_s, m_dtBirthDay);
        m_cbSex = bind(choice({u"남"_s, u"여"_s}), u"Sex"_s);
        g.add(u"성별"_s, m_cbSex);
        m_cbBem = bind(choice({u"양"_s, u"음"_s}), u"bEm"_s);
        g.add(u"양음"_s, m_cbBem);
        m_edYBirthDay = bind(new QLineEdit, u"yBirthDay"_s);
        g.add(u"금년생일"_s, m_edYBirthDay);
        m_edNai = bind(new TAmountEdit, u"Nai"_s);
        g.add(u"나이"_s, m_edNai);
        // Takes a place name as well as a postcode; Enter here runs edPostEnter() through the
        // choice list set below.
        m_edPost1 = bind(new QLineEdit, u"Post1"_s);
        setKoreanInput(m_edPost1, true);
        g.add(u"우편번호"_s, m_edPost1, new QLabel(u"<- 읍면동을 입력한후 엔터하세요"_s));
        m_edJuso11 = bind(new QLineEdit, u"Juso11"_s);
        m_edJuso12 = bind(new QLineEdit, u"Juso12"_s);
        g.add(u"자택주소"_s, m_edJuso11);
        g.add(QString(), m_edJuso12);
        g.add(u"이메일"_s, bind(new QLineEdit, u"Email"_s));
        g.finish();
        m_tabs->addTab(page, u"신 상"_s);
    }
    {
        auto* page = new QWidget;
        FieldGrid g(page);
        g.add(u"직 업"_s, bind(new QLineEdit, u"Jikup"_s));
        g.add(u"직 장"_s, bind(new QLineEdit, u"Company"_s));
        g.add(u"부 서"_s, bind(new QLineEdit, u"Buseo"_s));
        g.add(u"직 위"_s, bind(new QLineEdit, u"Jikwi"_s));
        g.add(u"전 화"_s, bind(new QLineEdit, u"Tel2"_s));
        g.add(u"팩 스"_s, bind(new QLineEdit, u"Fax"_s));
        m_edPost2 = bind(new QLineEdit, u"Post2"_s);
        setKoreanInput(m_edPost2, true);
        g.add(u"우편번호"_s, m_edPost2, new QLabel(u"<- 읍면동을 입력한후 엔터하세요"_s));
        m_edJuso21 = bind(new QLineEdit, u"Juso21"_s);
        m_edJuso22 = bind(new QLineEdit, u"Juso22"_s);
        g.add(u"직장주소"_s, m_edJuso21);
        g.add(QString(), m_edJuso22);
        g.finish();
        m_tabs->addTab(page, u"직 장"_s);
    }
    {
        auto* page = new QWidget;
        FieldGrid g(page);
        g.add(u"총매출"_s, bind(new TAmountEdit, u"OutPay"_s));
        g.add(u"미수금"_s, bind(new TAmountEdit, u"MiPay"_s));
        g.add(u"포인트"_s, bind(new TAmountEdit, u"BonusJanPay"_s));
        g.add(u"방문횟수"_s, bind(new TAmountEdit, u"Incount"_s));
        g.add(u"등록일"_s, bind(new QLineEdit, u"FirstDate"_s));
        g.add(u"최종방문"_s, bind(new QLineEdit, u"LastDate"_s));
        g.add(u"DM발송처"_s, bind(choice({u"자택"_s, u"직장"_s}), u"Dmto"_s));
        g.add(u"발송여부"_s, bind(choice({u"발송함"_s, u"발송안함"_s}), u"Dmyn"_s));
        m_dtStart = new TDateEdit;
        m_dtEnd = new TDateEdit;
        g.add(u"유효기간"_s, m_dtStart, m_dtEnd);
        g.add(u"이용시간"_s, bind(new QLineEdit, u"StartTime"_s), bind(new QLineEdit, u"EndTime"_s));
        g.add(u"등록합계"_s, bind(new TAmountEdit, u"Outcount"_s));
        m_edJancount = bind(new TAmountEdit, u"Jancount"_s);
        g.add(u"잔여횟수"_s, m_edJancount);
        // Editable with no items: the trainer names are added once all fields exist, before
        // loadFields() sets the stored name.
        m_cbDamdang = bind(choice({}, true), u"DamdangName"_s);
        g.add(u"담당자"_s, m_cbDamdang);
        g.finish();
        m_tabs->addTab(page, u"거래/담당"_s);
    }
    {
        auto* page = new QWidget;
        FieldGrid g(page);
        // Locker numbers are only shown; being read-only, they are never written back.
        for (const QString& field : {u"RacaNo1"_s, u"RacaNo2"_s}) {
            auto* e = bind(new QLineEdit, field);
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
            g.add(field == u"RacaNo1"_s ? u"개인라카"_s : u"클럽라카"_s, e);
        }
        g.add(u"취  미"_s, bind(new QLineEdit, u"Chuimi"_s));
        g.add(u"메  모"_s, bind(new QPlainTextEdit, u"Memo"_s));
        g.finish();
        m_tabs->addTab(page, u"라커/취미"_s);
    }

    // Object names let the desk and the tests reach the fields by their table names.
    for (const Binding& b : std::as_const(m_bindings))
        b.widget->setObjectName(b.field);
    m_dtBirthDay->setObjectName(u"BirthDay"_s);
    m_dtStart->setObjectName(u"StartDate"_s);
    m_dtEnd->setObjectName(u"EndDate"_s);
    m_btnOk->setObjectName(u"btnOk"_s);
    m_btnCancel->setObjectName(u"btnCancel"_s);
    m_btnGonoEdit->setObjectName(u"btnGonoEdit"_s);

    connect(m_btnOk, &QPushButton::clicked, this, &TFrmGoInput::btnOkClick);
    connect(m_btnCancel, &QPushButton::clicked, this, &TFrmGoInput::btnCancelClick);
    connect(m_btnGonoEdit, &QPushButton::clicked, this, &TFrmGoInput::btnGonoEditClick);
    connect(m_edJuno, &TResidentNoEdit::left, this, &TFrmGoInput::edJunoExit);
    connect(m_cbBem, &QComboBox::currentIndexChanged, this, &TFrmGoInput::cbBemChange);
    // The confirm and cancel callbacks run the same code as the two buttons.
    KeyNavigator::install(
        this, KeyNavigator::InputScreen, [this] { btnOkClick(); }, [this] { btnCancelClick(); });
    // edPostEnter() returns true only when the field holds no place name, and false after any
    // lookup, whether it failed or not.
    KeyNavigator::setChoiceList(m_edPost1, [this] { return edPostEnter(Address::Home); });
    KeyNavigator::setChoiceList(m_edPost2, [this] { return edPostEnter(Address::Work); });

    // The trainers in table order, read without moving the shared trainer cursor.
    TTable* trainers = Dm->DbDamdang;
    const int nameField = trainers->fieldIndex(u"DamdangName"_s);
    for (int row = 0; row < trainers->recordCount(); ++row)
        m_cbDamdang->addItem(trainers->rowValue(row, nameField).toString());

    // Loading comes after the trainer list is filled, because adding the first item to an empty
    // editable combo makes it current and would replace the text loaded from the row.
    loadFields();
    m_tabs->setCurrentIndex(0);
    m_cbGubun->setFocus();
}

void TFrmGoInput::setPeriodReadOnly(bool readOnly)
{
    // storeFields() skips read-only fields, so a restricted operator's screen leaves the stored
    // period and remaining count as they were.
    m_dtStart->setReadOnly(readOnly);
    m_dtEnd->setReadOnly(readOnly);
    m_edJancount->setReadOnly(readOnly);
}

void TFrmGoInput::loadFields()
{
    // Setting the combos emits currentIndexChanged; the flag keeps cbBemChange() from recomputing
    // this year's birthday and the age over the loaded values.
    m_loading = true;
    TTable& m = *Dm->DbGomast;
    for (const Binding& b : std::as_const(m_bindings)) {
        const TField f = m.field(b.field);
        // TAmountEdit is tested first because it is also a QLineEdit and would otherwise be loaded
        // as plain text.
        if (auto* amount = qobject_cast<TAmountEdit*>(b.widget))
            amount->setValue(f.asFloat());
        else if (auto* line = qobject_cast<QLineEdit*>(b.widget))
            line->setText(f.asString());
        else if (auto* combo = qobject_cast<QComboBox*>(b.widget); combo && combo->isEditable())
            combo->setCurrentText(f.asString());
        else if (combo)
            combo->setCurrentIndex(combo->findText(f.asString()));
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(b.widget))
            memo->setPlainText(f.asString());
    }
    m_edJuno->loadFrom(m, u"Juno"_s); // whole only here, where it is typed
    m_dtBirthDay->setText(m.field(u"BirthDay"_s).asString());
    m_dtStart->setText(m.field(u"StartDate"_s).asString());
    m_dtEnd->setText(m.field(u"EndDate"_s).asString());
    m_loading = false;
}

void TFrmGoInput::storeFields()
{
    TTable& m = *Dm->DbGomast;
    // A row already in another state, such as a newly appended member, stays in it; only a browsed
    // row is switched to edit before the fields are written.
    if (m.state() == TDataSet::State::Browse)
        m.edit();
    for (const Binding& b : std::as_const(m_bindings)) {
        TField f = m.field(b.field);
        if (auto* line = qobject_cast<QLineEdit*>(b.widget)) {
            if (line->isReadOnly()) // the number, the lockers, a restricted count: not this screen's to
                                    // change
                continue;
            // The amount test comes after the read-only check, so a read-only count such as
            // m_edJancount is skipped too.
            if (auto* amount = qobject_cast<TAmountEdit*>(line))
                f.setAsFloat(amount->value());
            else
                f.setAsString(line->text());
        } else if (auto* combo = qobject_cast<QComboBox*>(b.widget)) {
            // A value outside a fixed list stays as it was until the operator picks one.
            if (combo->isEditable() || combo->currentIndex() >= 0)
                f.setAsString(combo->currentText());
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(b.widget)) {
            f.setAsString(memo->toPlainText());
        }
    }
    const auto storeDate = [&m](const QString& field, const TDateEdit* date) {
        // A read-only date (the period, for a restricted operator) is never written from the screen; a blank
        // date field keeps a blank stored date as it was (a new member's single space).
        if (date->isReadOnly())
            return;
        if (date->isEmpty() && m.field(field).asString().trimmed().isEmpty())
            return;
        m.field(field).setAsString(date->text());
    };
    storeDate(u"BirthDay"_s, m_dtBirthDay);
    storeDate(u"StartDate"_s, m_dtStart);
    storeDate(u"EndDate"_s, m_dtEnd);
}

bool TFrmGoInput::nameGiven()
{
    if (!MemberRecord::isBlankName(m_edName->text()))
        return true;
    // After the message, the first tab comes forward with focus on the name, where the missing
    // value is typed.
    Dialogs::message(MemberRecord::BlankNameText);
    m_tabs->setCurrentIndex(0);
    m_edName->setFocus(Qt::OtherFocusReason);
    return false;
}

void TFrmGoInput::btnOkClick()
{
    // Checks run in order: valid dates, a known member kind, then a name; the first failure stops
    // before anything is stored.
    if (!TDateEdit::checkFields(this))
        return;
    const QString gubun = m_cbGubun->currentText();
    if (!MemberStatus::isKind(gubun)) {
        Dialogs::message(u"회원구분을 입력하세요"_s);
        return;
    }
    if (!nameGiven())
        return;
    try {
        // Status is computed after storeFields(), so it uses the count and period just written, or
        // the stored ones when those fields were read-only.
        storeFields();
        TTable& m = *Dm->DbGomast;
        m.field(u"Status"_s)
            .setAsString(MemberStatus::of(gubun, m.field(u"Jancount"_s).asFloat(),
                                          m.field(u"StartDate"_s).asString(),
                                          m.field(u"EndDate"_s).asString()));
        MemberRecord::postWithName(*Dm);
    } catch (const ChangedElsewhereError& e) {
        // Another desk saved this member first: its values show here to be edited again; a member it
        // removed closes the screen.
        const QString gono = m_edGono->text();
        Dialogs::message(e.message());
        TTable& m = *Dm->DbGomast;
        // The number is taken from the screen before the check; a row that is gone (recNo below 0)
        // or a cursor now on another number closes the screen.
        if (m.recNo() < 0 || m.field(u"Gono"_s).asString() != gono) {
            reject();
            return;
        }
        m.edit();
        loadFields();
        return;
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return;
    }
    accept();
}

void TFrmGoInput::btnCancelClick()
{
    reject();
}

void TFrmGoInput::done(int result)
{
    Dm->DbGomast->cancel(); // nothing to do unless the row is still being edited
    QDialog::done(result);
}

void TFrmGoInput::btnGonoEditClick()
{
    // The number change stores the member row, a new one too.
    if (!nameGiven())
        return;
    try {
        storeFields(); // the number change stores what is typed so far
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return;
    }
    // TFrmGonoEdit reads the old number from the table row; however it closes, the number field is
    // refreshed from the row afterwards.
    TFrmGonoEdit f(this);
    f.exec();
    m_edGono->setText(Dm->DbGomast->field(u"Gono"_s).asString());
}

void TFrmGoInput::edJunoExit()
{
    // Nothing changes unless the resident number checks out; then sex, birth date and age are
    // filled, and focus jumps past them to m_cbBem.
    const ResidentCheck r = m_edJuno->checkLeft();
    if (!r.ok)
        return;
    // findText gives -1 for a sex not in the list, which clears the selection.
    m_cbSex->setCurrentIndex(m_cbSex->findText(r.sex));
    m_dtBirthDay->setText(r.birthDate);
    m_edNai->setValue(r.age);
    m_cbBem->setFocus(Qt::OtherFocusReason);
}

void TFrmGoInput::cbBemChange()
{
    if (m_loading)
        return;
    // thisYear() yields nothing for a birth date it cannot use, and then the fields stay as they
    // are; this year's birthday is written only when present, the age whenever a result comes
    // back.
    const auto birthday = Birthday::thisYear(m_dtBirthDay->text(), m_cbBem->currentText());
    if (!birthday)
        return;
    if (birthday->yBirthDay)
        m_edYBirthDay->setText(*birthday->yBirthDay);
    m_edNai->setValue(birthday->age);
}

bool TFrmGoInput::edPostEnter(Address address)
{
    // Home and work share this code; the address picks the postcode field and its two address
    // lines.
    QLineEdit* post = address == Address::Home ? m_edPost1 : m_edPost2;
    QLineEdit* line1 = address == Address::Home ? m_edJuso11 : m_edJuso21;
    QLineEdit* line2 = address == Address::Home ? m_edJuso12 : m_edJuso22;
    if (!PostcodeLookup::isPlaceName(post->text()))
        return true; // empty, or a postcode typed by hand
    // The query lives only for this call; TFrmPostFind shows its rows and leaves the cursor on the
    // chosen one, which the lines below read.
    TQuery rows(Dm->Database);
    try {
        PostcodeLookup::open(rows, post->text());
        if (rows.isEmpty()) {
            Dialogs::message(PostcodeLookup::NoRows);
            return false;
        }
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return false;
    }
    TFrmPostFind find(&rows, this);
    // Cancelling the list keeps the typed place name in the field.
    if (find.exec() != QDialog::Accepted)
        return false;
    const auto v = [&rows](const QString& f) { return rows.field(f).asString(); };
    line1->setText(
        PostcodeLookup::addressLine(v(u"Sido"_s), v(u"Gugun"_s), v(u"Dong"_s), v(u"Ri"_s), v(u"iland"_s)));
    line2->setText(v(u"abulk"_s));
    post->setText(v(u"Zipcode"_s));
    // Focus lands at the end of the filled-in second address line, ready for the rest of the
    // address.
    line2->setFocus(Qt::OtherFocusReason);
    line2->setCursorPosition(int(line2->text().size()));
    return false;
}

bool TFrmGoInput::OpenNewMember(const QString& name, QWidget* parent)
{
    // Getting the number can fail by exception or through next.error; either way no row is
    // appended and false is returned.
    MemberNumber::Next next;
    try {
        next = MemberNumber::next(*Dm);
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return false;
    }
    if (!next.ok()) {
        Dialogs::message(next.error);
        return false;
    }
    // The new row is appended and becomes current before the dialog opens, since the dialog edits
    // whatever row is current.
    MemberRecord::appendNew(*Dm, next.number, name);
    TFrmGoInput f(parent);
    // True only when the operator confirmed and the row was posted; any other close discards the
    // appended row through done().
    return f.exec() == QDialog::Accepted;
}

bool TFrmGoInput::OpenNewMemberWithNumber(const QString& number, QWidget* parent)
{
    try {
        // An append that fails opens no dialog and returns false.
        MemberRecord::appendNew(*Dm, number, {});
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return false;
    }
    TFrmGoInput f(parent);
    return f.exec() == QDialog::Accepted;
}
