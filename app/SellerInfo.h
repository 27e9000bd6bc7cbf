#pragma once

#include <QString>

// The seller's contact details from SaleInfo.ini beside the program (section SalesInfo). A missing key, or
// a missing file, gives the installation's own value for that key.
struct SellerInfo
{
    QString home;
    QString email;
    QString name;
    QString tel;

    static SellerInfo builtIn();
    static SellerInfo read();
};
