#pragma once

#include "CameraSource.h"

#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QVideoSink>

#include <memory>

class QCamera;

// The webcam through Qt Multimedia: the chosen video input feeds a video sink whose frames become the
// preview and the grabbed picture.
class QtCameraSource : public CameraSource
{
    Q_OBJECT
public:
    explicit QtCameraSource(QObject* parent = nullptr);
    ~QtCameraSource() override;

    QStringList devices() const override;
    int deviceIndex() const override { return m_index; }
    void setDeviceIndex(int index) override;
    QStringList formats() const override;
    void setFormatIndex(int index) override;

    bool connectCamera() override;
    void disconnectCamera() override;
    bool isConnected() const override;
    QImage currentFrame() const override { return m_frame; }

private:
    QCameraDevice device() const;

    int m_index = -1;
    int m_format = -1;
    QMediaCaptureSession m_session;
    QVideoSink m_sink;
    std::unique_ptr<QCamera> m_camera;
    QImage m_frame;
};
