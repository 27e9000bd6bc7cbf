#pragma once

#include <QString>

#include <functional>

// The member desk's doors to screens kept elsewhere: the member input, search and photos of the members
// subsystem, and the front-desk, programme and messaging screens. The desk works on the shared data
// module; a hook opens its screen on the current member (or the current row of the grid it names) and
// returns when the screen has closed. A button or key whose hook is empty is disabled.
struct CustomerHooks
{
    // "신규": a new member of this name, numbered and entered on the member input screen.
    std::function<void(const QString& name)> newMember;
    // "수정" on the member grid: the member row is already in edit state; the period dates and the
    // remaining uses are to be read-only when the flag says so.
    std::function<void(bool periodReadOnly)> editMember;
    // "찾기": the member search; it positions the member table.
    std::function<void()> findMember;

    // Photo box. photoPath gives the photo file of a member number (it need not exist).
    std::function<QString(const QString& gono)> photoPath;
    std::function<void()> photoFromFile;   // "사진"
    std::function<void()> photoFromCamera; // "캠"
    std::function<void()> deletePhoto;     // "삭제" under the photo

    // Hand-overs of later screens.
    std::function<void()> checkIn;          // "방문", Enter
    std::function<void()> registerProgram;  // "등록3", F3, for a period member
    std::function<void()> sellCoupon;       // "등록3", F3, for a coupon member
    std::function<void()> editRegistration; // "수정" on the registration grid; the row is in edit state
    std::function<void()> sellGoods;        // "판매4", F4
    std::function<void()> takePayment;      // "입금5", F5
    std::function<void()> sellTickets;      // "티켓2", F2
    std::function<void()> sendMessage;      // pop-up menu "문자 보내기"
    // "뒷번호6", F6: a member without the card, found by the mobile number's last four digits and made
    // current; true when the member is to be checked in.
    std::function<bool()> findByPhone;

    // Card reader. On each activation (also when the last screen over the desk has closed) the desk hands
    // over what a read does on it: bring the desk to the front and run its check-in command, and whether a
    // screen or a message sits over the desk, which holds reads until it has closed; closing the desk
    // closes the reader. Keys typed in the desk's grids go to readerKey first, which answers true when it
    // took the key.
    struct ReaderDesk
    {
        std::function<void()> bringToFront;
        std::function<void()> checkIn;
        std::function<bool()> covered;
    };
    std::function<void(const ReaderDesk& desk)> readerActivated;
    std::function<void()> readerClosed;
    std::function<bool(int key, const QString& text)> readerKey;

    // Locker tabs: bank 1 personal, 2 club; the desk redraws the bank afterwards.
    std::function<void(int bank)> createLockers;                // "라카 생성"
    std::function<void(int bank)> resetLockers;                 // "초기화"
    std::function<void(int bank, int lockerNumber)> openLocker; // double click on a cell
};
