#pragma once

#include "Dialogs.h"

#include <QString>

#include <functional>

class TDm;

// The clean-up commands of "자료관리": four thin out a period of one table, the fifth resets every
// member's sales total. Each runs as one statement in one transaction, its dates bound, and the table's
// component is read again so open screens show the change.
namespace PeriodCleanup {

enum class Command { Visit, Registry, Ticket, Sale, CustomerSale };

bool hasPeriod(Command command);
// The question asked before the clean-up, with the period as the dialog's boxes show it.
QString confirmationText(Command command, const QString& start, const QString& end);
Dialogs::Kind confirmationKind(Command command);

// Runs the statement; returns the rows it touched. Throws EngineError (nothing changed then).
int run(TDm& dm, Command command, const QString& start = {}, const QString& end = {});

// What is said when the clean-up is done: "N건을 삭제하였습니다." for the deletions, "N건을
// 초기화하였습니다." for the amounts set to 0.
QString doneText(Command command, int touched);

// Runs a job with something shown meanwhile (the screens' progress box); empty: the job just runs.
using Busy = std::function<void(const std::function<void()>& job)>;

// Asks the question and, on Yes, runs the clean-up under `busy` and says how many rows it touched; false
// when the operator said No. An engine error is shown with its own text (nothing changed then).
bool confirmAndRun(TDm& dm, Command command, const QString& start = {}, const QString& end = {},
                   const Busy& busy = {});

} // namespace PeriodCleanup
