/*
 * A dialog that shows a camera's live frames in a preview box, grabs the current frame into a
 * still box of the same fixed size, lets the operator drag a rectangle on the still, and stores
 * that part as the member's photo through MemberPhoto and the data module. The device index from
 * the CAMDRV key of Drivana.ini is applied before connecting and is written back on destruction
 * only while the camera is connected. The still image, the anchor, the dragging flag and the
 * selection are shared by the grab, the mouse handling and the save, in that order.
 */
#include "TFrmCapture.h"

#include "Dialogs.h"
#include "Dm.h"
#include "IniFile.h"
#include "MemberPhoto.h"
#include "ProgramFolder.h"
#include "QtCameraSource.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRubberBand>
#include <QTemporaryFile>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Both picture boxes have this fixed size, and grabbed frames are scaled to it, so a selection in
// the still box is in pixels of m_stillImage.
constexpr QSize PictureSize(320, 240);

TIniFile settings()
{
    return TIniFile(ProgramFolder::drivanaIni());
}

QLabel* pictureBox()
{
    auto* l = new QLabel;
    l->setFixedSize(PictureSize);
    l->setFrameShape(QFrame::StyledPanel);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

} // namespace

TFrmCapture::TFrmCapture(QWidget* parent) : TFrmCapture(std::make_unique<QtCameraSource>(), parent) {}

TFrmCapture::TFrmCapture(std::unique_ptr<CameraSource> camera, QWidget* parent)
    : QDialog(parent), m_camera(std::move(camera))
{
    setWindowTitle(u"사진 넣기"_s);
    auto* layout = new QVBoxLayout(this);
    auto* pictures = new QHBoxLayout;
    m_preview = pictureBox();
    m_preview->setObjectName(u"preview"_s);
    m_preview->setContextMenuPolicy(Qt::CustomContextMenu);
    m_still = pictureBox();
    m_still->setObjectName(u"still"_s);
    m_still->setCursor(Qt::CrossCursor);
    pictures->addWidget(m_preview);
    pictures->addWidget(m_still);
    layout->addLayout(pictures);
    m_band = new QRubberBand(QRubberBand::Rectangle, m_still);

    auto* bottom = new QHBoxLayout;
    auto* btnGrab = new QPushButton(u"화면 캡쳐"_s);
    btnGrab->setObjectName(u"btnGrab"_s);
    auto* btnCancel = new QPushButton(u"취소"_s);
    m_btnSave = new QPushButton(u"저장"_s);
    m_btnSave->setObjectName(u"btnSave"_s);
    m_btnSave->setEnabled(false);
    bottom->addWidget(btnGrab);
    bottom->addWidget(btnCancel);
    bottom->addWidget(m_btnSave);
    bottom->addWidget(new QLabel(u"저장할 영역을 마우스로 지정하고 저장하세요."_s), 1);
    bottom->addWidget(new QLabel(u"사진 크기"_s));
    m_edWidth = new QLineEdit(u"0"_s);
    m_edHeight = new QLineEdit(u"0"_s);
    m_edWidth->setObjectName(u"edWidth"_s);
    m_edHeight->setObjectName(u"edHeight"_s);
    for (QLineEdit* e : {m_edWidth, m_edHeight}) {
        e->setReadOnly(true);
        e->setFixedWidth(48);
    }
    bottom->addWidget(m_edWidth);
    bottom->addWidget(new QLabel(u"X"_s));
    bottom->addWidget(m_edHeight);
    bottom->addWidget(new QLabel(u"픽셀"_s));
    layout->addLayout(bottom);

    connect(btnGrab, &QPushButton::clicked, this, &TFrmCapture::btnGrabClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnSave, &QPushButton::clicked, this, &TFrmCapture::btnSaveClick);
    connect(m_preview, &QWidget::customContextMenuRequested, this, &TFrmCapture::previewMenu);
    // Frames are connected before the camera is, so the first frame already reaches the preview.
    connect(m_camera.get(), &CameraSource::frameChanged, this, &TFrmCapture::showFrame);
    m_still->installEventFilter(this);

    // A missing key reads as -1 and leaves the camera's device index as it was.
    const int driver = settings().readInteger(u"CAMDRV"_s, u"0"_s, -1);
    if (driver >= 0)
        m_camera->setDeviceIndex(driver);
    // A camera that cannot be connected leaves the preview empty; the operator may connect from its menu.
    m_camera->connectCamera();
}

TFrmCapture::~TFrmCapture()
{
    // Only a connected camera's index is saved, so a failed connection keeps the previous setting.
    if (m_camera->isConnected()) {
        settings().writeInteger(u"CAMDRV"_s, u"0"_s, m_camera->deviceIndex());
        m_camera->disconnectCamera();
    }
}

