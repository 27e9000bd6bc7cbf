#pragma once

#include <QString>
#include <QUrl>

// The second service's account pages. They are reached by a form POST carrying the partner code, the user
// ID and the account domain; without an embedded browser the program writes a small page that posts that
// form by itself and opens it in the default browser.
namespace XroshotPages {

enum class Page { Member, Result, Charge };

// The page's address on the service's site; empty while no site is set.
QUrl url(Page page);
// Writes the self-posting form page into folder and answers its file name; empty when no site is set, or
// when the page could not be written (then with the operator's text in error).
QString writeFormPage(Page page, const QString& userId, const QString& folder, QString* error = nullptr);

} // namespace XroshotPages
