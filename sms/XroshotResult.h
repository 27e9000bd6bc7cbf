#pragma once

#include <QString>

// The second message service's codes and what the operator is told of them: the library's results of its
// calls, and the service's results of a login or a batch.
namespace XroshotResult {

QString libraryText(int code); // "성공(F)" ... "알수 없는 에러(F)"
QString serviceText(int code); // "(XR)성공" ... "(XR)알수 없는 에러"

} // namespace XroshotResult
