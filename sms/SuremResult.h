#pragma once

#include <QString>

// The result codes of the text message service and what the operator is told of them.
namespace SuremResult {

// 1 and 79 both mean done.
bool succeeded(int code);
// The codes that concern one recipient's number: the send may skip that recipient and go on.
bool isNumberProblem(int code);
// The operator's text of a code; "알수 없는 오류" for a code the service does not list.
QString text(int code);
// How many messages a balance pays for at a price each; 0 when the price is 0 (or less).
int messagesAllowed(int balance, int price);

} // namespace SuremResult
