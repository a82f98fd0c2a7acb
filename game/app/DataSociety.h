// A guild. It owns its member records; copying a guild copies them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/DataUser.h"

class DataSociety {
 public:
  DataSociety() = default;
  DataSociety(const DataSociety& other);
  DataSociety& operator=(const DataSociety& other);
  DataSociety(DataSociety&&) = default;
  DataSociety& operator=(DataSociety&&) = default;
  virtual ~DataSociety();

  // A guild record as the create screen starts one, and the player's own before the server
  // has told of a guild: flag frame and texture 1, auto-accept on and the notice that asks
  // for a notice.
  static DataSociety newSociety();
  // The notice of a guild whose managers have not set one.
  static constexpr const char* kFirstBoard = "请进入设置界面设置公会公告";

  virtual int getSocietyID() const { return societyID_; }
  virtual void setSocietyID(int v) { societyID_ = v; }
  virtual int getSLevel() const { return sLevel_; }
  virtual void setSLevel(int v) { sLevel_ = v; }
  // Number of members.
  virtual int getSMnumbers() const { return sMnumbers_; }
  virtual void setSMnumbers(int v) { sMnumbers_ = v; }
  virtual int getSCups() const { return sCups_; }
  virtual void setSCups(int v) { sCups_ = v; }
  virtual std::string getSName() const { return sName_; }
  virtual void setSName(const std::string& v) { sName_ = v; }
  // Number of the flag's frame picture ("flag_frame%d.png").
  virtual int getSFID() const { return sFID_; }
  virtual void setSFID(int v) { sFID_ = v; }
  // Number of the flag's texture picture ("flag_texture%d.png").
  virtual int getSTID() const { return sTID_; }
  virtual void setSTID(int v) { sTID_ = v; }
  virtual std::string getSBoard() const { return sBoard_; }
  virtual void setSBoard(const std::string& v) { sBoard_ = v; }
  // Join requests are accepted without asking.
  virtual bool getSAuto() const { return sAuto_; }
  virtual void setSAuto(bool v) { sAuto_ = v; }

  std::vector<std::unique_ptr<DataUser>> members;

 private:
  int societyID_ = 0;
  int sLevel_ = 0;
  int sMnumbers_ = 0;
  int sCups_ = 0;
  std::string sName_;
  int sFID_ = 0;
  int sTID_ = 0;
  std::string sBoard_;
  bool sAuto_ = false;
};
