/*
 * Puts Qt Multimedia's camera behind CameraSource: a capture session feeds frames into one video
 * sink, whose handler keeps the latest convertible image and emits it. The device and the format
 * are stored as indexes into the system's current video inputs and that input's formats, and are
 * resolved when a camera is connected. Changing the device drops the chosen format and reconnects
 * only if a camera was running before.
 */
#include "QtCameraSource.h"

#include <QCamera>
#include <QMediaDevices>
#include <QVideoFrame>

using namespace Qt::StringLiterals;

QtCameraSource::QtCameraSource(QObject* parent) : CameraSource(parent)
{
    // The sink is attached once; cameras come and go on the session through setCamera.
    m_session.setVideoSink(&m_sink);
    connect(&m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        const QImage image = frame.toImage();
        // A frame that fails to convert is dropped, so currentFrame keeps the last good image.
        if (image.isNull())
            return;
        m_frame = image;
        Q_EMIT frameChanged(m_frame);
    });
}

QtCameraSource::~QtCameraSource()
{
    disconnectCamera();
}

QStringList QtCameraSource::devices() const
{
    QStringList out;
    for (const QCameraDevice& d : QMediaDevices::videoInputs())
        out << d.description();
    return out;
}

QCameraDevice QtCameraSource::device() const
{
    const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
    if (m_index >= 0 && m_index < inputs.size())
        return inputs[m_index];
    // The default index of -1, or one beyond the current inputs, falls back to the system's
    // default input, which is a null device when there is no camera.
    return QMediaDevices::defaultVideoInput();
}

void QtCameraSource::setDeviceIndex(int index)
{
    const bool wasConnected = isConnected();
    disconnectCamera();
    m_index = index;
    // A format index belongs to the previous device's list, so it is reset.
    m_format = -1;
    if (wasConnected)
        connectCamera();
}

QStringList QtCameraSource::formats() const
{
    QStringList out;
    for (const QCameraFormat& f : device().videoFormats()) {
        out << u"%1 x %2, %3 fps"_s.arg(f.resolution().width())
                   .arg(f.resolution().height())
                   .arg(f.maxFrameRate(), 0, 'f', 0);
    }
    return out;
}

void QtCameraSource::setFormatIndex(int index)
{
    m_format = index;
    // Without a camera the index is only stored; connectCamera applies it on the next connection.
    if (!m_camera)
        return;
    const QList<QCameraFormat> formats = device().videoFormats();
    if (index >= 0 && index < formats.size())
        m_camera->setCameraFormat(formats[index]);
}

bool QtCameraSource::connectCamera()
{
    if (m_camera)
        return true;
    const QCameraDevice d = device();
    if (d.isNull())
        return false;
    m_camera = std::make_unique<QCamera>(d);
    const QList<QCameraFormat> formats = d.videoFormats();
    if (m_format >= 0 && m_format < formats.size())
        m_camera->setCameraFormat(formats[m_format]);
    m_session.setCamera(m_camera.get());
    m_camera->start();
    // An error already reported right after start tears the camera down, so isConnected stays
    // false.
    if (m_camera->error() != QCamera::NoError) {
        disconnectCamera();
        return false;
    }
    return true;
}

void QtCameraSource::disconnectCamera()
{
    if (!m_camera)
        return;
    m_camera->stop();
    m_session.setCamera(nullptr);
    m_camera.reset();
}

bool QtCameraSource::isConnected() const
{
    return m_camera != nullptr;
}
