#include "app/DataSlate.h"

DataSlate::~DataSlate() = default;

int DataSlate::mofenForLevel(int level) {
  switch (level) {
    case 1:
      return 2;
    case 2:
      return 8;
    case 3:
      return 30;
    case 4:
      return 100;
    case 5:
      return 200;
    default:
      return 0;
  }
}
