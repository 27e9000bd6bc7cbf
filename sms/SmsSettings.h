#pragma once

#include <QString>

// The installation's values for text messages, from [Sms] of Install.ini beside the program. Every outside
// address is empty by default, which turns its feature off.
namespace SmsSettings {

enum class Provider { Library, Gateway };

// Provider=library (the service's client library, the default) or gateway (the HTTPS gateway).
Provider provider();

// The client library files; a bare name is looked up beside the program, then on the system's search path.
QString suremLibrary();   // SuremLibrary, default libsurem.so
QString xroshotLibrary(); // XroshotLibrary, default libx_msggate_r.so

// The reseller's code the service issued (PartnerCode, default "QD-R4M-KT").
QString partnerCode();
// The service's web site (SiteAddress), the base of the pages "요금충전", "전송결과", "신규가입",
// "예약/기타".
QString siteAddress();
// The maker's download server (DownloadBase) and the minisign public keys the libraries are signed with.
QString downloadBase();
QString suremPublicKey();
QString xroshotPublicKey();

// The second service: its account domain, the partner code of its pages and their site.
QString xroshotDomain();
QString xroshotPartnerCode(); // default "57128841"
QString xroshotSite();

// The HTTPS gateway: its address, the account and the key. The key is read only while Install.ini can be
// read by its owner alone; otherwise gatewayKey() is empty and gatewayKeyExposed() true.
QString gatewayUrl();
QString gatewayUser();
QString gatewayKey();
bool gatewayKeyExposed();
// GatewayTestMode=1 asks the gateway to check a send without delivering it.
bool gatewayTestMode();

} // namespace SmsSettings
