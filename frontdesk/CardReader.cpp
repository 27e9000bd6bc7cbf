#include "CardReader.h"

#include "CardReaderPort.h"
#include "Dialogs.h"
#include "Dm.h"
#include "EngineError.h"
#include "Helpers.h"
#include "IniFile.h"
#include "ProgramFolder.h"

#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// A member number holds at most this many characters; a longer one would be cut short when stored.
constexpr int GonoSize = 20;

bool allDigits(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

CardReader::CardReader(TDm& dm, std::unique_ptr<CardReaderLine> line, QObject* parent)
    : QObject(parent), m_dm(dm), m_line(line ? std::move(line) : std::make_unique<CardReaderPort>())
{
    connect(m_line.get(), &CardReaderLine::readyRead, this, &CardReader::received);
}

CardReader::~CardReader()
{
    close();
}

std::optional<CardReaderLine::Settings> CardReader::lineSettings(const QString& model)
{
    using P = CardReaderLine::Parity;
    if (model == u"KT2220"_s)
        return CardReaderLine::Settings{9600, 7, P::Even, 2};
    if (model == u"MST1222"_s || model == u"WMR-100"_s)
        return CardReaderLine::Settings{9600, 8, P::None, 1};
    if (model == u"JST1320"_s)
        return CardReaderLine::Settings{9600, 8, P::None, 2};
    return std::nullopt;
}

QString CardReader::deviceOf(const QString& port)
{
    static const QRegularExpression com(u"^COM([1-8])$"_s);
    const QRegularExpressionMatch m = com.match(port);
    if (!m.hasMatch())
        return {};
    const QString mapped =
        TIniFile(ProgramFolder::file(u"Install.ini"_s)).readString(u"Ports"_s, port).trimmed();
    if (!mapped.isEmpty())
        return mapped;
    return u"/dev/ttyS"_s + QString::number(m.captured(1).toInt() - 1);
}

QString CardReader::setupText(const QString& field) const
{
    TTable& s = *m_dm.DbSetUp;
    return s.active() && s.recNo() >= 0 ? s.field(field).asString() : QString();
}

void CardReader::activate(Actions actions)
{
    m_actions = std::move(actions);
    m_keyBuffer.clear();
    // The screen that held the desk is still closing: its caller finishes first.
    if (!m_pending.isEmpty())
        QMetaObject::invokeMethod(this, &CardReader::takePending, Qt::QueuedConnection);
    if (m_line->isOpen())
        return;
    const std::optional<CardReaderLine::Settings> settings = lineSettings(setupText(u"Reader"_s));
    const QString port = setupText(u"Port"_s);
    const QString device = deviceOf(port);
    if (!settings || device.isEmpty())
        return;
    QString error;
    if (m_line->open(device, *settings, &error)) {
        m_reportedDevice.clear();
        return;
    }
    // The desk is activated again when the message closes: one report per device is enough.
    if (m_reportedDevice == device)
        return;
    m_reportedDevice = device;
    Dialogs::message(u"카드 리더기 포트를 열 수 없습니다.\r\r"_s + port + u" ("_s + device + u") : "_s +
                     error);
}

void CardReader::close()
{
    m_line->close();
    m_serialBuffer.clear();
    m_pending.clear();
    m_overlong = false;
    ++m_closings;
}

bool CardReader::isOpen() const
{
    return m_line->isOpen();
}

bool CardReader::held() const
{
    return m_actions.held && m_actions.held();
}

void CardReader::received()
{
    const QByteArray data = m_line->readAll();
    m_pending += QByteArrayView(data).first(
        std::min(data.size(), std::max<qsizetype>(MaxPending - m_pending.size(), 0)));
    takePending();
}

void CardReader::takePending()
{
    // A read shows modal screens; characters that come meanwhile wait their turn. So do those that come
    // while another screen sits over the desk: a read would move the member from under it.
    if (m_busy)
        return;
    m_busy = true;
    const auto done = qScopeGuard([this] { m_busy = false; });
    while (!m_pending.isEmpty() && !held()) {
        // Taken as a batch: removing one character at a time from the front would cost a copy each.
        const QByteArray batch = std::exchange(m_pending, {});
        const quint64 closings = m_closings;
        qsizetype next = 0;
        while (next < batch.size() && !held() && closings == m_closings)
            handleSerial(batch.at(next++));
        if (closings != m_closings)
            return;
        // Held again by a read's screen: the rest waits, ahead of what came meanwhile.
        m_pending.prepend(QByteArrayView(batch).sliced(next));
    }
}

void CardReader::handleSerial(char c)
{
    if (c != '\r') {
        m_lastEmpty = false;
        if (m_overlong)
            return;
        if (m_serialBuffer.size() >= MaxCardData) {
            m_serialBuffer.clear();
            m_overlong = true;
            return;
        }
        m_serialBuffer += QChar::fromLatin1(c);
        return;
    }
    if (std::exchange(m_overlong, false))
        return;
    // A reader that keeps sending carriage returns would raise one message after another: the first
    // is said, the ones straight after it are not.
    if (m_serialBuffer.isEmpty() && std::exchange(m_lastEmpty, true))
        return;
    // The desk activates the reader again as the screens of a read close, handing over its actions anew:
    // a call runs on a copy.
    if (const auto bringToFront = m_actions.bringToFront)
        bringToFront();
    const QString data = std::exchange(m_serialBuffer, {});
    readCard(data);
}

bool CardReader::gridKey(int key, const QString& text)
{
    if (setupText(u"Reader"_s) != u"KBTYPE"_s)
        return false;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        if (m_keyBuffer.size() >= MaxCardData)
            return false;
        m_keyBuffer += text.isEmpty() ? QString(QChar(u'0' + (key - Qt::Key_0))) : text.left(1);
        return false;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_keyBuffer.isEmpty()) {
        const QString data = m_keyBuffer;
        m_keyBuffer.clear();
        readCard(data);
        return true;
    }
    return false;
}

void CardReader::readCard(const QString& data)
{
    const QString startText = setupText(u"ReadStart"_s);
    const QString lengthText = setupText(u"ReadEnd"_s);
    bool ok = false;
    const int start = startText.toInt(&ok);
    if (!ok) {
        Dialogs::message(ConversionErrorText(startText));
        return;
    }
    const int length = lengthText.toInt(&ok);
    if (!ok) {
        Dialogs::message(ConversionErrorText(lengthText));
        return;
    }
    const QString number = length > 0 ? data.mid(std::max(start, 1) - 1, length) : QString();

    TTable& members = *m_dm.DbGomast;
    if (!number.isEmpty()) {
        bool found = false;
        // A read arrives on its own, outside any command of the desk: an engine error is shown here.
        try {
            members.setIndexName(u"IGono"_s);
            found = members.findKey({number});
        } catch (const EngineError& e) {
            Dialogs::message(e.message());
            return;
        }
        if (found) {
            if (const auto checkIn = m_actions.checkIn)
                checkIn();
            return;
        }
    }
    // A misread (nothing, letters, more than a number holds) is no number to register a member under.
    if (number.isEmpty() || !allDigits(number) || number.size() > GonoSize) {
        Dialogs::message(u"카드를 읽지 못했습니다. 다시 읽혀 주십시오.\r\r읽은 번호 : ["_s + number + u']');
        return;
    }
    if (!Dialogs::confirm(Dialogs::Kind::Question,
                          u"등록되어 있지  않은 번호입니다.\r\r신규로 등록할 까요?.."_s))
        return;
    if (const auto newMember = m_actions.newMember)
        newMember(number);
}
