/*
 * Sells a daily admission ticket. The grid lists ticket kinds; choosing one opens a sale through
 * TicketSale::begin and confirms it in TFrmDayInPrint. The screen then prints a receipt when the
 * sale calls for one and closes. A confirmation left any other way drops the sale and returns to
 * the grid. Receipts go to the ReceiptPrinter given, or else to SystemReceiptPrinter, which looks
 * up the system's default printer again for each document.
 */
#include "TFrmDayIn.h"

#include "Clock.h"
#include "Dialogs.h"
#include "Dm.h"
#include "EngineError.h"
#include "KeyNavigator.h"
#include "ReceiptPrinter.h"
#include "TDataGridModel.h"
#include "TFrmDayInPrint.h"
#include "TicketReceipt.h"
#include "TicketSale.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Prints on whatever printer is the default when each receipt starts; name gives the last printer
// found, or SRP-350 before any.
class SystemReceiptPrinter : public ReceiptPrinter
{
public:
    QString name() const override { return m_name; }
    QPagedPaintDevice* device(QString* error) override
    {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        // The caller's error pointer is written without a check, so it must not be null when no
        // default printer is set.
        if (info.isNull()) {
            *error = u"기본 프린터가 설정되어 있지 않아 입장권을 출력할 수 없습니다.\r\r"
                     u"입장권 프린터(SRP-350)를 기본 프린터로 설정하세요."_s;
            return nullptr;
        }
        m_name = info.printerName();
        m_printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        // Full-page mode puts the page origin at the paper's corner rather than at the printable
        // area.
        m_printer->setFullPage(true);
        m_printer->setDocName(u"일일 입장권"_s);
        return m_printer.get();
    }

private:
    QString m_name = u"SRP-350"_s;
    std::unique_ptr<QPrinter> m_printer;
};

} // namespace

std::unique_ptr<ReceiptPrinter> DefaultReceiptPrinter()
{
    return std::make_unique<SystemReceiptPrinter>();
}

TFrmDayIn::TFrmDayIn(QWidget* parent, ReceiptPrinter* printer) : QDialog(parent), m_printer(printer)
{
    // Without a printer given, the screen owns a default one for its whole life, and m_printer
    // points into m_ownPrinter.
    if (!m_printer) {
        m_ownPrinter = DefaultReceiptPrinter();
        m_printer = m_ownPrinter.get();
    }
    setWindowTitle(u"입장권 발매"_s);
    resize(480, 360);
    auto* layout = new QVBoxLayout(this);
    m_grid = new QTableView;
    m_grid->setObjectName(u"grid"_s);
    layout->addWidget(m_grid, 1);
    auto* model = new TDataGridModel(Dm->DsTicket, this);
    model->bindView(m_grid);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    auto* buttons = new QHBoxLayout;
    auto* btnSale = new QPushButton(u"판매"_s);
    btnSale->setObjectName(u"btnSale"_s);
    auto* btnCancel = new QPushButton(u"취소"_s);
    btnCancel->setObjectName(u"btnCancel"_s);
    for (QPushButton* b : {btnSale, btnCancel}) {
        b->setAutoDefault(false);
        b->setMinimumHeight(32);
    }
    buttons->addStretch();
    buttons->addWidget(btnSale);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnSale, &QPushButton::clicked, this, &TFrmDayIn::btnSaleClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &QTableView::doubleClicked, this, &TFrmDayIn::btnSaleClick);
    KeyNavigator::installList(
        m_grid, {.add = {}, .edit = [this] { btnSaleClick(); }, .remove = {}, .close = [this] { reject(); }});
    m_grid->setFocus();
}

TFrmDayIn::~TFrmDayIn() = default;

void TFrmDayIn::btnSaleClick()
{
    try {
        if (!TicketSale::begin(*Dm))
            return;
    } catch (const EngineError& e) {
        Dialogs::message(e.message());
        return;
    }
    TFrmDayInPrint confirm(this);
    // Any close but 적용 drops the open sale row and puts the operator back at the grid to choose
    // again.
    if (confirm.exec() != QDialog::Accepted) {
        TicketSale::cancel(*Dm);
        m_grid->setFocus();
        return;
    }
    // The sale is already posted by the confirmation, so a printing failure shows its message but
    // the ticket stays sold.
    if (TicketSale::printsReceipt(*Dm)) {
        TicketReceipt::Data sold = confirm.receipt();
        // The time printed is taken now, when printing starts.
        sold.printedAt = Clock::now();
        const QString error = TicketReceipt::print(*m_printer, sold);
        if (!error.isEmpty())
            Dialogs::message(error);
    }
    accept();
}
