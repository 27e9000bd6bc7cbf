#include "BandPreview.h"

#include "BandLayout.h"
#include "RowSource.h"

#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressDialog>

#include <algorithm>

using namespace Qt::StringLiterals;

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
    // A long report takes a while to lay out (the preview makes every page at once, and again for the
    // printer): the pages made so far are counted in a progress box, whose "취소" stops at that row.
    const int total = rows.rowCount();
    QProgressDialog progress(u"출력할 쪽을 만들고 있습니다."_s, u"취소"_s, 0, std::max(total, 0), parent);
    progress.setWindowTitle(title);
    progress.setMinimumWidth(420); // the report's title shows whole
    // The preview is open behind it: nothing but "취소" takes input while the pages are being made.
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(500);
    progress.setAutoReset(false);
    progress.setValue(0);
    TBandLayout withProgress = layout;
    withProgress.goOn = [&](int printed) {
        if (printed % 100 == 0)
            progress.setValue(total > 0 ? std::min(printed, total) : 0);
        return !progress.wasCanceled();
    };
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* p) {
        progress.reset();
        withProgress.print(*p, rows);
        progress.reset();
    });
    if (auto* view = dialog.findChild<QPrintPreviewWidget*>())
        view->setZoomMode(QPrintPreviewWidget::FitInView);
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
}

} // namespace BandPreview
