/*
 * A label that shows one picture file scaled to fit the box. follow connects the data set's
 * row-changing signals to reload. reload asks the screen's function for the current row's file and
 * passes it to showFile. showFile keeps the unscaled pixmap so that each resize scales it again
 * from the original.
 */
#include "TPhotoView.h"

#include "DataSet.h"

#include <QImageReader>

TPhotoView::TPhotoView(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::StyledPanel);
    setMinimumSize(60, 60);
}

void TPhotoView::follow(TDataSet* dataSet, std::function<QString()> fileOfCurrentRow)
{
    // Only one data set is followed at a time, so the previous one's connections to this box are
    // dropped first.
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet;
    m_fileOf = std::move(fileOfCurrentRow);
    if (dataSet) {
        for (auto signal :
             {&TDataSet::afterScroll, &TDataSet::afterPost, &TDataSet::afterDelete, &TDataSet::afterCancel,
              &TDataSet::afterOpen, &TDataSet::afterClose, &TDataSet::rowsReset})
            connect(dataSet, signal, this, &TPhotoView::reload);
    }
    reload();
}

void TPhotoView::reload()
{
    const QString file = m_dataSet && m_fileOf ? m_fileOf() : QString();
    // An empty name and an unreadable file both end in an empty box with no file remembered.
    if (file.isEmpty() || !showFile(file)) {
        m_file.clear();
        m_picture = QPixmap();
        clear();
    }
}

bool TPhotoView::showFile(const QString& file)
{
    QImageReader reader(file);
    const QImage image = reader.read();
    if (image.isNull()) {
        m_file.clear();
        m_picture = QPixmap();
        clear();
        return false;
    }
    m_file = file;
    m_picture = QPixmap::fromImage(image);
    showScaled();
    return true;
}

void TPhotoView::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    showScaled();
}

void TPhotoView::showScaled()
{
    if (m_picture.isNull())
        return;
    // Each scaling starts from the stored original, so shrinking the box and growing it again does
    // not lose sharpness.
    setPixmap(m_picture.scaled(contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
