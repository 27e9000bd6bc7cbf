/*
 * Dialog that turns the recipient rows of the data module's DmQuery into a label list and previews
 * it. The operator sets how many label positions to leave blank, and btnPrintClick builds the list
 * through LabelSheet::build while one progress bar follows the blanks and another the recipients.
 * The result is shown through BandPreview with the label print layout. The list stays in m_labels
 * until the next press. The query is only read here, never opened, and it is closed when the
 * dialog is destroyed.
 */
#include "TFrmLabelPrint.h"

#include "BandPreview.h"
#include "Dm.h"
#include "LabelPrint.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFrmLabelPrint::TFrmLabelPrint(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"DM 라벨 출력"_s);
    m_edBlanks = new QSpinBox(this);
    m_edBlanks->setObjectName(u"edBlanks"_s);
    // Up to ten whole sheets may be skipped; the number of labels per page comes from LabelSheet.
    m_edBlanks->setRange(0, LabelSheet::labelsPerPage() * 10);
    m_edBlanks->setValue(0);
    m_pgRecipients = new QProgressBar(this);
    m_pgRecipients->setObjectName(u"pgRecipients"_s);
    m_pgRecipients->setValue(0);
    m_pgBlanks = new QProgressBar(this);
    m_pgBlanks->setObjectName(u"pgBlanks"_s);
    m_pgBlanks->setValue(0);
    m_btnPrint = new QPushButton(u"출력"_s, this);
    m_btnPrint->setObjectName(u"btnPrint"_s);
    m_btnClose = new QPushButton(u"닫기"_s, this);
    m_btnClose->setObjectName(u"btnClose"_s);

    auto* form = new QFormLayout;
    form->addRow(u"라벨 공란수"_s, m_edBlanks);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnPrint);
    buttons->addWidget(m_btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_pgRecipients);
    layout->addWidget(m_pgBlanks);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    connect(m_btnPrint, &QPushButton::clicked, this, &TFrmLabelPrint::btnPrintClick);
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmLabelPrint::~TFrmLabelPrint()
{
    // Closing the query here ends the recipient list together with the dialog, whichever way it
    // was closed.
    Dm->DmQuery->close();
}

void TFrmLabelPrint::setBlanks(int blanks)
{
    m_edBlanks->setValue(blanks);
}

void TFrmLabelPrint::btnPrintClick()
{
    const int blanks = m_edBlanks->value();
    // A maximum of at least one avoids the 0..0 range, which Qt draws as a busy bar. With 0 blanks
    // the range is 0..1 and the bar stays at 0.
    m_pgBlanks->setRange(0, std::max(1, blanks));
    m_pgBlanks->setValue(0);
    m_pgRecipients->setValue(0);
    m_labels = LabelSheet::build(
        *Dm->DmQuery, blanks, [this](int done) { m_pgBlanks->setValue(done); },
        [this](int done, int total) {
            // The recipient total is only known once recipients start arriving, so the range is
            // set at the first one.
            if (done == 1)
                m_pgRecipients->setRange(0, total);
            m_pgRecipients->setValue(done);
            // Every 500 recipients the bars get a chance to repaint. User input stays excluded, so
            // no second press can start while the list is being built.
            if (done % 500 == 0)
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    LabelPrint::TLabelRows rows(m_labels);
    BandPreview::show(LabelPrint::layout(), rows, windowTitle(), this);
}
