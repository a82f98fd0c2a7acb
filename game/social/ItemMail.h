// One row of the mail box: the read or unread envelope, the title and the date. Releasing a
// row that was pressed without moving opens its mail (so scrolling the list never does): the
// row turns read, the mail's text and attachments are asked for, and the open mail
// (ItemEmail) comes up over the scene when they arrive.
#pragma once

#include <string>

#include "app/DataMail.h"
#include "eng/Event.h"
#include "eng/Sprite.h"

class ItemMail : public eng::Sprite {
 public:
  // Null when the row's art is missing.
  static ItemMail* createMail(DataMail* mail);
  bool initMail(DataMail* mail);

  // Every "#*#" in a mail's text stands for one space.
  static std::string checkSpace(const std::string& text);

  // The row's touch handling (openTouch): press, move, release.
  bool onTouchBegan(eng::Touch* touch, eng::Event* event);
  void onTouchMoved(eng::Touch* touch, eng::Event* event);
  void onTouchEnded(eng::Touch* touch, eng::Event* event);

  int getMailID() const { return mailId_; }
  bool isPressed() const { return pressed_; }
  std::string getTypeName() const override { return "ItemMail"; }

 private:
  void openTouch();
  // The mail turns read here at once; the server learns it from the request.
  void markRead();
  void openMail();
  void mailArrived();
  void addReadTip();

  // The row finds its record in GameGlobal's mail list by id when it needs it.
  int mailId_ = 0;
  bool pressed_ = false;
  eng::Sprite* icon_ = nullptr;  // children
  eng::Sprite* tip_ = nullptr;
};
