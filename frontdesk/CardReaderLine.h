#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// The serial line a card reader sits on. The real one is a serial port (CardReaderPort).
class CardReaderLine : public QObject
{
    Q_OBJECT
public:
    enum class Parity { None, Even };
    struct Settings
    {
        int baudRate = 9600;
        int dataBits = 8;
        Parity parity = Parity::None;
        int stopBits = 1;
    };

    using QObject::QObject;

    // False with the system's reason when the device cannot be opened with these settings.
    virtual bool open(const QString& device, const Settings& settings, QString* error) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual QByteArray readAll() = 0;

Q_SIGNALS:
    // Characters are waiting to be read.
    void readyRead();
};
