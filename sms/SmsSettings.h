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
inline const QString KeyExposedText =
    QStringLiteral("Install.ini에 발송 키가 있어 소유자만 읽을 수 있어야 합니다.\r파일 권한을 확인하세요");
// The callback number registered with the gateway (GatewaySender).
QString gatewaySender();
// GatewayTestMode=1 asks the gateway to check a send without delivering it.
bool gatewayTestMode();

} // namespace SmsSettings
