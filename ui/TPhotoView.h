#pragma once

#include <QLabel>
#include <QPointer>

#include <functional>

class TDataSet;

// A picture box that follows a data set's current row: whenever the row changes, is posted, cancelled or
// deleted it shows the picture file the row names, scaled into the box, or nothing when there is none.
class TPhotoView : public QLabel
{
    Q_OBJECT
public:
    explicit TPhotoView(QWidget* parent = nullptr);

    // fileOfCurrentRow gives the existing picture file of the current row, or empty.
    void follow(TDataSet* dataSet, std::function<QString()> fileOfCurrentRow);
    // Shows the current row's picture again (after a command that changed the file behind the row).
    void reload();
    // Shows a picture file directly; false (and an empty box) when it cannot be read.
    bool showFile(const QString& file);
    QString shownFile() const { return m_file; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showScaled();

    QPointer<TDataSet> m_dataSet;
    std::function<QString()> m_fileOf;
    QString m_file;
    QPixmap m_picture;
};
