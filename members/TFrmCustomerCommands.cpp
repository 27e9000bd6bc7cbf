// The member desk's commands: the command bar, the photo buttons and the pop-up menu, each reached by its
// key on the grids as well. Each works on the current row of the grid that has the focus and opens the
// screens kept elsewhere through the desk's hooks.
#include "TFrmCustomer.h"

#include "DeskCommands.h"
#include "Dialogs.h"
#include "Dm.h"
#include "EngineError.h"
#include "KeyRepeat.h"
#include "MemberDeletion.h"
#include "MemberKinds.h"
#include "MemberRecord.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

void TFrmCustomer::guarded(const std::function<void()>& work)
{
    try {
        work();
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
    }
}

void TFrmCustomer::btnNewClick()
{
    if (!m_hooks.newMember)
        return;
    std::optional<QString> name;
    for (;;) {
        name = Dialogs::input(u"신규고객등록"_s, u"성명을 입력하세요"_s);
        if (!name)
            return;
        if (!MemberRecord::isBlankName(*name))
            break;
        Dialogs::message(MemberRecord::BlankNameText);
    }
    guarded([&] {
        if (DeskCommands::findSameName(*Dm, *name) &&
            !Dialogs::confirm(Dialogs::Kind::Question, u"같은 이름이 이미 있습니다.\r\r 등록하시겠습니까?"_s))
            return;
        m_hooks.newMember(*name);
    });
    refreshCounts();
    focusMemberGrid();
}

void TFrmCustomer::btnEditClick()
{
    switch (activeGrid()) {
    case Grid::Member:
        if (!m_hooks.editMember || !hasMember())
            return;
        guarded([&] {
            Dm->DbGomast->edit();
            m_hooks.editMember(m_limits.periodFieldsReadOnly());
        });
        // A screen that left the row half-edited must not carry it into the next command.
        Dm->DbGomast->cancel();
        break;
    case Grid::Registration:
        if (!m_hooks.editRegistration || Dm->DbRegistry->isEmpty())
            return;
        if (!m_limits.canEditRegistration()) {
            Dialogs::message(u"사용할 권한이 없습니다."_s);
            return;
        }
        guarded([&] {
            Dm->DbRegistry->edit();
            m_hooks.editRegistration();
        });
        Dm->DbRegistry->cancel();
        break;
    default:
        break;
    }
}

void TFrmCustomer::btnDeleteClick()
{
    if (!m_limits.canDelete())
        return;
    using Target = MemberDeletion::Target;
    static const Target byGrid[] = {Target::Member, Target::Visit,  Target::Registration, Target::Sale,
                                    Target::Coupon, Target::Ticket, Target::LockerSale};
    const Grid grid = activeGrid();
    const Target target = byGrid[int(grid)];
    TTable* table = MemberDeletion::table(*Dm, target);
    if (!table->active() || table->isEmpty())
        return;
    // Every history row goes with a member: that question names the member.
    if (!Dialogs::confirmDeletion(MemberDeletion::question(target),
                                  target == Target::Member ? MemberDeletion::memberTitle(*Dm) : QString()))
        return;
    QString photo;
    if (target == Target::Member && m_hooks.photoPath)
        photo = m_hooks.photoPath(Dm->DbGomast->field(u"Gono"_s).asString());
    guarded([&] { MemberDeletion::run(*Dm, target, photo); });
    if (target == Target::Member) {
        drawLockers();
        refreshCounts();
    }
    updatePanel();
}

void TFrmCustomer::btnFindClick()
{
    if (!m_hooks.findMember)
        return;
    guarded([&] { m_hooks.findMember(); });
    focusMemberGrid();
}

void TFrmCustomer::btnInPayClick()
{
    if (!m_hooks.takePayment || !hasMember())
        return;
    guarded([&] { m_hooks.takePayment(); });
}

void TFrmCustomer::btnRegistryClick()
{
    if (!hasMember())
        return;
    const QString kind = Dm->DbGomast->field(u"Gubun"_s).asString();
    guarded([&] {
        if (kind == MemberKinds::Period && m_hooks.registerProgram)
            m_hooks.registerProgram();
        else if (kind == MemberKinds::Coupon && m_hooks.sellCoupon)
            m_hooks.sellCoupon();
    });
    refreshCounts();
}

