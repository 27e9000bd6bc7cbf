#pragma once

#include "Exporter.h"
#include "ReportRequest.h"

#include <QDialog>

#include <functional>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QTableView;
class TDataGridModel;

// "분석": the viewer of every report of the catalogue, over the data module's QrAnalyze. The user narrows a
// list report with range conditions, orders it by a column, hides and shows columns, saves it, prints it
// and prints mailing labels for its recipient list.
class TFrmAnalyze : public QDialog
{
    Q_OBJECT
public:
    // What the viewer reaches outside the reports: the member input on the current member (report 101),
    // the message screens and the e-mail campaign on the recipient list in DmQuery (the bulk message screen
    // loads it advancing the viewer's progress bar).
    struct Hooks
    {
        std::function<void(QWidget* parent)> editMember;
        std::function<void(QWidget* parent, QProgressBar* progress)> bulkMessage;
        std::function<void(QWidget* parent)> xroshotMessage;
        std::function<void(QWidget* parent)> sendMail;
    };
    static void setHooks(Hooks hooks);

    // A report entry of the menu: asks its period (and program), runs the report and shows the viewer.
    static void RunReport(int number, QWidget* parent = nullptr);

    TFrmAnalyze(const ReportRequest& request, QWidget* parent = nullptr);
    ~TFrmAnalyze() override;

    const ReportRequest& request() const { return m_request; }
    void setReportTitle(const QString& title);
    QString reportTitle() const { return m_title; }
    // The first run; false (after the error message) when the report could not be opened.
    bool runReport();

    // The context menu's commands, acting on the grid's current column.
    void conditionSet();   // "조건지정"
    void conditionClear(); // "조건 해제"
    void sortBy(bool ascending);
    void hideColumn();
    void showColumns();
    void labelPrint();     // "우편라벨 인쇄"
    void bulkMessage();    // "슈어엠 문자 보내기", "메세지"
    void xroshotMessage(); // "크로샷  메세지 보내기"
    void mailSend();       // "이메일 발송"
    // "저장" once the file name and type are chosen: every row, the grid's visible columns in their order.
    bool saveTo(const QString& typedName, Exporter::Type type);
    QList<int> visibleFields() const;
    QString layoutSection() const { return u'A' + m_title; }

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void btnSaveClick();
    void btnPrintClick();
    void btnCloseClick();
    void gridCtrlEnter();
    // Re-runs the report keeping the grid's layout and shows the count; after an edit it goes back to the
    // row that was current, otherwise to the first (a row number means nothing in a new order).
    void reload(bool keepRow = false);
    void showCount();
    void fillConditionList();
    int currentField() const; // the dataset field of the grid's current column, -1 when none
    bool hasResult() const;
    bool hasRecipients() const;
    // Builds the recipient list; true when it holds at least one row.
    bool openRecipients();

    ReportRequest m_request;
    QString m_title;
    QLabel* m_lbPeriod;
    QLabel* m_lbCount;
    QPushButton* m_btnMessage;
    QPushButton* m_btnSave;
    QPushButton* m_btnPrint;
    QPushButton* m_btnClose;
    QTableView* m_grid;
    TDataGridModel* m_model;
    QListWidget* m_lstConditions;
    QListWidget* m_lstOrder;
    QProgressBar* m_progress;
    QMenu* m_menu;
    QAction* m_actMessage;
    QAction* m_actMail;
    QAction* m_actLabel;
};
