#pragma once

#include <QDialog>

class QButtonGroup;
class QLineEdit;
class QTableView;
class TQuery;

// "고객찾기": positions the shared member table on a member found by home telephone, mobile number, name
// (substrings) or member number. The last condition is kept in Drivana.ini [GoFind].
class TFrmGoFind : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmGoFind(QWidget* parent = nullptr);
    ~TFrmGoFind() override;

    void done(int result) override;

    QLineEdit* findField() const { return m_edFind; }
    QTableView* grid() const { return m_grid; }
    int condition() const;
    void setCondition(int condition);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void btnSearchClick();
    void btnSelectClick();

    QLineEdit* m_edFind;
    QButtonGroup* m_conditions;
    QTableView* m_grid;
    TQuery* m_result;
};
