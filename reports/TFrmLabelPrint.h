#pragma once

#include "LabelSheet.h"

#include <QDialog>

class QProgressBar;
class QPushButton;
class QSpinBox;

// "DM 라벨 출력": address labels for the recipient list in the data module's DmQuery, after a number of
// positions left empty on a partly used sheet.
class TFrmLabelPrint : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmLabelPrint(QWidget* parent = nullptr);
    ~TFrmLabelPrint() override;

    void setBlanks(int blanks);
    // Builds the label list anew (each press starts from an empty list) and shows the preview.
    void btnPrintClick();
    const QList<LabelSheet::Label>& labels() const { return m_labels; }

private:
    QSpinBox* m_edBlanks;
    QProgressBar* m_pgRecipients;
    QProgressBar* m_pgBlanks;
    QPushButton* m_btnPrint;
    QPushButton* m_btnClose;
    QList<LabelSheet::Label> m_labels;
};
