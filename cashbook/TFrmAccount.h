#pragma once

#include "CashBook.h"
#include "Exporter.h"

#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;
class QTableView;
class QWidget;
class TDateEdit;
class TTable;

// "금전출납부": the entries of a period with their balances and the period's totals; adds, edits and deletes
// entries, deletes a whole period, keeps the account codes, recomputes the balances, exports and prints.
// Binds to Dm's Account component, narrowed to the period while the screen lives.
class TFrmAccount : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmAccount(QWidget* parent = nullptr);
    ~TFrmAccount() override;

    TDateEdit* fromEdit() const { return m_from; }
    TDateEdit* toEdit() const { return m_to; }
    QTableView* grid() const { return m_grid; }
    CashBook::Totals totals() const { return m_totals; }
    QString footerText() const; // "수입 … 지출 … 차액 …" as shown

    // The period back to this week and the list read again: on opening and after each sub-screen.
    void FormActivate();
    // The list for the dates shown, staying on the entry `num` when it is listed (0: the current one).
    void reload(int num = 0);

    void btnAddClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnSearchClick();
    void btnGaejungClick();
    void btnRecomputeClick();
    void btnPrintClick();
    void btnPeriodDeleteClick();
    void btnExportClick();
    // "저장" once the file is chosen: every listed row to `fileName` (the extension added as needed).
    bool exportTo(const QString& typedName, Exporter::Type type);

    // Sub-screens are created here; tests replace them (a function given the screen to show).
    std::function<void(QDialog&)> runSubScreen = [](QDialog& d) { d.exec(); };

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Runs a recomputation or a deletion under the progress panel; false after an engine error (shown).
    bool underPanel(const std::function<void(const CashBook::Progress&)>& work);
    int currentNum();
    // The amount and balance columns as wide as the amounts in view.
    void fitAmountColumns();

    TTable* m_account;
    TDateEdit* m_from;
    TDateEdit* m_to;
    QTableView* m_grid;
    QLabel* m_income;
    QLabel* m_expense;
    QLabel* m_difference;
    QWidget* m_panel;
    QProgressBar* m_panelBar;
    CashBook::Totals m_totals;
    bool m_loading = false;
    bool m_activated = false;
};
