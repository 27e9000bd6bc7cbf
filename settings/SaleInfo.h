#pragma once

#include <QString>

// The seller's contact details from SaleInfo.ini beside the program, section [SalesInfo]. Each key the
// file lacks (or the whole file) gives the installation's own value, so the status bar and the about
// window always have all four.
struct SaleInfo
{
    QString home; // web address
    QString email;
    QString name;
    QString tel;

    static SaleInfo read();
};
