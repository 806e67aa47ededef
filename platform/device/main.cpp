// The launcher: boots the simulated device and runs the program on it.
#include <cstdio>
int main() {
  std::puts("Tolvane: the device is not built yet.");
  return 0;
}
