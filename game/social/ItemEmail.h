// The open mail over the scene: the paper with the title and date, the body in a scrolling
// frame, and the attachments with their claim button (or the "claimed" mark once they were
// claimed). Claiming asks the server; the balances change through its money message, and the
// mail's claimed flag comes with its next opening.
#pragma once

#include <string>

#include "app/DataMail.h"
#include "eng/Scene.h"
#include "eng/Types.h"
#include "eng/ui/Button.h"

class ItemEmail : public eng::Layer {
 public:
  // Null when the pop-up's art is missing.
  static ItemEmail* createEmail(DataMail* mail);
  bool initEmail(DataMail* mail);

  // Every "#*#" in a mail's text stands for one space.
  static std::string checkSpace(const std::string& text);

  // The claim button; null when the mail has nothing to claim or it was claimed before.
  eng::ui::Button* getTakeButton() const { return takeButton_; }
  std::string getTypeName() const override { return "ItemEmail"; }

 private:
  bool initText(const DataMail& mail);
  bool initAttachments(const DataMail& mail);
  void takeReleased();
  void takeAnswered();

  int mailId_ = 0;
  eng::Size visibleSize_;
  eng::ui::Button* takeButton_ = nullptr;  // a child
};
