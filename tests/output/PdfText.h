/*
 * Reads a PDF back as positioned words by running pdftotext -bbox, and groups them into text lines
 * so tests can compare printed output. pdfWords numbers pages from 1 by counting page tags and
 * keeps each word's top-left corner in points. pdfLines takes one page's words, puts words whose
 * top edges lie within 2 points of a row's first word into that row, and orders each row by x.
 * pdfPageCount is the highest page number seen, or 0 when there are no words.
 */
#pragma once

#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// A PDF read back with pdftotext: each word with its page and place (points from the page's top-left).
struct PdfWord
{
    int page = 0;
    QString text;
    double x = 0;
    double y = 0;
};

inline QList<PdfWord> pdfWords(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    // If pdftotext is missing or does not finish within 60 seconds, the output is empty and so is
    // the word list.
    p.waitForFinished(60000);
    const QString xml = QString::fromUtf8(p.readAllStandardOutput());
    // Matches either a page tag or a word; a page match only advances the page counter, while a
    // word match captures xMin, yMin and the text.
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re"));
    QList<PdfWord> words;
    int page = 0;
    for (auto it = tag.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        QString text = m.captured(3);
        // Decodes the XML entities pdftotext writes into word text.
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QChar(1), QLatin1Char(' ')); // the embedded font's blank comes back as U+0001
        words.append({page, text, m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return words;
}

// The words of a page as lines (words of nearly the same height joined by blanks), top to bottom.
inline QStringList pdfLines(const QList<PdfWord>& words, int page)
{
    QList<PdfWord> on;
    for (const PdfWord& w : words) {
        if (w.page == page)
            on << w;
    }
    std::stable_sort(on.begin(), on.end(), [](const PdfWord& a, const PdfWord& b) { return a.y < b.y; });
    QList<QList<PdfWord>> rows;
    for (const PdfWord& w : on) {
        // The distance is to the row's first word, not to the previous one: words at 100, 101.5
        // and 102.5 points give two rows, since 102.5 − 100 = 2.5 is more than 2.
        if (rows.isEmpty() || std::abs(w.y - rows.last().first().y) > 2)
            rows.append(QList<PdfWord>());
        rows.last().append(w);
    }
    QStringList lines;
    for (QList<PdfWord>& row : rows) {
        std::stable_sort(row.begin(), row.end(),
                         [](const PdfWord& a, const PdfWord& b) { return a.x < b.x; });
        QStringList texts;
        for (const PdfWord& w : row)
            texts << w.text;
        // simplified() collapses doubled blanks, including those that came from U+0001.
        lines << texts.join(QLatin1Char(' ')).simplified();
    }
    return lines;
}

inline int pdfPageCount(const QList<PdfWord>& words)
{
    int n = 0;
    for (const PdfWord& w : words)
        n = std::max(n, w.page);
    return n;
}
