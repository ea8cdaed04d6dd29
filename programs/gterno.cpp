// gterno: the graphics edition, in a window.

#include <iostream>

int main() {
  std::cerr << "gterno: the graphics edition is not built yet\n";
  return 1;
}