void TFrmCustomer::btnVisitClick()
{
    if (!m_hooks.checkIn || !hasMember())
        return;
    guarded([&] { m_hooks.checkIn(); });
    focusMemberGrid();
}

void TFrmCustomer::btnSaleClick()
{
    if (!m_hooks.sellGoods || !hasMember())
        return;
    guarded([&] { m_hooks.sellGoods(); });
}

void TFrmCustomer::btnTicketClick()
{
    if (!m_hooks.sellTickets)
        return;
    guarded([&] { m_hooks.sellTickets(); });
}

void TFrmCustomer::btnPhoneClick()
{
    if (!m_hooks.findByPhone)
        return;
    bool checkIn = false;
    guarded([&] { checkIn = m_hooks.findByPhone(); });
    if (checkIn)
        btnVisitClick();
    else
        focusMemberGrid();
}

void TFrmCustomer::btnCloseClick()
{
    reject();
}

void TFrmCustomer::btnClothClick()
{
    guarded([] { DeskCommands::toggleCloth(*Dm); });
}

void TFrmCustomer::btnPhotoClick()
{
    if (!m_hooks.photoFromFile || !hasMember())
        return;
    guarded([&] { m_hooks.photoFromFile(); });
    updatePhoto();
}

void TFrmCustomer::btnCamClick()
{
    if (!m_hooks.photoFromCamera || !hasMember())
        return;
    guarded([&] { m_hooks.photoFromCamera(); });
    updatePhoto();
}

void TFrmCustomer::btnPhotoDeleteClick()
{
    if (!m_hooks.deletePhoto || !hasMember())
        return;
    guarded([&] { m_hooks.deletePhoto(); });
    updatePhoto();
}

void TFrmCustomer::mnuSmsClick()
{
    if (!m_hooks.sendMessage)
        return;
    guarded([&] { m_hooks.sendMessage(); });
}

void TFrmCustomer::mnuSortNameClick()
{
    guarded([] { DeskCommands::sortByName(*Dm); });
}

// Keys on the grids beyond the list keys: Space finds, F2 to F5 sell, register and take payments, F6 finds
// a member by phone.
bool TFrmCustomer::eventFilter(QObject* watched, QEvent* event)
{
    // The page is laid out inside the page control after the dialog's own resize: measure it then.
    if (watched == m_memberPage && event->type() == QEvent::Resize && !m_historyHeightSet && m_activated)
        applyHistoryHeight();
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* view = qobject_cast<QTableView*>(watched);
    if (!view || !m_grids.contains(view))
        return QDialog::eventFilter(watched, event);
    auto* e = static_cast<QKeyEvent*>(event);
    if ((e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    m_activeGridView = view;
    // A keyboard-type card reader types into the grids: it takes the Enter that ends a card. A reader
    // repeats no key; a key held down is a person's.
    const bool repeated = KeyRepeat::isRepeat(e);
    if (!repeated && m_hooks.readerKey && m_hooks.readerKey(e->key(), e->text()))
        return true;
    void (TFrmCustomer::*command)() = nullptr;
    switch (e->key()) {
    case Qt::Key_Space:
        command = &TFrmCustomer::btnFindClick;
        break;
    case Qt::Key_F2:
        command = &TFrmCustomer::btnTicketClick;
        break;
    case Qt::Key_F3:
        command = &TFrmCustomer::btnRegistryClick;
        break;
    case Qt::Key_F4:
        command = &TFrmCustomer::btnSaleClick;
        break;
    case Qt::Key_F5:
        command = &TFrmCustomer::btnInPayClick;
        break;
    case Qt::Key_F6:
        command = &TFrmCustomer::btnPhoneClick;
        break;
    case Qt::Key_F7:
        command = &TFrmCustomer::btnEditClick;
        break;
    default:
        return false;
    }
    // A key held down opens its screen once: its repeats would open it again when it closes.
    if (!repeated)
        (this->*command)();
    return true;
}
