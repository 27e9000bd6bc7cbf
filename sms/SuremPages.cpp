/*
 * Builds the addresses of the service's web pages under the site set in Install.ini, then opens
 * them through a replaceable opener that by default hands the address to the desktop's browser.
 */
#include "SuremPages.h"

#include "SmsSettings.h"

#include <QDesktopServices>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

// A function-local static, made on first use, so a replacement from setOpener lasts for the rest
// of the program.
std::function<void(const QUrl&)>& opener()
{
    static std::function<void(const QUrl&)> o = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    return o;
}

} // namespace

QUrl SuremPages::url(Page page, const QString& userId)
{
    const QString site = SmsSettings::siteAddress();
    if (site.isEmpty())
        return {};
    QUrl url(site.endsWith(u'/') ? site.chopped(1) : site);
    // The user ID is a query value, encoded as one: it cannot change which page is opened.
    QUrlQuery query;
    switch (page) {
    case Page::Charge:
        url.setPath(url.path() + u"/client/meru/cash.asp"_s);
        query.addQueryItem(u"usercode"_s, QString::fromLatin1(QUrl::toPercentEncoding(userId)));
        break;
    case Page::Result:
        url.setPath(url.path() + u"/client/meru/result.asp"_s);
        query.addQueryItem(u"usercode"_s, QString::fromLatin1(QUrl::toPercentEncoding(userId)));
        break;
    case Page::Regist:
        url.setPath(url.path() + u"/client/meru/regist.asp"_s);
        break;
    case Page::Start:
        url.setPath(url.path() + u"/"_s);
        break;
    }
    // Regist and Start take no user ID, so their addresses carry no query.
    if (!query.isEmpty())
        url.setQuery(query);
    return url;
}

void SuremPages::open(const QUrl& url)
{
    // After setOpener is given an empty function, open does nothing.
    if (opener())
        opener()(url);
}

void SuremPages::setOpener(std::function<void(const QUrl&)> o)
{
    opener() = std::move(o);
}
