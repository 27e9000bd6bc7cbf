/*
 * Defines the shared values, starting logged out with empty names and paths.
 */
#include "AppState.h"

QString DataPath;
QString ImagePath;
bool LoggedIn = false;
QString OperatorName;
QString OperatorLevel;
