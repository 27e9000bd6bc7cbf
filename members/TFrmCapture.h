#pragma once

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <memory>

class CameraSource;
class QLabel;
class QLineEdit;
class QPushButton;
class QRubberBand;

// "사진 넣기": the webcam's live preview, a grabbed still, and the area the operator marks on it with the
// mouse, saved as the current member's photo. The camera comes from outside in tests; by default it is the
// system's webcam through Qt Multimedia, the driver chosen last ([CAMDRV] in Drivana.ini). Without a camera
// the preview stays empty and nothing fails.
class TFrmCapture : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmCapture(QWidget* parent = nullptr);
    // Takes the camera over.
    explicit TFrmCapture(std::unique_ptr<CameraSource> camera, QWidget* parent = nullptr);
    ~TFrmCapture() override;

    CameraSource* camera() const { return m_camera.get(); }
    QLabel* still() const { return m_still; }
    QRect selection() const { return m_selection; }
    QImage stillImage() const { return m_stillImage; }

    void btnGrabClick();
    void btnSaveClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showFrame(const QImage& frame);
    void previewMenu(const QPoint& pos);
    void chooseDriver();
    void chooseFormat();
    void showSelectionSize(const QRect& r);

    std::unique_ptr<CameraSource> m_camera;
    QLabel* m_preview;
    QLabel* m_still;
    QRubberBand* m_band;
    QPushButton* m_btnSave;
    QLineEdit* m_edWidth;
    QLineEdit* m_edHeight;
    QImage m_stillImage; // the grabbed frame as shown, scaled to the still's size
    QPoint m_anchor;
    bool m_dragging = false;
    QRect m_selection;
};
