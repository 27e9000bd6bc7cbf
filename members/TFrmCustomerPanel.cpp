// The member desk's member panel (who the current member is, the photo, the period, the counters and the
// memo) and the member counts over the list.
#include "TFrmCustomer.h"

#include "DeskCounts.h"
#include "Dm.h"
#include "Helpers.h"
#include "TDataGridModel.h"

#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

// Builds the read-only panel on a four-column grid (label, field, label, field). Each field edit
// is recorded in m_panelFields with its member-table column index, so updatePanel can refill the
// fields without looking anything up.
QWidget* TFrmCustomer::buildMemberPanel()
{
    auto* panel = new QWidget;
    panel->setObjectName(u"MemberPanel"_s);
    panel->setFixedWidth(360);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    // Row height is the dialog font's height plus 6 pixels; the photo and its buttons are sized
    // from it, so the panel follows the font.
    const int rowHeight = fontMetrics().height() + 6;

    // Fields are read-only and take focus only by click, so the keyboard stays on the grids.
    // RacaNo1 and RacaNo2 are flagged so that a 0 shows blank.
    auto field = [this, rowHeight](const QString& fieldName) {
        auto* e = new QLineEdit;
        e->setObjectName(u"ed"_s + fieldName);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);
        e->setFixedHeight(rowHeight);
        m_panelFields.append(
            {Dm->DbGomast->fieldIndex(fieldName), e, fieldName == u"RacaNo1"_s || fieldName == u"RacaNo2"_s});
        return e;
    };
    auto label = [](const QString& text) {
        auto* l = new QLabel(text);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };

    // The photo, and beside it who the member is; columns: label, field, label, field.
    photoBox = new QLabel;
    photoBox->setObjectName(u"photoBox"_s);
    // The photo spans six field rows: e.g. with rowHeight 22, the height is 6 * 24 - 2 = 142 and
    // the width is 144 * 4 / 5 = 115 in integer arithmetic.
    photoBox->setFixedSize(6 * (rowHeight + 2) * 4 / 5, 6 * (rowHeight + 2) - 2);
    photoBox->setFrameShape(QFrame::Box);
    photoBox->setAlignment(Qt::AlignCenter);
    // The photo takes rows 0 to 5 in columns 0 and 1, so the six identity fields sit beside it in
    // columns 2 and 3.
    grid->addWidget(photoBox, 0, 0, 6, 2, Qt::AlignLeft | Qt::AlignTop);
    int row = 0;
    for (const auto& [caption, name] :
         {std::pair{u"성 명"_s, u"Name"_s}, std::pair{u"구 분"_s, u"Gubun"_s},
          std::pair{u"전 화"_s, u"Tel1"_s}, std::pair{u"휴대폰"_s, u"HandPhone"_s},
          std::pair{u"생 일"_s, u"yBirthDay"_s}, std::pair{u"담 당"_s, u"DamdangName"_s}}) {
        grid->addWidget(label(caption), row, 2);
        grid->addWidget(field(name), row, 3);
        ++row;
    }

    // The photo's buttons and the clothing toggle, one row under the photo.
    auto* photoButtons = new QHBoxLayout;
    photoButtons->setSpacing(2);
    auto photoButton = [&](const QString& name, const QString& caption, void (TFrmCustomer::*handler)()) {
        auto* b = addButton(nullptr, name, caption, QString(), handler);
        b->setMinimumHeight(rowHeight + 2);
        photoButtons->addWidget(b);
        return b;
    };
    btnPhoto = photoButton(u"btnPhoto"_s, u"사진"_s, &TFrmCustomer::btnPhotoClick);
    btnCam = photoButton(u"btnCam"_s, u"캠"_s, &TFrmCustomer::btnCamClick);
    btnPhotoDelete = photoButton(u"btnPhotoDelete"_s, u"삭제"_s, &TFrmCustomer::btnPhotoDeleteClick);
    btnCloth = photoButton(u"btnCloth"_s, u"대/반"_s, &TFrmCustomer::btnClothClick);
    // The three photo buttons are enabled only when their hooks exist; the clothing toggle stays
    // enabled.
    btnPhoto->setEnabled(bool(m_hooks.photoFromFile));
    btnCam->setEnabled(bool(m_hooks.photoFromCamera));
    btnPhotoDelete->setEnabled(bool(m_hooks.deletePhoto));
    // The button row spans all four columns at row 6, just after the six identity rows.
    grid->addLayout(photoButtons, row++, 0, 1, 4);

    const auto pairRow = [&](const QString& c1, QWidget* w1, const QString& c2, QWidget* w2) {
        grid->addWidget(label(c1), row, 0);
        grid->addWidget(w1, row, 1);
        grid->addWidget(label(c2), row, 2);
        grid->addWidget(w2, row, 3);
        ++row;
    };
    pairRow(u"기간시작"_s, field(u"StartDate"_s), u"기간만료"_s, field(u"EndDate"_s));
    grid->addWidget(label(u"주 소"_s), row, 0);
    // The two address lines each span columns 1 to 3 under the single address label.
    grid->addWidget(field(u"Juso11"_s), row++, 1, 1, 3);
    grid->addWidget(field(u"Juso12"_s), row++, 1, 1, 3);
    QLineEdit* jancount = field(u"Jancount"_s);
    QLineEdit* incount = field(u"Incount"_s);
    QLineEdit* outPay = field(u"OutPay"_s);
    QLineEdit* miPay = field(u"MiPay"_s);
    for (QLineEdit* e : {jancount, incount, outPay, miPay})
        e->setAlignment(Qt::AlignRight);
    pairRow(u"잔여횟수"_s, jancount, u"방문횟수"_s, incount);
    pairRow(u"매 출"_s, outPay, u"미 수"_s, miPay);
    QLineEdit* raca1 = field(u"RacaNo1"_s);
    raca1->setToolTip(u"개인 라카 번호"_s);
    QLineEdit* raca2 = field(u"RacaNo2"_s);
    raca2->setToolTip(u"클럽 라카 번호"_s);
    auto* lockers = new QWidget;
    auto* lockersLayout = new QHBoxLayout(lockers);
    lockersLayout->setContentsMargins(0, 0, 0, 0);
    lockersLayout->setSpacing(2);
    lockersLayout->addWidget(raca1);
    lockersLayout->addWidget(raca2);
    pairRow(u"라카번호"_s, lockers, u"의류대여"_s, field(u"Cloth"_s));
    grid->addWidget(label(u"메 모"_s), row, 0, Qt::AlignRight | Qt::AlignTop);
    m_memo = new QPlainTextEdit;
    m_memo->setObjectName(u"edMemo"_s);
    m_memo->setReadOnly(true);
    m_memo->setFocusPolicy(Qt::ClickFocus);
    m_memo->setMinimumHeight(rowHeight);
    grid->addWidget(m_memo, row, 1, 1, 3);
    // The memo row takes any spare height, and the two field columns share spare width equally.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return panel;
}

