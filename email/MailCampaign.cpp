/*
 * Runs one send campaign on the screen's thread over an SmtpMulti. start checks the input, builds
 * the shared message, opens the transport and gives one address to each line, where line i drives
 * connection i. Replies from each connection come back as SmtpMulti signals. onSent and onFailed
 * record the result, and moveToNext gives the line the next queued address or empties it. When
 * every line is empty, checkIdle asks the transport to close, and its finished signal reaches
 * onFinished, which emits ended. m_closing blocks status changes and refills once stop, an account
 * failure or the idle close has begun.
 */
#include "MailCampaign.h"

#include "Clock.h"
#include "Dialogs.h"

#include <QTimer>

using namespace Qt::StringLiterals;

MailCampaign::MailCampaign(QObject* parent)
    : QObject(parent), m_smtp(new SmtpMulti(this)), m_timer(new QTimer(this))
{
    // Each second the view is told to redraw its elapsed times, and idleness is checked again.
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, [this] {
        Q_EMIT ticked();
        checkIdle();
    });
    connect(m_smtp, &SmtpMulti::connected, this, [this](int c) { setStatus(c, u"Connected!!"_s); });
    connect(m_smtp, &SmtpMulti::senderAccepted, this, [this](int c) { setStatus(c, u"MailFrom OK!!"_s); });
    connect(m_smtp, &SmtpMulti::recipientAccepted, this, [this](int c) { setStatus(c, u"Email Valid!!"_s); });
    connect(m_smtp, &SmtpMulti::sent, this, &MailCampaign::onSent);
    connect(m_smtp, &SmtpMulti::failed, this, &MailCampaign::onFailed);
    connect(m_smtp, &SmtpMulti::logMessage, this, &MailCampaign::logMessage);
    connect(m_smtp, &SmtpMulti::finished, this, &MailCampaign::onFinished);
}

MailCampaign::~MailCampaign() = default;

QString MailCampaign::failureLine(const QString& address, int code, const QString& text)
{
    return address + u'[' + QString::number(code) + u'-' + text + u']';
}

bool MailCampaign::start(const QStringList& addresses, const Account& account, const MailContent& content)
{
    // A second start while a campaign runs is refused silently, with no message.
    if (m_running)
        return false;
    if (addresses.isEmpty()) {
        Dialogs::message(u"발송할 인원이 없습니다."_s);
        return false;
    }
    if (account.server.trimmed().isEmpty() || account.user.isEmpty() || account.password.isEmpty()) {
        Dialogs::message(u"SMTP 계정을 입력하세요."_s);
        return false;
    }
    if (content.senderName.isEmpty() || content.senderAddress.isEmpty()) {
        Dialogs::message(u"보내는 사람 메일 정보를 입력하세요."_s);
        return false;
    }
    if (content.advertising && content.businessName.trimmed().isEmpty()) {
        Dialogs::message(
            u"광고 메일에는 상호와 주소가 필요합니다.\r\n사용자 정보에 상호와 주소를 입력하세요."_s);
        return false;
    }
    QString error;
    std::optional<MailMessage> message = MailMessage::build(content, &error);
    SmtpAccount smtp{SmtpServer::parse(account.server), account.user, account.password, account.resolveTo};
    // Any error from build is written before open runs, so error holds the reason of whichever
    // step failed. open is skipped when no message could be built.
    if (!message || !m_smtp->open(smtp, std::make_shared<const MailMessage>(std::move(*message)), &error)) {
        Dialogs::message(error);
        return false;
    }

    m_queue = addresses;
    m_running = true;
    m_closing = false;
    m_end = End::Done;
    m_lines.clear();
    // Lines are made only for connections that get an address. With 3 addresses only connections 0
    // to 2 get lines and start, and with more addresses than SmtpMulti::Connections the rest wait
    // in m_queue.
    for (int c = 0; c < SmtpMulti::Connections && !m_queue.isEmpty(); ++c) {
        const QString address = m_queue.takeFirst().trimmed();
        m_lines << Line{c, address, u"Connecting..."_s, u"nil"_s, Clock::now()};
    }
    // Sent before any connection starts, so the view rebuilds from the new lines before the first
    // lineChanged for them.
    Q_EMIT linesReset();
    for (const Line& l : std::as_const(m_lines))
        m_smtp->startConnection(l.connection, l.address);
    m_timer->start();
    return true;
}

