#include "app/DataMail.h"

DataMail::~DataMail() = default;

void DataMail::checkReward() {
  rewards.clear();
  // The kind names are the icon names of the art ("dianmond" is spelled so there).
  const std::pair<const char*, int> amounts[] = {
      {"gold", getMailGold()}, {"dianmond", getMailDiamond()}, {"jin", getMailJin()},
      {"yin", getMailYin()},   {"suiji", getMailRan()},
  };
  for (const auto& [kind, amount] : amounts) {
    if (amount > 0) rewards.emplace_back(kind, amount);
  }
}
