// One mail of the player's mail box, with its attachments.
#pragma once

#include <string>
#include <utility>
#include <vector>

class DataMail {
 public:
  DataMail() = default;
  DataMail(const DataMail&) = default;
  DataMail& operator=(const DataMail&) = default;
  DataMail(DataMail&&) = default;
  DataMail& operator=(DataMail&&) = default;
  virtual ~DataMail();

  virtual int getMailID() const { return mailID_; }
  virtual void setMailID(int v) { mailID_ = v; }
  virtual std::string getMailName() const { return mailName_; }
  virtual void setMailName(const std::string& v) { mailName_ = v; }
  // "%Y-%m-%d %H:%M:%S", local time.
  virtual std::string getMailDate() const { return mailDate_; }
  virtual void setMailDate(const std::string& v) { mailDate_ = v; }
  // The body; arrives when the mail is opened.
  virtual std::string getMailText() const { return mailText_; }
  virtual void setMailText(const std::string& v) { mailText_ = v; }
  virtual int getMailGold() const { return mailGold_; }
  virtual void setMailGold(int v) { mailGold_ = v; }
  virtual int getMailDiamond() const { return mailDiamond_; }
  virtual void setMailDiamond(int v) { mailDiamond_ = v; }
  virtual int getMailRan() const { return mailRan_; }
  virtual void setMailRan(int v) { mailRan_ = v; }
  virtual int getMailYin() const { return mailYin_; }
  virtual void setMailYin(int v) { mailYin_ = v; }
  virtual int getMailJin() const { return mailJin_; }
  virtual void setMailJin(int v) { mailJin_ = v; }
  virtual bool getMailRead() const { return mailRead_; }
  virtual void setMailRead(bool v) { mailRead_ = v; }
  // The attachments were claimed.
  virtual bool getMailTake() const { return mailTake_; }
  virtual void setMailTake(bool v) { mailTake_ = v; }

  // Rebuilds `rewards` from the amounts: gold, diamonds, jin, yin, ran, each only when above 0.
  void checkReward();

  // The attachments to show: (kind, amount); the kind names the icon "tubiao-<kind>.png".
  std::vector<std::pair<std::string, int>> rewards;

 private:
  int mailID_ = 0;
  std::string mailName_;
  std::string mailDate_;
  std::string mailText_;
  int mailGold_ = 0;
  int mailDiamond_ = 0;
  int mailRan_ = 0;
  int mailYin_ = 0;
  int mailJin_ = 0;
  bool mailRead_ = false;
  bool mailTake_ = false;
};
