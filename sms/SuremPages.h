#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// The pages of the message service's web site that the message screens open in the default browser.
namespace SuremPages {

enum class Page { Charge, Result, Regist, Start };

inline const QString NoSiteText = QStringLiteral("문자 서비스 사이트 주소가 설정되지 않았습니다.");

// The page's address on the site named in Install.ini, the user ID appended where the page takes one;
// empty while no site is set.
QUrl url(Page page, const QString& userId);

// Opens an address in the default browser (tests put their own opener here).
void open(const QUrl& url);
void setOpener(std::function<void(const QUrl&)> opener);

} // namespace SuremPages
