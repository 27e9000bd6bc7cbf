#pragma once

#include <QImage>
#include <QObject>
#include <QStringList>

// The webcam as the capture screen uses it: a driver (device) index, connecting and disconnecting, live
// frames for the preview and the current frame to grab. Tests put a picture in place of a camera.
class CameraSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The cameras there are, by description; the index into this list is the driver index.
    virtual QStringList devices() const = 0;
    // -1: the system's default camera.
    virtual int deviceIndex() const = 0;
    virtual void setDeviceIndex(int index) = 0;
    // The sizes and formats the chosen camera offers, and choosing one (-1: the camera's own choice).
    virtual QStringList formats() const { return {}; }
    virtual void setFormatIndex(int) {}

    // False when there is no camera or it cannot be started; that is not an error to report.
    virtual bool connectCamera() = 0;
    virtual void disconnectCamera() = 0;
    virtual bool isConnected() const = 0;
    // The latest frame; null before the first one arrives.
    virtual QImage currentFrame() const = 0;

Q_SIGNALS:
    void frameChanged(const QImage& frame);
};
