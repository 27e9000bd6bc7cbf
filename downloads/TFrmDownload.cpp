/*
 * Shows one DownloadTask on screen. The downloader's signals are wired to the progress bar, the
 * traffic log and the status line, and btnDownloadClick runs the task while the event loop keeps
 * the screen responsive. Because run returns only once the transfer stops, a close during it is
 * recorded in m_closeWhenStopped and carried out after run returns.
 */
#include "TFrmDownload.h"

#include "CentreWindow.h"
#include "Dialogs.h"
#include "DownloadTask.h"
#include "TransferMeter.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFrmDownload::TFrmDownload(DownloadKind kind, QWidget* parent)
    : QDialog(parent), m_task(new DownloadTask(kind, this))
{
    const DownloadFace& face = m_task->face();
    setObjectName(face.objectName);
    setWindowTitle(face.caption);
    resize(520, 400);

    auto* picture = new QLabel(this);
    picture->setObjectName(u"Image1"_s);
    picture->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(64, 64));
    auto* caption = new QLabel(face.caption, this);
    QFont big = caption->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    caption->setFont(big);

    m_download = new QPushButton(u"다운로드"_s, this);
    m_download->setObjectName(u"btnDownload"_s);
    m_download->setDefault(true);
    m_cancel = new QPushButton(u"취소"_s, this);
    m_cancel->setObjectName(u"btnCancel"_s);
    m_cancel->setEnabled(false);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(u"ProgressBar1"_s);
    m_progress->setRange(0, 1); // a range of 0 would show a busy bar
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_log = new QListWidget(this);
    m_log->setObjectName(u"ListBox1"_s);
    m_log->setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette palette = m_log->palette();
    palette.setColor(QPalette::HighlightedText, Qt::white);
    m_log->setPalette(palette);

    auto* bar = new QStatusBar(this);
    bar->setObjectName(u"StatusBar1"_s);
    bar->setSizeGripEnabled(false);
    auto* first = new QLabel(u"상태"_s, bar);
    first->setMinimumWidth(50);
    m_state = new QLabel(bar);
    m_state->setObjectName(u"StatusPanel"_s);
    bar->addWidget(first);
    bar->addWidget(m_state, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addWidget(caption, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_progress, 1);
    buttons->addWidget(m_download);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addWidget(m_log, 1);
    layout->addWidget(bar);

    connect(m_download, &QPushButton::clicked, this, &TFrmDownload::btnDownloadClick);
    connect(m_cancel, &QPushButton::clicked, this, &TFrmDownload::btnCancelClick);
    Downloader& d = m_task->downloader();
    connect(&d, &Downloader::begun, this, &TFrmDownload::onBegun);
    connect(&d, &Downloader::progressed, this, &TFrmDownload::onProgressed);
    connect(&d, &Downloader::ended, this, &TFrmDownload::onEnded);
    // Status reports go both to the log and to the status line.
    connect(&d, &Downloader::statusChanged, this, [this](const QString& text) {
        addLog(text);
        setStatus(text);
    });
    connect(&d, &Downloader::traffic, this, &TFrmDownload::addLog);

    centreWindow(this, parent);
}

TFrmDownload::~TFrmDownload() = default;

QString TFrmDownload::statusText() const
{
    return m_state->text();
}

void TFrmDownload::setStatus(const QString& text)
{
    m_state->setText(text);
}

void TFrmDownload::addLog(const QString& line)
{
    auto* item = new QListWidgetItem(line, m_log);
    item->setForeground(TrafficLog::isRed(line) ? QColor(Qt::red) : QColor(Qt::blue));
    // The newest line becomes the current item, so the log's selection follows the transfer.
    m_log->setCurrentItem(item);
}

void TFrmDownload::onBegun(qint64 size)
{
    m_started.start();
    m_maximum = size;
    m_scale = 1;
    // The bar holds an int, so sizes are scaled down by powers of 1024 until they fit. For
    // example, 5368709120 bytes exceeds 2147483647, so the scale becomes 1024 and the range runs
    // from 0 to 5242880. A size of 0 gives a range of 0 to 0, which is a busy bar.
    while (size / m_scale > std::numeric_limits<int>::max())
        m_scale *= 1024;
    m_progress->setRange(0, int(size / m_scale));
    m_progress->setValue(0);
}

void TFrmDownload::onProgressed(qint64 bytes)
{
    setStatus(TransferMeter::statusText(m_maximum, bytes, double(m_started.elapsed()) / 1000.0));
    // Without a known size the bar is left as it is. Bytes beyond the size are clamped to a full
    // bar.
    if (m_maximum > 0)
        m_progress->setValue(int(std::min(bytes, m_maximum) / m_scale));
}

void TFrmDownload::onEnded()
{
    setStatus(u"Transfer Complete."_s);
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
}

void TFrmDownload::btnDownloadClick()
{
    // Only one run at a time: a second call during a run returns at once.
    if (m_task->isRunning())
        return;
    m_download->setEnabled(false);
    m_cancel->setEnabled(true);
    const DownloadTask::Outcome out = m_task->run();
    m_download->setEnabled(true);
    m_cancel->setEnabled(false);
    m_progress->setRange(0, 1);
    m_progress->setValue(0);

    // A close asked for during the run wins over the outcome: no box is shown and the screen
    // closes as rejected.
    if (m_closeWhenStopped) {
        QDialog::reject();
        return;
    }
    // A cancelled run shows no box, only the log line and the status.
    if (out.cancelled) {
        addLog(Downloader::cancelledText());
        setStatus(Downloader::cancelledText());
        return;
    }
    // A failure logs its reason, shows the box and leaves the screen open for another try.
    if (!out.ok) {
        if (!out.error.isEmpty())
            addLog(out.error);
        Dialogs::message(out.text, out.title);
        return;
    }
    Dialogs::message(out.text, out.title);
    accept();
}

void TFrmDownload::btnCancelClick()
{
    m_task->cancel();
}

void TFrmDownload::reject()
{
    // Escape or closing the window during a run only cancels it; btnDownloadClick closes the
    // screen once run returns.
    if (m_task->isRunning()) {
        m_closeWhenStopped = true;
        m_task->cancel();
        return;
    }
    QDialog::reject();
}