void TFrmCapture::showFrame(const QImage& frame)
{
    // The preview keeps the aspect ratio, unlike the still, which is stretched to the box.
    m_preview->setPixmap(QPixmap::fromImage(frame.scaled(PictureSize, Qt::KeepAspectRatio)));
}

void TFrmCapture::previewMenu(const QPoint& pos)
{
    QMenu menu(this);
    // The result of connecting is not used; a failure just leaves the preview empty.
    menu.addAction(u"화상 카메라 연결.."_s, this, [this] { m_camera->connectCamera(); });
    menu.addAction(u"드라이버 선택 ..."_s, this, &TFrmCapture::chooseDriver);
    // Qt Multimedia offers no driver dialogs of its own; sizes and formats are chosen here.
    menu.addAction(u"드라이버 설정"_s)->setEnabled(false);
    menu.addAction(u"크기 및 형식"_s, this, &TFrmCapture::chooseFormat);
    menu.exec(m_preview->mapToGlobal(pos));
}

void TFrmCapture::chooseDriver()
{
    const QStringList devices = m_camera->devices();
    if (devices.isEmpty())
        return;
    bool ok = false;
    const QString chosen = QInputDialog::getItem(this, u"드라이버 선택 ..."_s, QString(), devices,
                                                 std::max(0, m_camera->deviceIndex()), false, &ok);
    if (ok)
        m_camera->setDeviceIndex(int(devices.indexOf(chosen)));
}

void TFrmCapture::chooseFormat()
{
    const QStringList formats = m_camera->formats();
    if (formats.isEmpty())
        return;
    bool ok = false;
    // The format list always opens on its first entry, not on the format in use.
    const QString chosen = QInputDialog::getItem(this, u"크기 및 형식"_s, QString(), formats, 0, false, &ok);
    if (ok)
        m_camera->setFormatIndex(int(formats.indexOf(chosen)));
}

void TFrmCapture::btnGrabClick()
{
    const QImage frame = m_camera->currentFrame();
    // Before any frame has arrived, grabbing does nothing and Save stays as it was.
    if (frame.isNull())
        return;
    // The frame goes through a bitmap in the system's temporary folder, removed when done.
    QTemporaryFile file(QDir::tempPath() + u"/drivana-capture-XXXXXX.bmp"_s);
    // A failed open or write leaves the previous still and selection in place.
    if (!file.open() || !frame.save(&file, "BMP"))
        return;
    file.close();
    const QImage grabbed = QImageReader(file.fileName()).read();
    if (grabbed.isNull())
        return;
    // The still box scales the frame to its own size; the selection is marked on what it shows.
    m_stillImage = grabbed.scaled(PictureSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_still->setPixmap(QPixmap::fromImage(m_stillImage));
    // A new still drops any earlier selection and shows 0 x 0 until the operator drags again.
    m_band->hide();
    m_selection = QRect();
    showSelectionSize(m_selection);
    m_btnSave->setEnabled(true);
}

void TFrmCapture::showSelectionSize(const QRect& r)
{
    m_edWidth->setText(QString::number(r.width()));
    m_edHeight->setText(QString::number(r.height()));
}

bool TFrmCapture::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_still)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        // Right and middle presses fall through to the base filter.
        if (e->button() != Qt::LeftButton)
            break;
        m_anchor = e->position().toPoint();
        m_dragging = true;
        m_selection = QRect();
        m_band->hide();
        // A press starts a new drag and clears the old selection even before the mouse moves.
        return true;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        // Moves without a drag started on the still, or with the left button released, are
        // ignored.
        if (!m_dragging || !(e->buttons() & Qt::LeftButton))
            break;
        // The band follows the rectangle MemberPhoto::selection makes of the anchor and the
        // pointer.
        m_band->setGeometry(MemberPhoto::selection(m_anchor, e->position().toPoint()));
        m_band->show();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (!m_dragging || e->button() != Qt::LeftButton)
            break;
        m_dragging = false;
        const QRect r = MemberPhoto::selection(m_anchor, e->position().toPoint());
        showSelectionSize(r);
        // A rectangle of zero width and height clears the selection and hides the band; any other
        // one becomes the selection.
        if (r.width() == 0 && r.height() == 0) {
            m_band->hide();
            m_selection = QRect();
        } else {
            m_band->setGeometry(r);
            m_band->show();
            m_selection = r;
        }
        return true;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmCapture::btnSaveClick()
{
    // A null cut-out from MemberPhoto ends the save quietly and leaves the dialog open.
    const QImage photo = MemberPhoto::insideSelection(m_stillImage, m_selection);
    if (photo.isNull())
        return;
    const MemberPhoto::Outcome o = MemberPhoto::storeImage(*Dm, photo);
    if (!o.stored) {
        // A failure without a message stays silent; either way the dialog stays open for another
        // try.
        if (!o.message.isEmpty())
            Dialogs::message(o.message);
        return;
    }
    // Only a stored photo closes the dialog as accepted.
    accept();
}
