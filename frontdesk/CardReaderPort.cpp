/*
 * Puts the card reader line on a QSerialPort the object owns: the port's readyRead is passed on as
 * the line's own signal, and open applies the line settings to the port before reporting success.
 */
#include "CardReaderPort.h"

#include <QSerialPort>

CardReaderPort::CardReaderPort(QObject* parent) : CardReaderLine(parent), m_port(new QSerialPort(this))
{
    connect(m_port, &QSerialPort::readyRead, this, &CardReaderLine::readyRead);
}

CardReaderPort::~CardReaderPort() = default;

bool CardReaderPort::open(const QString& device, const Settings& settings, QString* error)
{
    // Any open port is closed first. The port opens read-only, then the settings are applied in
    // turn, stopping at the first one the port rejects. Parity other than Even means none, and a
    // stop bit count other than 2 means one.
    close();
    m_port->setPortName(device);
    bool ok = m_port->open(QIODevice::ReadOnly);
    ok = ok && m_port->setBaudRate(settings.baudRate) &&
         m_port->setDataBits(QSerialPort::DataBits(settings.dataBits)) &&
         m_port->setParity(settings.parity == Parity::Even ? QSerialPort::EvenParity
                                                           : QSerialPort::NoParity) &&
         m_port->setStopBits(settings.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) &&
         m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (!ok) {
        if (error)
            *error = m_port->errorString();
        m_port->close();
    }
    return ok;
}

void CardReaderPort::close()
{
    if (m_port->isOpen())
        m_port->close();
}

bool CardReaderPort::isOpen() const
{
    return m_port->isOpen();
}

QByteArray CardReaderPort::readAll()
{
    return m_port->readAll();
}