void MailCampaign::stop()
{
    if (!m_running || m_closing)
        return;
    m_end = End::Stopped;
    // m_closing is set before the statuses are cleared, so late connected or accepted events
    // cannot write them back through setStatus.
    m_closing = true;
    for (int i = 0; i < m_lines.size(); ++i) {
        m_lines[i].status.clear();
        Q_EMIT lineChanged(i);
    }
    m_smtp->stopAll();
}

int MailCampaign::tick(int line) const
{
    const Line& l = m_lines.at(line);
    // Idle lines and lines without a start time read as 0 seconds.
    if (l.address.isEmpty() || !l.started.isValid())
        return 0;
    return int(l.started.secsTo(Clock::now()));
}

int MailCampaign::lineOf(int connection) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].connection == connection)
            return i;
    }
    return -1;
}

void MailCampaign::setStatus(int connection, const QString& status)
{
    const int i = lineOf(connection);
    // Events for a connection with no line, or ones that arrive after closing began, change
    // nothing.
    if (i < 0 || m_closing)
        return;
    m_lines[i].status = status;
    Q_EMIT lineChanged(i);
}

void MailCampaign::onSent(int connection)
{
    const int i = lineOf(connection);
    // There is no m_closing check here. setStatus and moveToNext return early while closing, but
    // addressSent is still emitted, so a message the server took during a stop is counted as sent.
    if (i < 0)
        return;
    setStatus(connection, u"Email Send......."_s);
    Q_EMIT addressSent(m_lines[i].address);
    moveToNext(i);
}

void MailCampaign::onFailed(int connection, const SmtpMulti::Failure& failure)
{
    const int i = lineOf(connection);
    if (i < 0 || m_closing)
        return;
    if (failure.account) {
        // Every other address would meet the same refusal: the campaign ends and nothing more is tried.
        m_end = End::Failed;
        m_closing = true;
        m_smtp->stopAll();
        Dialogs::message(failure.text);
        return;
    }
    m_lines[i].marker = u"0"_s; // the recipient's index within its message: one recipient each
    const QString address = m_lines[i].address;
    Q_EMIT addressFailed(address, failureLine(address, failure.code, failure.text));
    moveToNext(i);
}

void MailCampaign::moveToNext(int line)
{
    if (m_closing)
        return;
    Line& l = m_lines[line];
    l.marker = u">"_s;
    if (!m_queue.isEmpty()) {
        // The next address is trimmed as in start, and started is reset so tick counts from this
        // address.
        l.address = m_queue.takeFirst().trimmed();
        l.status = u"Connecting..."_s;
        l.started = Clock::now();
        m_smtp->startConnection(l.connection, l.address);
    } else {
        l.address.clear();
        l.status.clear();
    }
    Q_EMIT lineChanged(line);
    // Checked after every move, so the last line to empty starts the close at once rather than on
    // the next timer tick.
    checkIdle();
}

void MailCampaign::checkIdle()
{
    if (!m_running || m_closing)
        return;
    for (const Line& l : std::as_const(m_lines)) {
        if (!l.address.isEmpty())
            return;
    }
    // m_closing is set before close, so the timer and late events cannot send a second close.
    m_closing = true;
    m_smtp->close();
}

void MailCampaign::onFinished()
{
    // Reached through SmtpMulti::finished once the worker thread has ended. It is the only place
    // in this class where m_running turns false, whatever End was recorded.
    m_timer->stop();
    m_running = false;
    m_closing = false;
    Q_EMIT ended(m_end);
}
