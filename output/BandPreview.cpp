#include "BandPreview.h"

#include "BandLayout.h"
#include "RowSource.h"

#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

namespace BandPreview {

namespace {
Presenter& presenter()
{
    static Presenter p;
    return p;
}
} // namespace

void setPresenter(Presenter p)
{
    presenter() = std::move(p);
}

void show(const TBandLayout& layout, TRowSource& rows, const QString& title, QWidget* parent)
{
    if (presenter()) {
        presenter()(layout, rows, title);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageLayout(layout.pageLayout());
    printer.setDocName(title);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(title);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&](QPrinter* p) { layout.print(*p, rows); });
    if (auto* view = dialog.findChild<QPrintPreviewWidget*>())
        view->setZoomMode(QPrintPreviewWidget::FitInView);
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
}

} // namespace BandPreview
