// hgcnote: how to start the graphics edition.

#include <iostream>

int main() {
  std::cout << "To run TERNO TIC TAC TOE with a Hercules Graphics Card:\n";
  return 0;
}
