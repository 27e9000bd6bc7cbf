#pragma once

#include "CustomerHooks.h"
#include "LockerPage.h"
#include "MemberRowColour.h"
#include "OperatorLimits.h"

#include <QDialog>
#include <QList>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTableView;
class QTableWidget;
class TDataGridModel;
class TDataSource;

// The member desk ("회원관리"): the member list with the current member's details, photo and histories,
// the member counts, and every per-member command. It works on the shared data module, so the member
// chosen here is current on every screen it opens; screens kept elsewhere are reached through hooks.
// TFrmCustomer.cpp builds the page with its grids and keeps its layout and activation; the member panel
// and the counts are in TFrmCustomerPanel.cpp, the commands and their keys in TFrmCustomerCommands.cpp,
// the locker tabs in TFrmCustomerLockers.cpp.
class TFrmCustomer : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmCustomer(CustomerHooks hooks = {}, QWidget* parent = nullptr);
    ~TFrmCustomer() override;

    // The grids the commands act on, by the one that has (or last had) the focus.
    enum class Grid { Member, Visit, Registration, Sale, Coupon, Ticket, LockerSale };

    // Commands of the command bar and the member panel, named after their controls.
    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnFindClick();
    void btnInPayClick();
    void btnRegistryClick();
    void btnVisitClick();
    void btnSaleClick();
    void btnTicketClick();
    void btnPhoneClick();
    void btnCloseClick();
    void chkCntClick();
    void btnClothClick();
    void btnPhotoClick();
    void btnCamClick();
    void btnPhotoDeleteClick();
    void mnuSmsClick();
    void mnuSortNameClick();

    void refreshCounts();
    void drawLockers();
    Grid activeGrid() const;

    void done(int result) override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct LockerTab
    {
        LockerPage::Bank bank;
        QTableWidget* grid = nullptr;
        QPushButton* create = nullptr;
        QPushButton* reset = nullptr;
        QList<QPushButton*> views; // "보기", "<<-- 보기", "보기-->>"
        int page = 0;
    };

    QWidget* buildMemberTab();
    QWidget* buildCommandBar();
    QWidget* buildMemberPanel();
    QWidget* buildLockerTab(LockerTab& tab);
    QTableView* addGrid(const QString& name, TDataSource* source, TDataGridModel** model);
    QPushButton* addButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint,
                           void (TFrmCustomer::*handler)());
    void restoreSettings();
    void saveSettings();
    void activate();
    void activateReader();
    void applyLimits();
    void updatePanel();
    void updatePhoto();
    void setToday(const QString& today);
    void applyHistoryHeight();
    void focusMemberGrid();
    void bringToFront();
    bool hasMember() const;
    void drawLockerTab(LockerTab& tab);
    void lockerCellDoubleClicked(LockerTab& tab, int row, int column);
    // Runs a command, showing an engine error by its own text.
    void guarded(const std::function<void()>& work);

    CustomerHooks m_hooks;
    OperatorLimits m_limits;
    bool m_activated = false;
    bool m_covered = false; // a modal screen or message sits over the desk
    bool m_saved = false;
    QString m_today;

    QTabWidget* PageControl = nullptr;
    QWidget* m_memberPage = nullptr;
    QWidget* m_top = nullptr;
    QWidget* m_bottom = nullptr;
    QSplitter* m_bottomSplitter = nullptr;
    QSplitter* m_deskSplitter = nullptr; // the member list over the histories
    int m_historyHeight = 0;             // as kept in Drivana.ini; 0 for the default
    bool m_historyHeightSet = false;
    QTabWidget* m_historyTabs = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblPeriod = nullptr;
    QLabel* lblCoupon = nullptr;
    QCheckBox* chkCnt = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnFind = nullptr;
    QPushButton* btnInPay = nullptr;
    QPushButton* btnRegistry = nullptr;
    QPushButton* btnVisit = nullptr;
    QPushButton* btnSale = nullptr;
    QPushButton* btnTicket = nullptr;
    QPushButton* btnPhone = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnPhoto = nullptr;
    QPushButton* btnCam = nullptr;
    QPushButton* btnPhotoDelete = nullptr;
    QPushButton* btnCloth = nullptr;
    QLabel* photoBox = nullptr;
    QMenu* m_popup = nullptr;

    QTableView* DBGridCust = nullptr;
    QTableView* DBGridVisit = nullptr;
    QTableView* DBGridProReg = nullptr;
    QTableView* DBGridSales = nullptr;
    QTableView* DBGridCoupon = nullptr;
    QTableView* DBGridTicket = nullptr;
    QTableView* DBGridLocker = nullptr;
    TDataGridModel* m_custModel = nullptr;
    QList<QTableView*> m_grids; // in the order of Grid
    QTableView* m_activeGridView = nullptr;
    QMetaObject::Connection m_focusConnection;

    // Member panel fields, found by name once: the panel is written on every move.
    struct PanelField
    {
        int field;
        QLineEdit* edit;
        bool blankZero; // a locker number 0 is no locker
    };
    QList<PanelField> m_panelFields;
    QPlainTextEdit* m_memo = nullptr;
    int m_fGubun = -1, m_fStart = -1, m_fEnd = -1, m_fJancount = -1, m_fGono = -1, m_fMemo = -1;

    LockerTab m_personal{LockerPage::Bank::Personal, nullptr, nullptr, nullptr, {}, 0};
    LockerTab m_club{LockerPage::Bank::Club, nullptr, nullptr, nullptr, {}, 0};
};
