/*
 * Builds the service's account-page addresses from the configured site. It also writes an HTML
 * page whose form posts the partner code, user ID and domain to one of those addresses as soon as
 * the page loads. The page is written through QSaveFile, so an earlier page is replaced only after
 * the new one has been written and committed whole.
 */
#include "XroshotPages.h"

#include "SaveFileCommit.h"
#include "SmsSettings.h"

#include <QDir>
#include <QSaveFile>

using namespace Qt::StringLiterals;

QUrl XroshotPages::url(Page page)
{
    QString site = SmsSettings::xroshotSite();
    if (site.isEmpty())
        return {};
    // Trailing slashes are removed so the site and the path meet with a single slash, whatever the
    // setting ends with.
    while (site.endsWith(u'/'))
        site.chop(1);
    // Any page other than Member and Result gives the charge path.
    const QString path = page == Page::Member   ? u"/duzevuz/htm/member/"_s
                         : page == Page::Result ? u"/duzevuz/htm/result/"_s
                                                : u"/duzevuz/htm/charge/"_s;
    return QUrl(site + path);
}

QString XroshotPages::writeFormPage(Page page, const QString& userId, const QString& folder, QString* error)
{
    const QUrl target = url(page);
    if (target.isEmpty() || !target.isValid())
        return {};
    // Every value is escaped as HTML: a user ID cannot add fields or script to the page.
    // A QString, not the builder the sum would be: that would outlive the temporaries it refers to.
    const auto field = [](const QString& name, const QString& value) -> QString {
        return u"<input type=\"hidden\" name=\""_s + name + u"\" value=\""_s + value.toHtmlEscaped() +
               u"\">\n"_s;
    };
    const QString html =
        u"<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>크로샷</title></head>\n"_s
        u"<body onload=\"document.forms[0].submit()\">\n<form method=\"post\" action=\""_s +
        target.toString(QUrl::FullyEncoded).toHtmlEscaped() + u"\">\n"_s +
        field(u"code"_s, u" "_s + SmsSettings::xroshotPartnerCode()) + field(u"userid"_s, userId) +
        field(u"domain"_s, SmsSettings::xroshotDomain()) +
        u"<noscript><button type=\"submit\">열기</button></noscript>\n</form></body></html>\n"_s;
    const QString name = QDir(folder).filePath(u"xroshot-page.html"_s);
    QSaveFile f(name);
    const QByteArray bytes = html.toUtf8();
    // A short write counts as a failure, like a failed open or commit. Then error, when given,
    // gets the operator's text and the answer is empty.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !CommitWhole(f)) {
        if (error)
            *error = SaveFailedText(f);
        return {};
    }
    return name;
}
