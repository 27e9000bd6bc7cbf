#pragma once

#include "CardReaderLine.h"

class QSerialPort;

// A card reader's line on a serial port device (/dev/ttyS0, /dev/ttyUSB0, ...).
class CardReaderPort : public CardReaderLine
{
    Q_OBJECT
public:
    explicit CardReaderPort(QObject* parent = nullptr);
    ~CardReaderPort() override;

    bool open(const QString& device, const Settings& settings, QString* error) override;
    void close() override;
    bool isOpen() const override;
    QByteArray readAll() override;

private:
    QSerialPort* m_port;
};
