/*
 * Writes receipts to a PDF file instead of a printer. Each call to device makes a new writer on
 * the same file, with a page 80 by 60 mm and small margins, and keeps it until the next call or
 * destruction.
 */
#include "ReceiptPrinter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

using namespace Qt::StringLiterals;

PdfReceiptPrinter::PdfReceiptPrinter(const QString& file) : m_file(file) {}

PdfReceiptPrinter::~PdfReceiptPrinter() = default;

QPagedPaintDevice* PdfReceiptPrinter::device(QString* /*error*/)
{
    m_writer = std::make_unique<QPdfWriter>(m_file);
    m_writer->setPageSize(QPageSize(QSizeF(80, 60), QPageSize::Millimeter, u"Receipt"_s));
    m_writer->setPageMargins(QMarginsF(4, 3, 4, 3), QPageLayout::Millimeter);
    m_writer->setTitle(u"일일 입장권"_s);
    return m_writer.get();
}
