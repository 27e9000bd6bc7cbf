#pragma once

#include "CardReaderLine.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TDm;

// The member desk's card reader: a serial reader whose characters arrive on a line, or a keyboard-type
// reader ("KBTYPE") that types the card's digits and Enter into the desk's grids. A complete read cuts the
// member number out of the card data by Setup.ReadStart (first character, from 1) and Setup.ReadEnd (a
// length), finds the member by number and checks the member in, or offers to register the number.
class CardReader : public QObject
{
    Q_OBJECT
public:
    // What a read does on the desk.
    struct Actions
    {
        std::function<void()> bringToFront; // a serial read while another window is in front
        std::function<void()> checkIn;      // the desk's check-in of the current member
        std::function<void(const QString& number)> newMember; // the member input on a new member row
        // True while a screen or a message sits over the desk. A screen opened for a member keeps that
        // member until it closes, so a read waits meanwhile and is taken when the desk is activated again.
        std::function<bool()> held;
    };

    // Without a line the reader uses a serial port.
    explicit CardReader(TDm& dm, std::unique_ptr<CardReaderLine> line = {}, QObject* parent = nullptr);
    ~CardReader() override;

    // Each activation of the desk: the port of a serial model opened (once), the keyboard buffer emptied,
    // and reads that waited while the desk was held taken, once the event at hand is done.
    // A port that cannot be opened is reported once and the desk works on without it.
    void activate(Actions actions);
    // The desk closes.
    void close();
    bool isOpen() const;

    // A key typed in one of the desk's grids; true when the reader took it (Enter ending a card).
    bool gridKey(int key, const QString& text);

    // Characters held: the card data so far and what waits to be read. Bounded whatever the line sends.
    qsizetype buffered() const { return m_serialBuffer.size() + m_keyBuffer.size() + m_pending.size(); }
    // No card carries more than this before its end; a longer run is noise and is dropped.
    static constexpr qsizetype MaxCardData = 256;
    // Characters kept while a read is handled or the desk is held; beyond it they are dropped.
    static constexpr qsizetype MaxPending = 16 * 1024;

    // Line settings of a serial model at 9600 baud; nullopt for "KBTYPE", "NONE" or anything else.
    static std::optional<CardReaderLine::Settings> lineSettings(const QString& model);
    // The device of "COM1".."COM8": Install.ini [Ports] beside the program, else /dev/ttyS(n-1); empty for
    // any other value.
    static QString deviceOf(const QString& port);

private:
    void received();
    void takePending();
    bool held() const;
    void handleSerial(char c);
    void readCard(const QString& data);
    QString setupText(const QString& field) const;

    TDm& m_dm;
    std::unique_ptr<CardReaderLine> m_line;
    Actions m_actions;
    QString m_serialBuffer;
    QString m_keyBuffer;
    QByteArray m_pending; // characters received while a read is handled or the desk is held
    bool m_busy = false;
    quint64 m_closings = 0;   // a close while reads are handled drops what they had not reached
    bool m_overlong = false;  // the line ran past MaxCardData: dropped up to its carriage return
    bool m_lastEmpty = false; // the last read was a carriage return alone
    QString m_reportedDevice; // the device whose failure was shown
};