// Refreshes the day first, which may recolour the list, then writes each recorded field from the
// current member row, or empties every field when the table is inactive or has no current row
// (recNo below 0).
void TFrmCustomer::updatePanel()
{
    setToday(TodayText());
    TTable* members = Dm->DbGomast;
    const bool any = members->active() && members->recNo() >= 0;
    for (const auto& [field, edit, blankZero] : std::as_const(m_panelFields)) {
        QString text;
        if (any) {
            text = members->field(field).displayText();
            // A locker number of 0 means no locker and shows blank.
            if (blankZero && text == u"0"_s)
                text.clear();
        }
        // Most of a panel stays as it was from one member to the next (empty fields, same kinds).
        if (edit->text() != text) {
            edit->setText(text);
            edit->setCursorPosition(0);
        }
    }
    // The memo, like the fields, is rewritten only when its text differs, so an unchanged memo
    // keeps its view.
    const QString memo = any ? members->field(m_fMemo).asString() : QString();
    if (m_memo->toPlainText() != memo)
        m_memo->setPlainText(memo);
    updatePhoto();
}

// The file comes from the photoPath hook keyed by the member number; no hook, no member, no
// current row, a missing file or an image that fails to load all leave the box empty.
void TFrmCustomer::updatePhoto()
{
    QString file;
    if (m_hooks.photoPath && hasMember() && Dm->DbGomast->recNo() >= 0)
        file = m_hooks.photoPath(Dm->DbGomast->field(m_fGono).asString());
    QPixmap pixmap;
    if (!file.isEmpty() && QFile::exists(file))
        pixmap.load(file);
    if (pixmap.isNull())
        photoBox->clear();
    else
        photoBox->setPixmap(pixmap.scaled(photoBox->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// The member list is recoloured only when the day text changes, so repeated calls on the same day
// do nothing.
void TFrmCustomer::setToday(const QString& today)
{
    if (today == m_today)
        return;
    m_today = today;
    m_custModel->recolour();
}

void TFrmCustomer::refreshCounts()
{
    setToday(TodayText());
    DeskCounts counts;
    // The check box's state goes into the count; if compute throws, the message is shown and the
    // labels get the texts of a default DeskCounts.
    guarded([&] { counts = DeskCounts::compute(*Dm, chkCnt->isChecked()); });
    lblTotal->setText(counts.totalText());
    lblPeriod->setText(counts.periodText());
    lblCoupon->setText(counts.couponText());
}

void TFrmCustomer::chkCntClick()
{
    // Toggling the check box recomputes the counts with its new state.
    refreshCounts();
}
