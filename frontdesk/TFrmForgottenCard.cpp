/*
 * Finds a member who came without the card by the last four digits of the mobile number. Run asks
 * for the digits, looks them up through ForgottenCard::find and makes the member current through
 * ForgottenCard::go. A single match goes straight through; several open this dialog. Its rows keep
 * the order of the matches, so the row picked maps to that match's Gono.
 */
#include "TFrmForgottenCard.h"

#include "Dialogs.h"
#include "Dm.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFrmForgottenCard::TFrmForgottenCard(const QList<ForgottenCard::Match>& matches, QWidget* parent)
    : QDialog(parent), m_matches(matches)
{
    setObjectName(u"TFrmForgottenCard"_s);
    setWindowTitle(u"회원 선택"_s);
    auto* v = new QVBoxLayout(this);
    auto* hint = new QLabel(u"방문할 회원을 고르고 Enter를 누르세요."_s);
    v->addWidget(hint);
    // One row per match, in the order find returned them; choose relies on the rows and m_matches
    // sharing indices.
    grdMembers = new QTableWidget(int(matches.size()), 3, this);
    grdMembers->setObjectName(u"grdMembers"_s);
    grdMembers->setHorizontalHeaderLabels({u"성명"_s, u"휴대폰"_s, u"유효기간"_s});
    grdMembers->verticalHeader()->setVisible(false);
    grdMembers->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdMembers->setSelectionMode(QAbstractItemView::SingleSelection);
    grdMembers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid instead of stepping through its cells.
    grdMembers->setTabKeyNavigation(false);
    for (int r = 0; r < matches.size(); ++r) {
        const ForgottenCard::Match& m = matches[r];
        grdMembers->setItem(r, 0, new QTableWidgetItem(m.name));
        grdMembers->setItem(r, 1, new QTableWidgetItem(m.handPhone));
        grdMembers->setItem(r, 2, new QTableWidgetItem(m.validity));
    }
    grdMembers->resizeColumnsToContents();
    grdMembers->horizontalHeader()->setStretchLastSection(true);
    grdMembers->horizontalHeader()->setMinimumSectionSize(90);
    // The first match starts current, so an immediate Enter picks it.
    if (!matches.isEmpty())
        grdMembers->setCurrentCell(0, 0);
    grdMembers->installEventFilter(this);
    connect(grdMembers, &QTableWidget::cellDoubleClicked, this, &TFrmForgottenCard::choose);
    v->addWidget(grdMembers);
    resize(480, 300);
    grdMembers->setFocus();
}

void TFrmForgottenCard::choose()
{
    const int row = grdMembers->currentRow();
    // With no current row, as in an empty list, nothing is picked and the dialog stays open.
    if (row < 0 || row >= m_matches.size())
        return;
    m_chosen = m_matches[row].gono;
    accept();
}

bool TFrmForgottenCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grdMembers && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and Enter are consumed here, so nothing else handles them once a member is
        // picked.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TFrmForgottenCard::Run(QWidget* owner)
{
    const std::optional<QString> typed =
        Dialogs::input(u"카드 없음"_s, u"휴대폰 번호 끝 4자리를 입력하세요"_s);
    // Cancelling the prompt ends the command without a message.
    if (!typed)
        return false;
    // Spaces around the digits are dropped before the check.
    const QString digits = typed->trimmed();
    if (!ForgottenCard::isLastFour(digits)) {
        Dialogs::message(u"휴대폰 번호 끝 4자리를 숫자로 입력하세요."_s);
        return false;
    }
    const QList<ForgottenCard::Match> found = ForgottenCard::find(*Dm, digits);
    QString gono;
    if (found.isEmpty()) {
        Dialogs::message(u"휴대폰 번호가 "_s + digits + u"(으)로 끝나는 회원이 없습니다."_s);
        return false;
    }
    // A single match needs no choice.
    if (found.size() == 1) {
        gono = found.first().gono;
    } else {
        TFrmForgottenCard frm(found, owner);
        if (frm.exec() != QDialog::Accepted)
            return false;
        gono = frm.chosenGono();
    }
    // go's result decides whether the member is checked in.
    return ForgottenCard::go(*Dm, gono);
}
