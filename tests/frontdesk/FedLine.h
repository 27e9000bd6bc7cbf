#pragma once

#include "CardReaderLine.h"

#include <utility>

// A card reader's serial line fed by the test: what a swipe sends arrives at once, as the port reports it.
class FedLine : public CardReaderLine
{
public:
    bool open(const QString&, const Settings&, QString*) override { return m_open = true; }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    QByteArray readAll() override { return std::exchange(m_data, {}); }

    void swipe(const QByteArray& card)
    {
        m_data += card;
        Q_EMIT readyRead();
    }

private:
    bool m_open = false;
    QByteArray m_data;
};
