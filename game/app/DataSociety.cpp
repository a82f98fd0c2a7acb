/*
 * Copies a guild deeply, since its unique_ptr member list cannot be copied by default, and builds
 * the starting guild record.
 */
#include "app/DataSociety.h"

// A new field must be listed here too, or copies lose it.
DataSociety::DataSociety(const DataSociety& other)
    : societyID_(other.societyID_),
      sLevel_(other.sLevel_),
      sMnumbers_(other.sMnumbers_),
      sCups_(other.sCups_),
      sName_(other.sName_),
      sFID_(other.sFID_),
      sTID_(other.sTID_),
      sBoard_(other.sBoard_),
      sAuto_(other.sAuto_) {
  members.reserve(other.members.size());
  for (const auto& m : other.members) {
    // Null entries stay null, keeping positions.
    members.push_back(m ? std::make_unique<DataUser>(*m) : nullptr);
  }
}

DataSociety& DataSociety::operator=(const DataSociety& other) {
  if (this != &other) {
    // Copying first leaves this guild unchanged if an allocation throws.
    DataSociety copy(other);
    *this = std::move(copy);
  }
  return *this;
}

DataSociety::~DataSociety() = default;

DataSociety DataSociety::newSociety() {
  DataSociety society;
  society.setSFID(1);
  society.setSTID(1);
  society.setSBoard(kFirstBoard);
  society.setSAuto(true);
  return society;
}
