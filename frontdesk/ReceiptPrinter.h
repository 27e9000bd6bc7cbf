#pragma once

#include <QString>

#include <memory>

class QPagedPaintDevice;
class QPdfWriter;

// Where a receipt goes: one document a time. The desk prints on the system's default printer (on the
// screens' side, where the print support lives); tests and a look at the layout write a PDF file.
class ReceiptPrinter
{
public:
    virtual ~ReceiptPrinter() = default;
    // The printer's name for messages.
    virtual QString name() const = 0;
    // The device for the next document, or nullptr with the reason when there is none.
    virtual QPagedPaintDevice* device(QString* error) = 0;
};

// A receipt roll written to a PDF file: 80 mm wide, with the margins a receipt printer keeps.
class PdfReceiptPrinter : public ReceiptPrinter
{
public:
    explicit PdfReceiptPrinter(const QString& file);
    ~PdfReceiptPrinter() override;
    QString name() const override { return m_file; }
    QPagedPaintDevice* device(QString* error) override;

private:
    QString m_file;
    std::unique_ptr<QPdfWriter> m_writer;
};
