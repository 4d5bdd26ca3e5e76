#include <clocale>
#include <iostream>

#include "batch/batch.h"

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  std::ios::sync_with_stdio(true);
  return kelvora::RunBatch(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
